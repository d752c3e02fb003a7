/*
 * Fills the type catalogue with the meta game's classes, then connects a few systems that need a
 * link at start-up. Each registration ties a C++ class and a base type to a full name in one game
 * module, and some add an attribute that affects how the class is serialized. Store and dialogue
 * types are added to the same catalogue by their own functions. The calls at the end register no
 * types here: they install the best score reader and run the level run and settings page bindings.
 */
#include "meta/MetaTypes.h"

#include "board/LevelScriptOrdered.h"
#include "meta/DialogueTypes.h"
#include "meta/Inventory.h"
#include "meta/LevelBackground.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelMapSpace.h"
#include "meta/LevelSeasonVirtualizedScrollItem.h"
#include "meta/ParallaxTweenAnimator.h"
#include "meta/LevelRunBinding.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemBar.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "meta/SettingsPage.h"
#include "meta/StoreData.h"
#include "meta/StoreTypes.h"
#include "platform/SaveModule.h"
#include "platform/ServiceIntegration.h"
#include "platform/TaggedBehaviour.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterMetaTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::SerializeAs;
    using Kovrel::Serialization::SerializeShort;
    using Meta::LevelProgressModule;
    using Platform::SaveModule;
    // The registrations written out in this function share this module.
    auto& game = catalog.AddModule("Pindlewood");

    // The name is a separate string, so renaming or moving the C++ class does not change it. A
    // plus sign marks a nested type, here DataInfo inside PlayerData.
    catalog.Register<Meta::PlayerData::DataInfo, SaveModule>(game, "KMatchThree.Meta.PlayerData+DataInfo");
    catalog.Register<Kovrel::Store::Inventory, SaveModule>(game, "Kovrel.Store.Inventory");
    catalog.Register<LevelProgressModule, SaveModule>(game, "KMatchThree.Meta.LevelProgressModule")
        .With(std::make_shared<SerializeShort>());
    // World and Level are parts of the progress module rather than modules of their own, so their
    // base is ISerializable and not SaveModule.
    catalog
        .Register<LevelProgressModule::World, ISerializable>(game,
                                                             "KMatchThree.Meta.LevelProgressModule+World")
        .With(std::make_shared<SerializeShort>());
    // The name given to SerializeAs differs from the registered one: this class has
    // "LevelProgress" as well as its full name, and neither string follows from the other.
    catalog
        .Register<LevelProgressModule::Level, ISerializable>(game,
                                                             "KMatchThree.Meta.LevelProgressModule+Level")
        .With(std::make_shared<SerializeAs>("LevelProgress"));
    // The lives feature takes three entries with different bases: its saved state, the service
    // that works on it and the bar that displays it.
    catalog.Register<Kovrel::Features::LifeSystemData, SaveModule>(game, "Kovrel.Features.LifeSystemData");
    catalog.Register<Kovrel::Features::LifeSystem, Platform::ServiceIntegration>(game, "Kovrel.Features.LifeSystem");
    catalog.Register<Kovrel::Features::LifeSystemBar, Platform::TaggedBehaviour>(game,
                                                                                "Kovrel.Features.LifeSystemBar");
    catalog.Register<Kovrel::Store::StoreData, SaveModule>(game, "Kovrel.Store.StoreData");
    catalog.Register<Kovrel::Store::StoreData::Keychain, ISerializable>(game, "Kovrel.Store.StoreData+Keychain");
    catalog.Register<Seasons::LevelMap, Platform::IStorageElement>(game, "KMatchThree.Seasons.LevelMap");
    catalog.Register<Seasons::LevelMapLocationBody, Platform::Component>(game, "KMatchThree.Seasons.LevelMapLocationBody");
    catalog.Register<Core::LevelMapPointsProvider, Platform::Component>(game, "KMatchThree.Core.LevelMapPointsProvider");
    catalog.Register<Core::LevelMapShowButton, Platform::Component>(game, "KMatchThree.Core.LevelMapShowButton");
    catalog.Register<Seasons::LevelButtonBody, Platform::Component>(game, "KMatchThree.Seasons.LevelButtonBody");
    catalog.Register<Seasons::ParallaxTweenAnimator, Platform::Component>(game,
                                                                         "KMatchThree.Seasons.ParallaxTweenAnimator");
    catalog.Register<Core::LevelBackground, Core::LevelContent>(game, "KMatchThree.Core.LevelBackground");
    catalog.Register<Meta::LevelSeasonVirtualizedScrollItem, Platform::Component>(
        game, "KMatchThree.Meta.LevelSeasonVirtualizedScrollItem");
    // Only the catalogue is passed on, not the module reference, so these functions must obtain
    // their module themselves.
    RegisterStoreTypes(catalog);
    Kovrel::Dialogues::RegisterDialogueTypes(catalog);

    // A selected level shows the player's best score from the level progress; a world without
    // progress gets an empty progress record.
    Core::LevelScriptOrdered::SetBestScoreReader([](const std::string& world, const std::string& levelID) {
        // The progress module is looked up on each call and nothing is captured, so the reader
        // uses whatever module the player data holds at that moment. Passing true is what permits
        // the direct dereference of the world's record.
        return Meta::PlayerData::levelProgress()->GetWorldPropgress(world, true)->GetBestScore(levelID);
    });
    Meta::BindLevelRun();
    SettingsPage::Bind();
}

} // namespace KMatchThree
