/*
 * Runs the account screens: it switches pages and the busy overlay on and off, fills small fields
 * and routes clicked links. Pages and overlay are scene objects that are activated or deactivated,
 * reached by other code through the instance claimed in Awake and released in OnDestroy. A link is
 * first reduced to its scheme by SchemeOf; that decides whether it is raised as a game event,
 * handed to OpenExternal or the desktop, or refused.
 */
#include "online/AccountPages.h"

#include "online/Account.h"
#include "online/SingleInstance.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; it passes the game's environment on to the link
// handler.
extern char** environ;

namespace {

// A null page or one without an owner is passed over, so callers need no check.
void SetShown(const std::shared_ptr<UIPage>& page, bool shown) {
    if (auto owner = page ? page->Owner() : nullptr)
        owner->SetActive(shown);
}

// The desktop's link handler, with the link as one argument and no shell in between.
bool OpenWithDesktop(const std::string& link) {
    std::string program = "xdg-open";
    // posix_spawnp takes non-const pointers, hence the cast and the local `program`; the null
    // pointer ends the argument list.
    std::vector<char*> argv{program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t child = 0;
    // Returns an error number directly, 0 for success, and searches PATH for the program.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        Kovrel::KDebug::Log::Error("No desktop link handler (xdg-open) to open a link");
        return false;
    }
    // xdg-open hands the link over and ends; reap it off the main thread so it leaves no zombie.
    std::thread([child] {
        // `child` is captured by value because the calling function has returned by now; the
        // status is collected but not used.
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    // True means that the handler was started, not that the link opened.
    return true;
}

} // namespace

// --- pages ---

std::shared_ptr<PageUIControl> PageUIControl::Instance() { return SingleInstance<PageUIControl>::Get(); }

void PageUIControl::Awake() {
    SingleInstance<PageUIControl>::Claim(*this);
}

void PageUIControl::OnDestroy() {
    SingleInstance<PageUIControl>::Release(*this);
}

void PageUIControl::Open(const std::shared_ptr<UIPage>& page) {
    if (canvas)
        canvas->SetActive(true);
    // The wanted page is left out, so a page that is already open is not switched off and on
    // again. It need not be listed in `pages`; a null page hides all listed ones and leaves the
    // canvas on.
    for (auto& listed : pages)
        if (listed != page)
            SetShown(listed, false);
    SetShown(page, true);
}

void PageUIControl::Close() {
    if (canvas)
        canvas->SetActive(false);
    // Hidden one by one as well, so that a canvas switched on again shows none of the listed
    // pages.
    for (auto& listed : pages)
        SetShown(listed, false);
}

void PageUIControl::OpenCompleteUnauthorized() {
    if (CompleteUnauthorized)
        CompleteUnauthorized->SetActive(true);
}

// --- busy overlay ---

std::shared_ptr<UILoader> UILoader::Instance() { return SingleInstance<UILoader>::Get(); }

void UILoader::OpenInstance() {
    if (auto loader = Instance())
        loader->Open();
}

void UILoader::CloseInstance() {
    if (auto loader = Instance())
        loader->Close();
}

void UILoader::Awake() {
    // By default the loader covers the screen with its own object. Close then deactivates the
    // loader itself, but its claim is given up only in OnDestroy.
    if (!canvas)
        canvas = Owner();
    SingleInstance<UILoader>::Claim(*this);
}

void UILoader::OnDestroy() {
    // The canvas is often this object itself: let go of it, or the two keep each other alive.
    canvas.reset();
    SingleInstance<UILoader>::Release(*this);
}

void UILoader::Open() {
    if (canvas)
        canvas->SetActive(true);
}

void UILoader::Close() {
    if (canvas)
        canvas->SetActive(false);
}

bool UILoader::IsOpen() const { return canvas && canvas->ActiveSelf(); }

// --- small components ---

void AccountFieldBox::SetText(const std::string& text) {
    if (mainUIText)
        mainUIText->SetText(text);
}

// Runs at each enabling, so a sign-in made while the object is active shows the next time it is
// enabled.
void UIDisabler::OnEnable() {
    if (Account::LoggedIn)
        for (auto& button : setInactive)
            if (button)
                button->interactable = false;
    if (UIName)
        UIName->SetText(Account::UserProfile.FullName.value_or(""));
}

// --- links ---

std::optional<std::string> TextLinkOpener::SchemeOf(const std::string& link) {
    // Gives the lower-case scheme, or nothing when the text is no link: "Platform:shop" gives
    // "platform", while ":shop" and "shop" give nothing. The test for position 0 also guarantees
    // that scheme[0] below exists.
    auto colon = link.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::string scheme = link.substr(0, colon);
    // The cast matters: the character functions are undefined for negative values, which bytes
    // above 0x7f can have as plain char.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])))
        return std::nullopt;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    // Checks the whole link, not just the scheme: blanks, control characters and DEL reject it,
    // while the bytes of UTF-8 letters pass.
    for (char c : link)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return std::nullopt;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

void TextLinkOpener::OnSelectedLinkClicked(const std::string& link) {
    auto scheme = SchemeOf(link);
    if (!scheme) {
        Kovrel::KDebug::Log::Error("A link that is not a link was clicked; ignored");
        return;
    }
    // Keeps the link as written, capitals included; a rejected one leaves the earlier value.
    uri = link;
    // The game's own links first: they never leave the game.
    if (*scheme == "platform") {
        OnURLClicked.Raise(link);
        return;
    }
    // OpenExternal, when set, takes the place of the desktop handler; its result is not used here.
    if (OpenExternal)
        OpenExternal(link);
    else
        OpenWithDesktop(link);
}

// Stricter than a click: "platform" links are refused too, `uri` stays unchanged and no event is
// raised.
bool TextLinkOpener::OpenURL(const std::string& address) {
    auto scheme = SchemeOf(address);
    if (!scheme || (*scheme != "http" && *scheme != "https" && *scheme != "mailto")) {
        // Logs the scheme at most, never the address itself.
        Kovrel::KDebug::Log::Error("Only web and mail addresses are opened; refused an address " +
                                   (scheme ? "of the scheme \"" + *scheme + "\"" : std::string("that is not one")));
        return false;
    }
    return OpenExternal ? OpenExternal(address) : OpenWithDesktop(address);
}
