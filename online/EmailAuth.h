#pragma once

#include "platform/Component.h"
#include "utility/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class PngImage;
}

// The e-mail form: login and registration with the game server, one request at a time, with the
// busy overlay open while a request is in flight. It hears the game-server client's events only
// while enabled (added once, taken off when disabled). Main thread only.
class EmailAuth final : public Platform::ComponentOf<EmailAuth> {
public:
    EmailAuth() = default;
    // A copy has the form's settings, never its listeners or a request in flight.
    EmailAuth(const EmailAuth& other);

    std::string Email;
    // Never logged or stored; the form's field fills it.
    std::string Password;
    bool clicked = false;

    Kovrel::Event<> OnLoginDone;
    Kovrel::Event<std::string> OnLoginFailed;
    Kovrel::Event<> OnViewProfileDone;
    Kovrel::Event<> OnViewProfileFailed;
    Kovrel::Event<std::string> OnRegisterDone;
    Kovrel::Event<std::shared_ptr<Platform::PngImage>> OnGetImageDone;

    void Login();
    void Register();

    void OnLoginFinished(bool status, const std::string& message);
    void OnViewProfileCompleted(bool status);
    void OnRegisterCompleted(const std::string& text);
    void OnRegisterFailed(const std::string& text);
    void OnGetImageFinished(const std::shared_ptr<Platform::PngImage>& image);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Busy() const { return Email.empty() || Password.empty() || clicked; }

    std::vector<std::function<void()>> unlisten;
};
