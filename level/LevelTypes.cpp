#include "level/LevelTypes.h"

#include "level/BoosterSetVariable.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionSizeVariable.h"
#include "level/ContentIDVariable.h"
#include "level/ExplosionParameters.h"
#include "level/ILocalizedLevelScriptNode.h"
#include "level/LevelGameplay.h"
#include "level/LevelScriptNode.h"
#include "level/LevelStars.h"
#include "presentation/Effect.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterLevelTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    using Kovrel::Serialization::ISerializable;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<LevelGameplay, LevelContent>(game, "KMatchThree.Core.LevelGameplay");
    catalog.Register<LevelStars, ISerializable>(game, "KMatchThree.Core.LevelStars")
        .With(std::make_shared<Kovrel::Serialization::SerializeShort>());
    catalog.Register<ExplosionParameters, ISerializable>(game, "KMatchThree.Core.ExplosionParameters");

    catalog.Register<ContentIDVariable, ContentInfoVariable>(game, "KMatchThree.Core.ContentIDVariable");
    catalog.Register<BoosterSetVariable, ContentInfoVariable>(game, "KMatchThree.Core.BoosterSetVariable");
    catalog.Register<CollectionSizeVariable, ContentInfoVariable>(game,
                                                                  "KMatchThree.Core.CollectionSizeVariable");

    catalog.Register<LevelScriptNode, Platform::GraphNode>(game, "KMatchThree.Core.LevelScriptNode")
        .Abstract();
    catalog.Register<ILocalizedLevelScriptNode>(game, "KMatchThree.Core.ILocalizedLevelScriptNode")
        .Interface();
    catalog.Register<BuildLevelNode, LevelScriptNode>(game, "KMatchThree.Core.BuildLevelNode");

    // The effect content of the field presentation, which the board emits by name.
    catalog.Register<Kovrel::Effects::Effect, LevelContent>(game, "Kovrel.Effects.Effect");
}

} // namespace KMatchThree
