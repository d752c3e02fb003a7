#include "meta/InitialPoint.h"

#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "board/LevelWorld.h"
#include "platform/CatalogText.h"
#include "serialization/Serializator.h"
#include "utility/OrderedMap.h"

namespace KMatchThree {

void InitialPoint::LoadLevels() {
    using Core::LevelWorld;
    Core::LevelScriptOrderedPreviews catalogue;
    if (auto text = Platform::CatalogText::Read(Platform::CatalogText::LevelsFolder,
                                                Core::LevelScriptOrderedPreviews::fileName))
        Kovrel::Serialization::Serializator::FromTextData(catalogue, *text);
    Kovrel::OrderedMap<std::string, std::shared_ptr<LevelWorld>> byName;
    std::vector<std::shared_ptr<LevelWorld>> worlds;
    for (auto& script : catalogue.scripts) {
        auto& world = byName[script->worldName];
        if (!world) {
            world = std::make_shared<LevelWorld>(script->worldName);
            worlds.push_back(world);
        }
        world->levels.push_back(script);
    }
    LevelWorld::all() = std::move(worlds);
    levelsLoaded = true;
}

} // namespace KMatchThree
