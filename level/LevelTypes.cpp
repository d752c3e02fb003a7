#include "level/LevelTypes.h"

#include "board/ContentIDVariable.h"
#include "board/Field.h"
#include "board/FieldBoosterLists.h"
#include "board/LevelScriptNode.h"
#include "level/BoosterSetVariable.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionSizeVariable.h"
#include "level/FieldBooster.h"
#include "level/GravityTask.h"
#include "level/PuzzleSpace.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterLevelTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<ContentIDVariable, ContentInfoVariable>(game, "KMatchThree.Core.ContentIDVariable");
    catalog.Register<BoosterSetVariable, ContentInfoVariable>(game, "KMatchThree.Core.BoosterSetVariable");
    catalog.Register<CollectionSizeVariable, ContentInfoVariable>(game,
                                                                  "KMatchThree.Core.CollectionSizeVariable");

    catalog.Register<BuildLevelNode, LevelScriptNode>(game, "KMatchThree.Core.BuildLevelNode");

    // The tasks of the turn loop.
    catalog.Register<GravityTask, LevelGameplay::InternalTask>(game, "KMatchThree.Core.GravityTask");

    // A field in a puzzle space finds the space as itself in its context.
    Field::InstallSpaceArguments([](Platform::SpaceContext& context, const std::shared_ptr<Platform::PlaySpace>& space) {
        if (auto puzzle = std::dynamic_pointer_cast<PuzzleSpace>(space))
            context.SetArgument<PuzzleSpace>(puzzle);
    });

    // The field fills and empties the booster lists through these.
    FieldBoosterLists::Install(&FieldBooster::FillBoosterLists, &FieldBooster::ClearBoosterLists);
}

} // namespace KMatchThree
