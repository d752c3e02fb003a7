/*
 * Copies the signed-in account into the labels and the picture of the account page, and picks
 * which of its two panels shows. Nothing here watches the account: Awake fills the page once if a
 * player is signed in, and after a later change Set, SetProfilePicture or CheckPage must be called
 * again. Labels, picture and panels may each be unset and are then skipped.
 */
#include "online/AccountController.h"

#include "online/APIController.h"
#include "online/Account.h"
#include "online/PanelGroup.h"
#include "online/SingleInstance.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

void ProfilePictureController::SetImage(std::shared_ptr<Platform::PngImage> tex) {
    // In this branch `tex` is dropped and `shown` keeps its value; GetImage reports through
    // OnGetImageFinished.
    if (!profilePicture) {
        APIController::Instance().GetImage();
        return;
    }
    shown = std::move(tex);
}

std::shared_ptr<AccountController> AccountController::Instance() { return SingleInstance<AccountController>::Get(); }

void AccountController::Awake() {
    // An instance that does not get the claim stays unfilled.
    if (!SingleInstance<AccountController>::Claim(*this))
        return;
    // A controller set in the scene wins; the search among the children is the fallback.
    if (!pfpController)
        if (auto owner = Owner())
            pfpController = owner->GetComponentInChildren<ProfilePictureController>(true);
    if (Account::LoggedIn) {
        Set();
        // Set passes on a picture only when there is one; this call also passes null, so that an
        // old picture is cleared.
        SetProfilePicture();
    }
}

void AccountController::OnDestroy() {
    SingleInstance<AccountController>::Release(*this);
}

// Takes the plain number of the profile, so values without an enumerator are allowed: 3 gives "3".
std::string AccountController::GenderName(int gender) {
    switch (gender) {
    case static_cast<int>(PlayerGender::Male):
        return "Male";
    case static_cast<int>(PlayerGender::Female):
        return "Female";
    default:
        return std::to_string(gender);
    }
}

void AccountController::Set() {
    const auto& profile = Account::UserProfile;
    // A null name becomes the empty text, which clears what the label showed before.
    if (nameField)
        nameField->SetText(profile.FullName.value_or(""));
    if (userNameField)
        userNameField->SetText(profile.Username.value_or(""));
    if (genderField)
        genderField->SetText(GenderName(profile.Gender));
    if (profile.ProfilePicture && pfpController)
        pfpController->SetImage(profile.ProfilePicture);
}

void AccountController::SetProfilePicture() {
    if (pfpController)
        pfpController->SetImage(Account::UserProfile.ProfilePicture);
}

void AccountController::CheckPage() {
    if (Account::LoggedIn) {
        EnablePage(authorizedPage.get());
        DisablePage(unauthorizedPage.get());
    } else {
        EnablePage(unauthorizedPage.get());
        DisablePage(authorizedPage.get());
    }
}

void AccountController::EnablePage(PanelGroup* group) {
    if (group)
        group->Show();
}

void AccountController::DisablePage(PanelGroup* group) {
    if (group)
        group->Hide();
}
