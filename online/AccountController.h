#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace Platform {
class PngImage;
class TextLabel;
} // namespace Platform
class PanelGroup;

// Shows the player's profile picture. Without an image to show it in, it asks the game server
// for the picture instead (the account's picture event then brings it).
class ProfilePictureController final : public Platform::ComponentOf<ProfilePictureController> {
public:
    // The image that shows the picture (a scene value); the picture shown, none for no picture.
    std::shared_ptr<Platform::Component> profilePicture;
    std::shared_ptr<Platform::PngImage> shown;

    void SetImage(std::shared_ptr<Platform::PngImage> tex);
};

// Fills the account page from the signed-in account and switches between its signed-in and
// signed-out panels. The first instance is the one the pages reach (Instance). Main thread only.
class AccountController final : public Platform::ComponentOf<AccountController> {
public:
    static std::shared_ptr<AccountController> Instance();

    // Scene values.
    std::shared_ptr<Platform::TextLabel> nameField;
    std::shared_ptr<Platform::TextLabel> userNameField;
    std::shared_ptr<Platform::TextLabel> genderField;
    std::shared_ptr<ProfilePictureController> pfpController;
    std::shared_ptr<PanelGroup> authorizedPage;
    std::shared_ptr<PanelGroup> unauthorizedPage;

    // The profile's full name, user name and gender ("Male", "Female", else the number); the
    // picture when the profile has one.
    void Set();
    // The profile's picture, also when there is none.
    void SetProfilePicture();
    // Signed in: the signed-in panel shown and the other hidden; signed out the reverse.
    void CheckPage();
    static void EnablePage(PanelGroup* group);
    static void DisablePage(PanelGroup* group);

    // "Male" for 1, "Female" for 2, the number's text for anything else.
    static std::string GenderName(int gender);

protected:
    void Awake() override;
    void OnDestroy() override;
};
