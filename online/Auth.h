#pragma once

#include "online/SignInServices.h"
#include "platform/Component.h"
#include "utility/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class PngImage;
}
class EmailAuth;
class GoogleSignInAuth;

// The hub the pages call: sign-out and the season score push of the next login. The first
// instance is Instance. Main thread only.
class Auth final : public Platform::ComponentOf<Auth> {
public:
    static std::shared_ptr<Auth> Instance();

    std::shared_ptr<EmailAuth> email;
    std::shared_ptr<GoogleSignInAuth> google;

    // The next successful login pushes the season score.
    void SetSaveAfterLogin();
    // Google sign-out (an error there is ignored), then the login and its files cleared.
    void SignOut();
    void GoogleOAuthLogin() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Follows the identity service's current user: a change (sign-in or sign-out) is logged and kept.
// The service's state-change callback is posted to the main thread.
class AuthManager final : public Platform::ComponentOf<AuthManager> {
public:
    std::optional<int> dependencyStatus;
    std::optional<IdentityUser> user;

    void HandleStateChanged();

protected:
    void Awake() override;
};

// Relays the game-server client's results to scene events while enabled.
class OAuthControl final : public Platform::ComponentOf<OAuthControl> {
public:
    OAuthControl() = default;
    OAuthControl(const OAuthControl& other);

    Kovrel::Event<> OnLoginDone;
    Kovrel::Event<std::string> OnLoginFailed;
    Kovrel::Event<> OnViewProfileDone;
    Kovrel::Event<> OnViewProfileFailed;
    Kovrel::Event<std::shared_ptr<Platform::PngImage>> OnGetImageDone;

    void GoogleOAuthLogin() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> unlisten;
};

// Facebook sign-in has no service here: Login reports "not available" and opens nothing.
class FacebookAuth final : public Platform::ComponentOf<FacebookAuth> {
public:
    inline static const std::string NotAvailable = "Facebook sign-in is not available";
    inline static const std::vector<std::string> Permissions = {"public_profile", "email"};

    Kovrel::Event<> OnLoginStart;
    Kovrel::Event<> OnLoginDone;
    Kovrel::Event<std::string> OnLoginFailed;
    Kovrel::Event<> OnViewProfileDone;
    Kovrel::Event<> OnViewProfileFailed;

    void Login();
};

// The OAuth application's public values (configuration of the game's project). Its client secret
// is not kept in the game: a secret shipped in a client is no secret.
struct OAuthApp {
    inline static std::string ClientId;
    inline static std::string Scope;
    inline static std::string RedirectUri;
};
