/*
 * Connects the online classes to the rest of the game in two ways: it fills the callback slots of
 * the level run and the settings page, and it registers the online types in the type catalog under
 * fixed names. RegisterOnlineTypes does both, binding the callbacks first. The callbacks capture
 * nothing and look up the current instance on each call, so they can be bound before any scene
 * object exists, and those that need an instance do nothing while there is none.
 */
#include "online/OnlineTypes.h"

#include "level/LevelRunServices.h"
#include "meta/SettingsPage.h"
#include "online/Account.h"
#include "online/AccountController.h"
#include "online/AccountPages.h"
#include "online/Auth.h"
#include "online/DebugAnalyticsIntegration.h"
#include "online/EmailAuth.h"
#include "online/GoogleSignInAuth.h"
#include "online/IntroManager.h"
#include "online/IntroScreens.h"
#include "online/LeaderboardSystem.h"
#include "online/PanelGroup.h"
#include "online/ServiceStubs.h"
#include "platform/SaveModule.h"
#include "utility/TypeCatalog.h"

void BindOnlineLevelRun() {
    auto& services = KMatchThree::Core::LevelRunServices::Installed();
    // GetAllWorldData has to run first, because SumScore adds up the world record and levels it
    // has just fetched; in the other order the total would come from the previous fetch.
    services.sumSeasonScore = [] {
        if (auto leaderboard = LeaderboardSystem::Instance()) {
            leaderboard->GetAllWorldData();
            leaderboard->SumScore();
        }
    };
    // Read at call time, so a sign-in or sign-out after binding is seen.
    services.isSignedIn = [] { return Account::LoggedIn; };
    // SaveScore sends the stored score and doesn't recompute it. After a new best score,
    // sumSeasonScore must therefore run before this, or the older total is pushed.
    services.pushSeasonScore = [] {
        if (auto leaderboard = LeaderboardSystem::Instance())
            leaderboard->SaveScore();
    };
    services.openCompleteUnauthorized = [] {
        if (auto pages = PageUIControl::Instance())
            pages->OpenCompleteUnauthorized();
    };
}

void BindOnlineSettingsPage() {
    auto& services = KMatchThree::SettingsPage::services;
    // The account page is opened before CheckPage runs. The two lookups are independent, so a
    // missing controller doesn't keep the page from opening.
    services.openAccount = [] {
        if (auto pages = PageUIControl::Instance())
            pages->OpenAccount();
        if (auto account = AccountController::Instance())
            account->CheckPage();
    };
    services.openURL = [](const std::string& address) { return TextLinkOpener::OpenURL(address); };
}

// Besides filling the catalog, this call installs the callbacks, so leaving it out would also cut
// the level run and the settings page off from the online layer.
void RegisterOnlineTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    BindOnlineLevelRun();
    BindOnlineSettingsPage();
    using Kovrel::Analytics::DebugAnalyticsIntegration;
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::SerializeShort;
    using Platform::SaveModule;
    using Platform::ServiceIntegration;
    namespace Services = Kovrel::Services;

    auto& game = catalog.AddModule("Pindlewood");
    // The catalog name is a literal separate from the C++ type, so renaming or moving a class
    // doesn't change it. The second template argument is the base the type is registered under:
    // SaveModule here, ServiceIntegration for the three integrations below.
    catalog.Register<Services::AuthData, SaveModule>(game, "Kovrel.Services.AuthData");
    catalog.Register<Services::AuthApple, SaveModule>(game, "Kovrel.Services.AuthApple");
    catalog.Register<Services::FacebookIntegration, ServiceIntegration>(game, "Kovrel.Services.FacebookIntegration");
    catalog.Register<Services::PlayfabIntegration, ServiceIntegration>(game, "Kovrel.Services.PlayfabIntegration");
    catalog.Register<Services::SignInWithAppleIntegration, ServiceIntegration>(
        game, "Kovrel.Services.SignInWithAppleIntegration");

    // The online scene's behaviours.
    using Platform::Component;
    // These behaviours sit outside any namespace, so their catalog names are the bare class names.
    catalog.Register<PanelGroup, Component>(game, "PanelGroup");
    catalog.Register<LeaderboardData, Component>(game, "LeaderboardData");
    catalog.Register<LeaderboardSystem, Component>(game, "LeaderboardSystem");
    catalog.Register<ScoringSystem, Component>(game, "ScoringSystem");
    catalog.Register<ProfilePictureController, Component>(game, "ProfilePictureController");
    catalog.Register<AccountController, Component>(game, "AccountController");
    catalog.Register<UIPage, Component>(game, "UIPage");
    catalog.Register<PageUIControl, Component>(game, "PageUIControl");
    catalog.Register<UILoader, Component>(game, "UILoader");
    catalog.Register<AccountFieldBox, Component>(game, "AccountFieldBox");
    catalog.Register<UIDisabler, Component>(game, "UIDisabler");
    catalog.Register<TextLinkOpener, Component>(game, "TextLinkOpener");
    catalog.Register<EmailAuth, Component>(game, "EmailAuth");
    catalog.Register<GoogleSignInAuth, Component>(game, "GoogleSignInAuth");
    catalog.Register<Auth, Component>(game, "Auth");
    catalog.Register<AuthManager, Component>(game, "AuthManager");
    catalog.Register<OAuthControl, Component>(game, "OAuthControl");
    catalog.Register<FacebookAuth, Component>(game, "FacebookAuth");
    catalog.Register<IntroManager, Component>(game, "IntroManager");
    catalog.Register<IntroPage, Component>(game, "IntroPage");
    catalog.Register<SplashLauncher, Component>(game, "SplashLauncher");
    catalog.Register<LoadingBar, Component>(game, "LoadingBar");

    auto& analytics = catalog.AddModule("Kovrel.Analytics.Debug");
    catalog.Register<DebugAnalyticsIntegration, Platform::AnalyticsSink>(
        analytics, "Kovrel.Analytics.DebugAnalyticsIntegration");
    // The plus sign joins a nested type to its enclosing one, as .NET type names do; both nested
    // types here follow that form.
    catalog.Register<DebugAnalyticsIntegration::AOEvents, ISerializable>(
        analytics, "Kovrel.Analytics.DebugAnalyticsIntegration+AOEvents");
    // With applies to this last registration alone, so AOEvent carries the SerializeShort
    // attribute and AOEvents does not.
    catalog
        .Register<DebugAnalyticsIntegration::AOEvent, ISerializable>(
            analytics, "Kovrel.Analytics.DebugAnalyticsIntegration+AOEvent")
        .With(std::make_shared<SerializeShort>());
}
