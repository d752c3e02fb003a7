/*
 * Exercises the account pages, the sign-in panels, the link opener and the settings page's online
 * hooks on small scene trees built by hand. A test wires the components, changes the sign-in
 * through Account, triggers a check or an opening, and then reads which objects are shown.
 * Account, the link handler and the settings page's services are static and shared between tests,
 * so a test that changes them puts them back at its end.
 */
#include "online/Account.h"
#include "online/AccountController.h"
#include "online/AccountPages.h"
#include "online/OnlineTypes.h"
#include "online/PanelGroup.h"
#include "meta/SettingsPage.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Platform::SceneObject;

// Wipes the account on entry and again on leaving the scope. The destructor also runs when an
// ASSERT returns early, so a sign-in can't leak into the next test.
struct AccountReset {
    AccountReset() { Account::Reset(); }
    ~AccountReset() { Account::Reset(); }
};

TEST(AccountPages, OpenShowsOnlyThePageAndTheCanvas) {
    auto root = SceneObject::Create("Pages");
    auto control = root->AddComponent<PageUIControl>();
    control->canvas = SceneObject::Create("Canvas", root);
    // The canvas starts hidden, so the check after opening proves that opening a page turns it on
    // as well.
    control->canvas->SetActive(false);
    for (const char* name : {"Account", "Leaderboard"})
        control->pages.push_back(SceneObject::Create(name, control->canvas)->AddComponent<UIPage>());
    control->AccountUI = control->pages[0];
    control->LeaderboardUI = control->pages[1];
    // The order is canvas, account page, leaderboard page. After OpenLeaderboard it reads true,
    // false, true: the canvas is on and the account page, active until then, has been hidden.
    auto shown = [&] {
        return std::vector<bool>{control->canvas->ActiveSelf(), control->pages[0]->Owner()->ActiveSelf(),
                                 control->pages[1]->Owner()->ActiveSelf()};
    };
    control->OpenLeaderboard();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
    auto stray = SceneObject::Create("Stray", root)->AddComponent<UIPage>();
    control->Open(stray);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "a page not listed hides every listed one";
    control->Close();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    // The instance follows the life of the component: it gives this control while the tree exists
    // and null once the root is destroyed.
    EXPECT_EQ(PageUIControl::Instance(), control);
    root->Destroy();
    EXPECT_EQ(PageUIControl::Instance(), nullptr);
}

TEST(AccountPages, AccountPageShowsTheProfileAndItsPanel) {
    AccountReset reset;
    auto root = SceneObject::Create("Account");
    auto account = std::make_shared<AccountController>();
    for (auto* field : {&account->nameField, &account->userNameField, &account->genderField}) {
        *field = std::make_shared<Platform::TextLabel>();
        SceneObject::Create("Field", root)->AddComponent(*field);
    }
    account->authorizedPage = std::make_shared<PanelGroup>();
    account->unauthorizedPage = std::make_shared<PanelGroup>();
    // The controller is attached after its labels and panels are set, so anything that attaching
    // runs finds them in place.
    root->AddComponent(account);
    // 1 and 2 become words, and any other number is shown as its digits, so 0 gives "0" and 7
    // gives "7" rather than an empty label.
    for (auto [gender, text] : std::vector<std::pair<int, std::string>>{{1, "Male"}, {2, "Female"}, {0, "0"}, {7, "7"}}) {
        Account::UserProfile.Gender = gender;
        Account::UserProfile.FullName = "Ann Lee";
        account->Set();
        EXPECT_EQ(account->genderField->Text(), text);
        EXPECT_EQ(account->nameField->Text(), "Ann Lee");
    }
    // The profile already holds a name here, yet the signed-out panel is shown. The choice follows
    // the token, not the profile data.
    account->CheckPage();
    EXPECT_FALSE(account->authorizedPage->IsShown());
    EXPECT_TRUE(account->unauthorizedPage->IsShown());
    Account::SetToken("tok-1");
    account->CheckPage();
    EXPECT_TRUE(account->authorizedPage->IsShown());
    EXPECT_FALSE(account->unauthorizedPage->IsShown());
    root->Destroy();
}

TEST(AccountPages, DisablerTurnsSignInButtonsOffOnlyWhenSignedIn) {
    AccountReset reset;
    auto root = SceneObject::Create("Settings");
    auto button = SceneObject::Create("Button", root)->AddComponent<Platform::ActionButton>();
    auto label = SceneObject::Create("Name", root)->AddComponent<Platform::TextLabel>();
    // Attaching the component while signed out must clear this text, so a name left from an
    // earlier sign-in does not stay on screen.
    label->SetText("stale");
    auto disabler = std::make_shared<UIDisabler>();
    // Both fields are filled before the component is attached, because attaching already runs its
    // check, as the emptied label shows.
    disabler->setInactive = {button};
    disabler->UIName = label;
    root->AddComponent(disabler);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(label->Text(), "");

    Account::SetToken("tok-1");
    Account::UserProfile.FullName = "Ann Lee";
    // The check runs when the component is enabled. Switching it off and on again makes it read
    // the sign-in that has happened since.
    disabler->SetEnabled(false);
    disabler->SetEnabled(true);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(label->Text(), "Ann Lee");
    root->Destroy();
}

