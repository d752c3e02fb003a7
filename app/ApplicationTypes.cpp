/*
 * Builds the process-wide type catalogue in one pass: modules go in first, each with the names of
 * the modules it refers to, then every layer adds its types to the same catalogue object.
 */
#include "app/ApplicationTypes.h"

#include "board/BoardTypes.h"
#include "level/LevelTypes.h"
#include "meta/MetaTypes.h"
#include "online/OnlineTypes.h"
#include "platform/FrameworkTypes.h"
#include "presentation/PresentationTypes.h"
#include "serialization/CoreTypes.h"
#include "utility/TypeCatalog.h"

namespace Pindlewood {

void RegisterApplicationTypes() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call made from within one of the registrations below
    // returns at once instead of adding everything twice.
    registered = true;

    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    const char* core = Kovrel::Serialization::CoreModuleName;
    // The list may name modules that are added only further down, as here with the framework and
    // the core.
    catalog.AddModule(GameModuleName, {FrameworkModuleName, core, PurchasingModuleName, AnalyticsModuleName});
    catalog.AddModule(FrameworkModuleName, {core});
    catalog.AddModule(core);
    catalog.AddModule(PurchasingModuleName, {FrameworkModuleName, core});
    catalog.AddModule(AnalyticsModuleName, {FrameworkModuleName, core});

    Kovrel::Serialization::RegisterCoreTypes(catalog);
    Platform::RegisterFrameworkTypes(catalog);
    KMatchThree::RegisterBoardTypes(catalog);
    KMatchThree::RegisterLevelTypes(catalog);
    KMatchThree::RegisterPresentationTypes(catalog);
    KMatchThree::RegisterMetaTypes(catalog);
    RegisterOnlineTypes(catalog);
}

} // namespace Pindlewood
