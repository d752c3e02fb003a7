#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The outside sign-in services the sign-in front ends use: Google sign-in (a phone's account
// picker giving an id token) and the identity service that turns that token into a user. They
// are not on a Linux desktop: the installed stand-ins there report "not available" through the
// failure path, open nothing and send nothing. A platform that has them installs its own. Their
// continuations may run on any thread; the front ends post them to the main thread.
enum class SignInOutcome { Succeeded, Failed, Cancelled };

struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestEmail = false;
    bool RequestIdToken = false;
    bool UseGameSignIn = false;
};

struct GoogleSignInResult {
    SignInOutcome outcome = SignInOutcome::Failed;
    // The first error's status name and message, for a failure.
    std::string errorStatus;
    std::string message;
    // Never logged.
    std::string idToken;
};

class IGoogleSignIn {
public:
    using Continuation = std::function<void(GoogleSignInResult)>;
    virtual ~IGoogleSignIn() = default;
    // False where the device has no Google sign-in: the front end then reports it at once and
    // opens nothing.
    virtual bool IsAvailable() const { return true; }
    virtual void SignIn(const GoogleSignInConfiguration& configuration, Continuation continuation) = 0;
    virtual void SignInSilently(const GoogleSignInConfiguration& configuration, Continuation continuation) = 0;
    virtual void SignOut() = 0;
    virtual void Disconnect() = 0;
};

struct IdentityUser {
    std::string UserId;
    std::string Email;
    bool operator==(const IdentityUser&) const = default;
};

struct IdentitySignInResult {
    SignInOutcome outcome = SignInOutcome::Failed;
    int errorCode = 0;
    std::string message;
    IdentityUser user;
};

class IIdentityService {
public:
    // 0: the service's dependencies are there.
    static constexpr int Available = 0;
    virtual ~IIdentityService() = default;
    virtual void CheckDependencies(std::function<void(int status, std::string statusName)> continuation) = 0;
    virtual void SignInWithGoogleToken(const std::string& idToken, std::function<void(IdentitySignInResult)> continuation) = 0;
    virtual std::optional<IdentityUser> CurrentUser() const = 0;
    // Called (on any thread) when the current user changes.
    virtual void SetStateChanged(std::function<void()> handler) = 0;
};

class SignInServices {
public:
    inline static const std::string NotAvailable = "Google sign-in is not available on this device";

    static IGoogleSignIn& Google();
    static IIdentityService& Identity();
    // Puts these in place of the desktop stand-ins (none: back to the stand-ins).
    static void Install(std::shared_ptr<IGoogleSignIn> google, std::shared_ptr<IIdentityService> identity);
};
