#pragma once

#include "platform/Component.h"
#include "utility/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class ActionButton;
class SceneObject;
class TextLabel;
} // namespace Platform

// Marks a page of PageUIControl.
class UIPage final : public Platform::ComponentOf<UIPage> {};

// The online layer's own pages on their own canvas (the account page, the leaderboard page) and
// the sign-in prompt of a completed level. The first instance is Instance. Main thread only.
class PageUIControl final : public Platform::ComponentOf<PageUIControl> {
public:
    static std::shared_ptr<PageUIControl> Instance();

    std::vector<std::shared_ptr<UIPage>> pages;
    std::shared_ptr<Platform::SceneObject> canvas;
    std::shared_ptr<UIPage> AccountUI;
    std::shared_ptr<UIPage> LeaderboardUI;
    std::shared_ptr<Platform::SceneObject> CompleteUnauthorized;

    // The canvas shown, `page` shown and every other listed page hidden.
    void Open(const std::shared_ptr<UIPage>& page);
    void OpenAccount() { Open(AccountUI); }
    void OpenLeaderboard() { Open(LeaderboardUI); }
    // The canvas and every page hidden.
    void Close();
    void OpenCompleteUnauthorized();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The busy overlay of the sign-in forms. The first instance is Instance; its canvas is its own
// object unless set.
class UILoader final : public Platform::ComponentOf<UILoader> {
public:
    static std::shared_ptr<UILoader> Instance();
    // Open and Close on the instance; nothing without one.
    static void OpenInstance();
    static void CloseInstance();

    std::shared_ptr<Platform::SceneObject> canvas;

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A field of the account page.
class AccountFieldBox final : public Platform::ComponentOf<AccountFieldBox> {
public:
    std::shared_ptr<Platform::TextLabel> mainUIText;
    void SetText(const std::string& text);
};

// Turns the sign-in buttons off for a signed-in player and shows the player's name.
class UIDisabler final : public Platform::ComponentOf<UIDisabler> {
public:
    std::vector<std::shared_ptr<Platform::ActionButton>> setInactive;
    std::shared_ptr<Platform::TextLabel> UIName;

protected:
    void OnEnable() override;
};

// Opens the links of a rich-text label. A "platform" link is the game's own (raised through
// OnURLClicked); any other goes to the desktop's link handler, started without a shell with the
// link as its one argument. A link that does not parse is logged and ignored.
class TextLinkOpener final : public Platform::ComponentOf<TextLinkOpener> {
public:
    // The last link opened.
    std::string uri;
    std::shared_ptr<Platform::TextLabel> text;
    Kovrel::Event<std::string> OnURLClicked;

    void OnSelectedLinkClicked(const std::string& link);

    // Opens a web or mail address (http, https, mailto) in the system's browser or mail program,
    // the same way as a clicked link; any other scheme, or a text that is no link, is logged and
    // refused (false).
    static bool OpenURL(const std::string& address);

    // Starts the desktop's handler for a link (tests put their own here).
    inline static std::function<bool(const std::string& link)> OpenExternal;
    // The scheme of an absolute link ("https"), lower case; none for a link that is not one.
    static std::optional<std::string> SchemeOf(const std::string& link);
};
