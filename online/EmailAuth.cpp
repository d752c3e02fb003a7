/*
 * Sends the form's e-mail and password to the game server and passes the answers on as the form's
 * own events. Login and Register open the busy overlay, set clicked and return; the outcome comes
 * back later through the APIController events hooked up in OnEnable. clicked locks the form until
 * a login or registration answer arrives, so the form must be enabled to be released again.
 */
#include "online/EmailAuth.h"

#include "online/APIController.h"
#include "online/AccountPages.h"
#include "online/GlobalData.h"
#include "online/Listening.h"

// Password is left out, so Busy turns requests away on a copy until its password is filled in.
EmailAuth::EmailAuth(const EmailAuth& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), Email(other.Email) {}

void EmailAuth::OnEnable() {
    // A second enable without a disable would otherwise register each listener twice and handle
    // each answer twice. StopListening has to leave the list empty for the next enable to work.
    if (!unlisten.empty())
        return;
    std::weak_ptr<EmailAuth> weak = std::static_pointer_cast<EmailAuth>(shared_from_this());
    unlisten.push_back(Listen(APIController::OnLoginFinished, [weak](bool status, std::string message) {
        if (auto self = weak.lock())
            self->OnLoginFinished(status, message);
    }));
    unlisten.push_back(Listen(APIController::OnViewProfileFinished, [weak](bool status) {
        if (auto self = weak.lock())
            self->OnViewProfileCompleted(status);
    }));
    unlisten.push_back(Listen(APIController::OnRegisterFinished, [weak](std::string text) {
        if (auto self = weak.lock())
            self->OnRegisterCompleted(text);
    }));
    unlisten.push_back(Listen(APIController::OnRegisterFailed, [weak](std::string text) {
        if (auto self = weak.lock())
            self->OnRegisterFailed(text);
    }));
    unlisten.push_back(Listen(APIController::OnGetImageFinished, [weak](std::shared_ptr<Platform::PngImage> image) {
        if (auto self = weak.lock())
            self->OnGetImageFinished(image);
    }));
}

void EmailAuth::OnDisable() { StopListening(unlisten); }

void EmailAuth::Login() {
    if (Busy())
        return;
    UILoader::OpenInstance();
    // Set before the call, so that an answer arriving during it could still clear the flag.
    clicked = true;
    LoginByEmailModel login;
    login.Email = Email;
    login.Password = Password;
    login.GameID = GlobalData::GameID;
    login.SeasonID = GlobalData::SeasonID;
    APIController::Instance().Login(std::move(login));
}

void EmailAuth::Register() {
    if (Busy())
        return;
    UILoader::OpenInstance();
    clicked = true;
    APIController::Instance().Register(RegisterDataModel(Email, Password));
}

void EmailAuth::OnLoginFinished(bool status, const std::string& message) {
    if (status) {
        // The overlay stays until the profile arrives.
        OnLoginDone.Raise();
    } else {
        OnLoginFailed.Raise(message);
        UILoader::CloseInstance();
    }
    clicked = false;
}

void EmailAuth::OnViewProfileCompleted(bool status) {
    UILoader::CloseInstance();
    if (status)
        OnViewProfileDone.Raise();
    else
        OnViewProfileFailed.Raise();
}

// The form is unlocked before the event is raised, so a handler may call Login straight away.
void EmailAuth::OnRegisterCompleted(const std::string& text) {
    UILoader::CloseInstance();
    clicked = false;
    OnRegisterDone.Raise(text);
}

// Registration has no failure event of its own: listeners get its error text through
// OnLoginFailed.
void EmailAuth::OnRegisterFailed(const std::string& text) {
    UILoader::CloseInstance();
    clicked = false;
    OnLoginFailed.Raise(text);
}

void EmailAuth::OnGetImageFinished(const std::shared_ptr<Platform::PngImage>& image) {
    if (image)
        OnGetImageDone.Raise(image);
}
