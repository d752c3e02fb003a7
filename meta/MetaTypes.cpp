#include "meta/MetaTypes.h"

#include "meta/LevelProgressModule.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterMetaTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::SerializeAs;
    using Kovrel::Serialization::SerializeShort;
    using Meta::LevelProgressModule;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<LevelProgressModule, ISerializable>(game, "KMatchThree.Meta.LevelProgressModule")
        .With(std::make_shared<SerializeShort>());
    catalog
        .Register<LevelProgressModule::World, ISerializable>(game,
                                                             "KMatchThree.Meta.LevelProgressModule+World")
        .With(std::make_shared<SerializeShort>());
    catalog
        .Register<LevelProgressModule::Level, ISerializable>(game,
                                                             "KMatchThree.Meta.LevelProgressModule+Level")
        .With(std::make_shared<SerializeAs>("LevelProgress"));
}

} // namespace KMatchThree
