#pragma once

#include "platform/SaveModule.h"
#include "platform/ServiceIntegration.h"
#include "utility/DateTime.h"

#include <functional>
#include <memory>
#include <string>

// The outside services whose SDKs this build does not carry (Facebook, the PlayFab back end,
// Sign in with Apple). Each reports its SDK as missing, so the integration list never starts it
// nor hands it out; only their stored login data stays readable. Main thread only.
namespace Kovrel::Services {

// The back end's stored login (save container module "authdata").
class AuthData final : public Platform::SaveModule {
public:
    AuthData();

    std::string token;
    std::string ticket;
    std::string playfabID;
    // The device's local time at construction.
    DateTime tokenExpires;
    std::string username = "Player";

    // "token", "ticket", "playfabID", "tokenExpires", "username".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

// The Apple sign-in's stored answer (save container module "authapple").
class AuthApple final : public Platform::SaveModule {
public:
    std::string code;
    std::string token;
    std::string nickname;
    std::string email;
    std::string userID;

    // "code", "token", "nickname", "email", "userID", in this order.
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

class FacebookIntegration final : public Platform::ServiceIntegration {
public:
    std::string GetName() const override { return "Facebook"; }
    bool IsSDKAvailable() const override { return false; }
    // Without the SDK a sign-in fails at once: `onFailed` is called when given, `onSuccess` never.
    void SignIn(const std::function<void(const std::string&)>& onSuccess, const std::function<void()>& onFailed);
};

class PlayfabIntegration final : public Platform::ServiceIntegration {
public:
    PlayfabIntegration();

    std::string GetName() const override { return "Playfab Core"; }
    bool IsSDKAvailable() const override { return false; }
    bool IsLoggedIn() const { return false; }
    // The main save container's AuthData, created when missing.
    std::shared_ptr<AuthData> authData() const;

    bool hasCredentials = false;
};

class SignInWithAppleIntegration final : public Platform::ServiceIntegration {
public:
    std::string GetName() const override { return "Sign in with Apple"; }
    bool IsSDKAvailable() const override { return false; }
    // Apple's own desktop and phone systems only; never this machine.
    static bool IsSupportedPlatform();
};

} // namespace Kovrel::Services
