/*
 * Takes a player from the Google prompt to a game-server login in two strands that meet at
 * signInDone. OnSignIn starts the BackendLogin routine, which waits, and then asks Google. The
 * answer passes through OnAuthenticationFinished to the identity service, whose success stores
 * _user and sets signInDone. The routine then wakes and logs in with that user, and the server's
 * answer arrives through the APIController events. Service answers travel through MainThreadQueue,
 * so the shared fields are touched on one thread.
 */
#include "online/GoogleSignInAuth.h"

#include "online/APIController.h"
#include "online/Account.h"
#include "online/AccountPages.h"
#include "online/GlobalData.h"
#include "online/Listening.h"
#include "online/MainThreadQueue.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "utility/KDebug.h"

GoogleSignInAuth::GoogleSignInAuth(const GoogleSignInAuth& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other),
      webClientId(other.webClientId) {}

std::weak_ptr<GoogleSignInAuth> GoogleSignInAuth::Self() {
    return std::static_pointer_cast<GoogleSignInAuth>(shared_from_this());
}

// The id is copied once: a webClientId changed after Awake does not reach the configuration.
void GoogleSignInAuth::Awake() {
    configuration.RequestEmail = true;
    configuration.RequestIdToken = true;
    configuration.WebClientId = webClientId;
}

void GoogleSignInAuth::OnEnable() {
    MainThreadQueue::EnsurePump();
    if (!unlisten.empty())
        return;
    auto weak = Self();
    unlisten.push_back(Listen(APIController::OnLoginFinished, [weak](bool status, std::string message) {
        if (auto self = weak.lock())
            self->OnLoginFinished(status, message);
    }));
    unlisten.push_back(Listen(APIController::OnViewProfileFinished, [weak](bool status) {
        if (auto self = weak.lock())
            self->OnViewProfileFinished(status);
    }));
}

void GoogleSignInAuth::OnDisable() { StopListening(unlisten); }

// Stops a login that is still waiting, so it does not go on to the server after the component is
// destroyed.
void GoogleSignInAuth::OnDestroy() { Platform::GlobalScheduler::Update().Stop(backend); }

bool GoogleSignInAuth::IsSigningIn() const { return Platform::GlobalScheduler::Update().IsRunning(backend); }

IGoogleSignIn::Continuation GoogleSignInAuth::Continuation() {
    // The weak pointer is locked only when the posted task runs, so an answer that outlives the
    // component is dropped.
    auto weak = Self();
    // Google's answer may come on another thread: the rest happens on the main thread.
    return [weak](GoogleSignInResult result) {
        MainThreadQueue::Post([weak, result = std::move(result)] {
            if (auto self = weak.lock())
                self->OnAuthenticationFinished(result);
        });
    };
}

void GoogleSignInAuth::OnSignIn() {
    // One sign-in at a time: further presses wait for it.
    if (IsSigningIn())
        return;
    // Without Google sign-in on the device there is nothing to wait for: no overlay, no routine.
    if (!SignInServices::Google().IsAvailable()) {
        OnLoginFailed.Raise(SignInServices::NotAvailable);
        return;
    }
    MainThreadQueue::EnsurePump();
    // All entry points share one configuration, so each sets both flags itself; OnGamesSignIn may
    // have left them the other way round.
    configuration.UseGameSignIn = false;
    configuration.RequestIdToken = true;
    auto login = BackendLogin(Self());
    // The handle is stored before Google is asked, so Fail has a routine to stop however soon the
    // answer comes.
    backend = Platform::GlobalScheduler::Update().Start(std::move(login));
    SignInServices::Google().SignIn(configuration, Continuation());
}

// Starts no login routine and opens no overlay: success records the identity user but does not
// itself log in at the game server.
void GoogleSignInAuth::OnSignInSilently() {
    MainThreadQueue::EnsurePump();
    configuration.UseGameSignIn = false;
    configuration.RequestIdToken = true;
    SignInServices::Google().SignInSilently(configuration, Continuation());
}

void GoogleSignInAuth::OnGamesSignIn() {
    MainThreadQueue::EnsurePump();
    configuration.UseGameSignIn = true;
    configuration.RequestIdToken = false;
    SignInServices::Google().SignIn(configuration, Continuation());
}

