#pragma once

#include "online/SignInServices.h"
#include "platform/Component.h"
#include "platform/RoutineScheduler.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Google sign-in: the Google id token becomes an identity-service user, whose e-mail and id log
// in at the game server. One backend login routine at a time waits for the identity sign-in and
// then logs in; a failed or cancelled sign-in ends it, closes the busy overlay and raises this
// front end's OnLoginFailed. The services' continuations are posted to the main thread. It hears
// the game-server client's events only while enabled. Signing out forgets the signed-in user, so
// the next sign-in asks again. Main thread only.
class GoogleSignInAuth final : public Platform::ComponentOf<GoogleSignInAuth> {
public:
    GoogleSignInAuth() = default;
    GoogleSignInAuth(const GoogleSignInAuth& other);

    // The game's Google project's web client id (a configuration value).
    std::string webClientId;
    GoogleSignInConfiguration configuration;
    std::optional<IdentityUser> _user;
    bool signInDone = false;

    Kovrel::Event<> OnLoginStart;
    Kovrel::Event<> OnLoginDone;
    Kovrel::Event<std::string> OnLoginFailed;
    Kovrel::Event<> OnViewProfileDone;
    Kovrel::Event<> OnViewProfileFailed;
    Kovrel::Event<> OnGoogleSignInDone;

    void SignInWithGoogle() { OnSignIn(); }
    void OnSignIn();
    void OnSignInSilently();
    void OnGamesSignIn();
    Kovrel::Routine IE_SignInAsync();
    void OnAuthenticationFinished(const GoogleSignInResult& result);
    void SignInWithGoogleOnFirebase(const std::string& idToken);
    void OnLoginFinished(bool status, const std::string& message);
    void OnViewProfileFinished(bool status);
    void OnSignOut();
    void SignOutFromGoogle() { OnSignOut(); }
    void OnDisconnect();
    void SignInToBackend() {}

    // Whether the backend login routine runs.
    bool IsSigningIn() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::weak_ptr<GoogleSignInAuth> Self();
    IGoogleSignIn::Continuation Continuation();
    void Fail(const std::string& message);
    static Kovrel::Routine BackendLogin(std::weak_ptr<GoogleSignInAuth> weak);

    Platform::RoutineHandle backend;
    std::vector<std::function<void()>> unlisten;
};
