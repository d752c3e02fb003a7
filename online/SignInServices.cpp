/*
 * Holds the one pair of sign-in services for the process and supplies desktop versions that refuse
 * each sign-in. Google, Identity and Install share the pair kept in Services, which fills an empty
 * slot on access, so callers get a working object without any setup call.
 */
#include "online/SignInServices.h"

namespace {

class DesktopGoogleSignIn final : public IGoogleSignIn {
public:
    bool IsAvailable() const override { return false; }
    void SignIn(const GoogleSignInConfiguration&, Continuation continuation) override { Refuse(continuation); }
    void SignInSilently(const GoogleSignInConfiguration&, Continuation continuation) override { Refuse(continuation); }
    void SignOut() override {}
    void Disconnect() override {}

private:
    // The outcome stays at its default, Failed. The continuation runs before SignIn or
    // SignInSilently returns, so callers must be ready for an answer during the call itself.
    static void Refuse(const Continuation& continuation) {
        GoogleSignInResult result;
        result.errorStatus = "NotAvailable";
        result.message = SignInServices::NotAvailable;
        if (continuation)
            continuation(result);
    }
};

class DesktopIdentityService final : public IIdentityService {
public:
    void CheckDependencies(std::function<void(int, std::string)> continuation) override {
        // Status 1 differs from IIdentityService::Available, which is 0, so the check reads as
        // failed.
        if (continuation)
            continuation(1, "UnavailableOther");
    }
    void SignInWithGoogleToken(const std::string&, std::function<void(IdentitySignInResult)> continuation) override {
        IdentitySignInResult result;
        result.message = SignInServices::NotAvailable;
        if (continuation)
            continuation(result);
    }
    std::optional<IdentityUser> CurrentUser() const override { return std::nullopt; }
    void SetStateChanged(std::function<void()>) override {}
};

struct Installed {
    std::shared_ptr<IGoogleSignIn> google;
    std::shared_ptr<IIdentityService> identity;
};

Installed& Services() {
    static Installed services;
    if (!services.google)
        services.google = std::make_shared<DesktopGoogleSignIn>();
    if (!services.identity)
        services.identity = std::make_shared<DesktopIdentityService>();
    return services;
}

} // namespace

IGoogleSignIn& SignInServices::Google() { return *Services().google; }
IIdentityService& SignInServices::Identity() { return *Services().identity; }

void SignInServices::Install(std::shared_ptr<IGoogleSignIn> google, std::shared_ptr<IIdentityService> identity) {
    Services().google = std::move(google);
    Services().identity = std::move(identity);
}
