/*
 * Connects the sign-in services to the pages through a hub for signing out, a follower of the
 * identity service's user and a relay of the game-server client's results. AuthManager moves
 * service callbacks onto the main thread through MainThreadQueue before it touches its fields,
 * whereas OAuthControl raises its events directly from the APIController events it listens to.
 * Both hold themselves weakly in their callbacks, so a late answer to a component that is gone
 * does nothing.
 */
#include "online/Auth.h"

#include "online/APIController.h"
#include "online/Account.h"
#include "online/AccountPages.h"
#include "online/EmailAuth.h"
#include "online/GlobalData.h"
#include "online/GoogleSignInAuth.h"
#include "online/Listening.h"
#include "online/MainThreadQueue.h"
#include "online/SingleInstance.h"
#include "platform/SceneObject.h"
#include "utility/KDebug.h"

// --- hub ---

std::shared_ptr<Auth> Auth::Instance() { return SingleInstance<Auth>::Get(); }

// An instance that fails the claim returns before looking anything up. For the one that holds it,
// a reference already set is kept and just the empty ones are searched for among the owner's
// children.
void Auth::Awake() {
    if (!SingleInstance<Auth>::Claim(*this))
        return;
    if (auto owner = Owner()) {
        if (!email)
            email = owner->GetComponentInChildren<EmailAuth>(true);
        if (!google)
            google = owner->GetComponentInChildren<GoogleSignInAuth>(true);
    }
}

void Auth::OnDestroy() {
    SingleInstance<Auth>::Release(*this);
}

void Auth::SetSaveAfterLogin() { GlobalData::SaveScoreAfterLogin = true; }

void Auth::SignOut() {
    try {
        if (google)
            google->OnSignOut();
    } catch (...) {
        // A Google sign-out that fails must not keep the player signed in here.
        Kovrel::KDebug::Log::CurrentException();
    }
    // Stays outside the try, so it runs on all three paths: no Google component, a completed
    // Google sign-out, and one that threw.
    Account::ClearLogin();
}

// --- identity user ---

void AuthManager::Awake() {
    // The pump has to exist before the check starts, since the check's callback hands its work to
    // the queue.
    MainThreadQueue::EnsurePump();
    std::weak_ptr<AuthManager> weak = std::static_pointer_cast<AuthManager>(shared_from_this());
    SignInServices::Identity().CheckDependencies([weak](int status, std::string statusName) {
        MainThreadQueue::Post([weak, status, statusName] {
            auto self = weak.lock();
            if (!self)
                return;
            self->dependencyStatus = status;
            if (status != IIdentityService::Available) {
                Kovrel::KDebug::Log::Error("Error: " + statusName);
                return;
            }
            // Subscribes before the first look at the user below. In the reverse order, a sign-in
            // between the two steps could go unnoticed; this way it is at worst handled twice, and
            // the second pass finds no change.
            SignInServices::Identity().SetStateChanged([weak] {
                MainThreadQueue::Post([weak] {
                    if (auto manager = weak.lock())
                        manager->HandleStateChanged();
                });
            });
            self->HandleStateChanged();
        });
    });
}

// A repeated notice for the same user returns early. Going from none to A logs a sign-in, from A
// to none a sign-out, and from A straight to B just a sign-in. The sign-out test needs the old
// user, so the field is replaced after it.
void AuthManager::HandleStateChanged() {
    auto current = SignInServices::Identity().CurrentUser();
    if (current == user)
        return;
    bool signedIn = current.has_value();
    if (!signedIn && user)
        Kovrel::KDebug::Log::Plain("Signed out of the identity service");
    user = current;
    if (signedIn)
        Kovrel::KDebug::Log::Plain("Signed in to the identity service");
}

// --- relay ---

OAuthControl::OAuthControl(const OAuthControl& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other) {}

void OAuthControl::OnEnable() {
    // A filled list means the listeners are in place; subscribing again would raise each event
    // twice.
    if (!unlisten.empty())
        return;
    std::weak_ptr<OAuthControl> weak = std::static_pointer_cast<OAuthControl>(shared_from_this());
    unlisten.push_back(Listen(APIController::OnLoginFinished, [weak](bool status, std::string message) {
        auto self = weak.lock();
        if (!self)
            return;
        if (status)
            self->OnLoginDone.Raise();
        else
            self->OnLoginFailed.Raise(message);
    }));
    unlisten.push_back(Listen(APIController::OnViewProfileFinished, [weak](bool status) {
        auto self = weak.lock();
        if (!self)
            return;
        if (status)
            self->OnViewProfileDone.Raise();
        else
            self->OnViewProfileFailed.Raise();
    }));
    // A null image raises nothing, so a handler of this relay's event is given a picture.
    unlisten.push_back(Listen(APIController::OnGetImageFinished, [weak](std::shared_ptr<Platform::PngImage> image) {
        if (auto self = weak.lock(); self && image)
            self->OnGetImageDone.Raise(image);
    }));
}

void OAuthControl::OnDisable() { StopListening(unlisten); }

// --- Facebook ---

void FacebookAuth::Login() { OnLoginFailed.Raise(NotAvailable); }