TEST(AccountPages, LinksOpenOutsideTheGameExceptItsOwn) {
    std::vector<std::string> opened;
    // The handler is replaced so that no real browser starts. It writes to a local list, so it has
    // to be taken out again before the test returns.
    TextLinkOpener::OpenExternal = [&](const std::string& link) {
        opened.push_back(link);
        return true;
    };
    TextLinkOpener opener;
    std::vector<std::string> own;
    opener.OnURLClicked.Add([&](std::string link) { own.push_back(link); });
    PindlewoodTests::LogCapture log;

    opener.OnSelectedLinkClicked("https://example.org/terms?a=1&b=$(reboot)");
    // The scheme is recognised in capitals too, and the listener gets the link with its letters
    // unchanged. Such a link goes to the game's own event and not to the outside handler.
    opener.OnSelectedLinkClicked("PLATFORM://store");
    opener.OnSelectedLinkClicked("not a link; rm -rf ~");
    opener.OnSelectedLinkClicked("");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms?a=1&b=$(reboot)"}))
        << "the link goes to the handler as one argument, as it stands";
    EXPECT_EQ(own, (std::vector<std::string>{"PLATFORM://store"}));
    // Two more clicks came after this link, one on plain text and one on nothing. Both were
    // ignored, so neither replaced the stored link.
    EXPECT_EQ(opener.uri, "PLATFORM://store");
    EXPECT_TRUE(log.Mentions("ignored"));
    TextLinkOpener::OpenExternal = nullptr;
}

// The settings page's addresses: only web and mail addresses are opened, through the online
// layer's opener that the start-up hands the page.
TEST(AccountPages, OnlyWebAndMailAddressesAreOpenedForTheSettingsPage) {
    std::vector<std::string> opened;
    TextLinkOpener::OpenExternal = [&](const std::string& link) {
        opened.push_back(link);
        return true;
    };
    // A copy of the services as they were, put back at the end because binding overwrites the
    // shared ones.
    auto saved = KMatchThree::SettingsPage::services;
    BindOnlineSettingsPage();
    auto& open = KMatchThree::SettingsPage::services.openURL;
    ASSERT_TRUE(open);
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {"https://garden.example/privacy", true}, {"HTTP://garden.example", true},
        {"mailto:help@garden.example", true},     {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},           {"platform://store", false},
        {"https://garden.example/a b", false},    {"--help", false},
        {"", false},
    };
    PindlewoodTests::LogCapture log;
    for (const auto& test : cases)
        EXPECT_EQ(open(test.address), test.opens) << test.address;
    // The return values alone would not show that a refused address stayed away from the handler.
    // This list does: three of the nine addresses arrived, in the order they were tried.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://garden.example/privacy", "HTTP://garden.example",
                                                "mailto:help@garden.example"}));
    EXPECT_TRUE(log.Mentions("Only web and mail addresses are opened"));
    KMatchThree::SettingsPage::services = saved;
    TextLinkOpener::OpenExternal = nullptr;
}

// The settings page's account button: the account page opens on the panel of the player's state,
// which is read again at every opening.
TEST(AccountPages, TheSettingsPageOpensTheAccountPageOnThePanelOfTheSignIn) {
    AccountReset reset;
    auto saved = KMatchThree::SettingsPage::services;
    BindOnlineSettingsPage();
    auto root = SceneObject::Create("Online");
    auto control = root->AddComponent<PageUIControl>();
    control->canvas = SceneObject::Create("Canvas", root);
    control->canvas->SetActive(false);
    auto page = SceneObject::Create("Account", control->canvas);
    control->AccountUI = page->AddComponent<UIPage>();
    control->pages = {control->AccountUI};
    auto account = std::make_shared<AccountController>();
    account->authorizedPage = std::make_shared<PanelGroup>();
    account->unauthorizedPage = std::make_shared<PanelGroup>();
    page->AddComponent(account);
    // The controller can be found although its canvas is hidden. The account button depends on
    // this, as it is pressed while the page is still closed.
    ASSERT_EQ(AccountController::Instance(), account);
    page->SetActive(false);
    // The order is canvas, page, signed-in panel, signed-out panel. Signed out, the last one is
    // true, and after the token is set the third one is.
    auto panels = [&] {
        return std::vector<bool>{control->canvas->ActiveSelf(), page->ActiveSelf(),
                                 account->authorizedPage->IsShown(), account->unauthorizedPage->IsShown()};
    };

    KMatchThree::SettingsPage::services.openAccount();
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, true})) << "signed out";
    // Closing first makes the second press a new opening, at which the sign-in must be read again
    // instead of the earlier panel being kept.
    control->Close();
    Account::SetToken("tok-1");
    KMatchThree::SettingsPage::services.openAccount();
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, true, false})) << "signed in since";
    root->Destroy();
    KMatchThree::SettingsPage::services = saved;
}

} // namespace