Kovrel::Routine GoogleSignInAuth::IE_SignInAsync() {
    configuration.UseGameSignIn = false;
    configuration.RequestIdToken = true;
    {
        // Scaled time: at half speed the pause lasts about two real seconds.
        Kovrel::WaitForSeconds pause(1.0, Platform::EngineTime::Current().Scaled());
        co_yield pause;
    }
    MainThreadQueue::EnsurePump();
    SignInServices::Google().SignIn(configuration, Continuation());
}

void GoogleSignInAuth::OnAuthenticationFinished(const GoogleSignInResult& result) {
    if (result.outcome == SignInOutcome::Failed) {
        Kovrel::KDebug::Log::Error("Google sign-in failed: " + result.errorStatus + " " + result.message);
        Fail(result.message.empty() ? "Google sign-in failed" : result.message);
        return;
    }
    if (result.outcome == SignInOutcome::Cancelled) {
        Kovrel::KDebug::Log::Plain("Google sign-in was cancelled");
        Fail("Google sign-in was cancelled");
        return;
    }
    SignInWithGoogleOnFirebase(result.idToken);
}

// The token is exchanged for an identity user, and only that user's data feeds the server login.
void GoogleSignInAuth::SignInWithGoogleOnFirebase(const std::string& idToken) {
    auto weak = Self();
    SignInServices::Identity().SignInWithGoogleToken(idToken, [weak](IdentitySignInResult result) {
        // Written on the main thread, so the login routine reads the user only once it is set.
        MainThreadQueue::Post([weak, result = std::move(result)] {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.outcome != SignInOutcome::Succeeded) {
                Kovrel::KDebug::Log::Error("Identity sign-in failed: " + std::to_string(result.errorCode) + " " +
                                           result.message);
                self->Fail(result.message.empty() ? "Sign-in failed" : result.message);
                return;
            }
            // The user is stored before signInDone is set, because that flag is what lets
            // BackendLogin read it.
            self->_user = result.user;
            Account::SetGoogleData(result.user.Email, result.user.UserId);
            self->signInDone = true;
        });
    });
    // Raised as soon as the request is handed over. It means that Google has answered, so handlers
    // cannot count on _user being set.
    OnGoogleSignInDone.Raise();
}

void GoogleSignInAuth::Fail(const std::string& message) {
    // No failure sets signInDone, so the routine would wait on, and IsSigningIn would then turn
    // away each later OnSignIn.
    Platform::GlobalScheduler::Update().Stop(backend);
    UILoader::CloseInstance();
    OnLoginFailed.Raise(message);
}

// Static and given a weak pointer, so the suspended routine does not keep the component alive.
Kovrel::Routine GoogleSignInAuth::BackendLogin(std::weak_ptr<GoogleSignInAuth> weak) {
    UILoader::OpenInstance();
    {
        // A vanished owner also ends the wait; the check after it then leaves the routine.
        auto done = [weak] {
            auto self = weak.lock();
            return !self || self->signInDone;
        };
        Kovrel::WaitUntil waitSignIn(done);
        co_yield waitSignIn;
    }
    LoginByGoogleModel login;
    {
        // The strong pointer is confined to this block and released before the routine waits for
        // the server.
        auto self = weak.lock();
        if (!self || !self->_user)
            co_return;
        login.Email = self->_user->Email;
        login.GoogleID = self->_user->UserId;
        login.GameID = GlobalData::GameID;
        login.SeasonID = GlobalData::SeasonID;
        self->OnLoginStart.Raise();
    }
    auto task = APIController::Instance().LoginTask(std::move(login));
    // The routine counts as running until the login task ends, which keeps OnSignIn blocked until
    // then. The outcome is reported by OnLoginFinished, not here.
    co_yield task;
}

// The event does not say who asked, so a login started by another form also ends up here while
// this component is enabled.
void GoogleSignInAuth::OnLoginFinished(bool status, const std::string& message) {
    UILoader::CloseInstance();
    if (status)
        OnLoginDone.Raise();
    else
        OnLoginFailed.Raise(message);
}

void GoogleSignInAuth::OnViewProfileFinished(bool status) {
    UILoader::CloseInstance();
    if (status)
        OnViewProfileDone.Raise();
    else
        OnViewProfileFailed.Raise();
}

void GoogleSignInAuth::OnSignOut() {
    SignInServices::Google().SignOut();
    Account::UnlinkGoogle();
    // The next sign-in must not reach the server as this player.
    signInDone = false;
    // Both fields are reset together: with signInDone still true, the next routine would skip its
    // wait, find no user and end without a login.
    _user.reset();
}

void GoogleSignInAuth::OnDisconnect() { SignInServices::Google().Disconnect(); }
