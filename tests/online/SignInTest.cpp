/*
 * Runs the email, Google and Facebook sign-in front ends on fake services and a loopback server.
 * An email login goes straight to the server, while a Google login first trades Google's token for
 * an identity user and then sends that user's id. The fakes keep the continuations they get, so a
 * test decides when, how and on which thread a service answers. Such answers take effect in a
 * later main-thread frame, so tests step frames before they look. The front ends share one loader
 * overlay and one login-finished event, and what they raise is gathered in a list whose order is
 * compared.
 */
#include "online/AccountPages.h"
#include "online/Auth.h"
#include "online/EmailAuth.h"
#include "online/GoogleSignInAuth.h"
#include "online/MainThreadQueue.h"
#include "online/SignInServices.h"
#include "platform/SceneObject.h"
#include "tests/online/OnlineFixture.h"

#include <stdexcept>
#include <thread>

// The sign-in front ends on scripted sign-in services and the loopback server.
namespace OnlineTests {
namespace {

using Platform::SceneObject;

const char* const LoginAnswer = R"({"status":"success","message":"","token":"tok-1"})";
// Leaves out the email and the gender, so the login flow has to cope with a profile that lacks
// them.
const char* const ProfileAnswer = R"({"status":"success","message":{"id":"7","full_name":"Ann Lee","username":"ann"}})";

// Google sign-in that keeps its continuations for the test to answer.
class FakeGoogle final : public IGoogleSignIn {
public:
    // Returns without answering. The number of kept configurations is the number of sign-ins that
    // got as far as Google, which is how a second click is shown to be ignored.
    void SignIn(const GoogleSignInConfiguration& configuration, Continuation continuation) override {
        configurations.push_back(configuration);
        pending = std::move(continuation);
    }
    void SignInSilently(const GoogleSignInConfiguration& c, Continuation continuation) override { SignIn(c, continuation); }
    void SignOut() override {
        // Counted before the throw, so a test can see that the sign-out was tried even when it
        // fails.
        signOuts++;
        if (throwOnSignOut)
            throw std::runtime_error("sign-out failed");
    }
    void Disconnect() override {}

    std::vector<GoogleSignInConfiguration> configurations;
    Continuation pending;
    int signOuts = 0;
    bool throwOnSignOut = false;
};

class FakeIdentity final : public IIdentityService {
public:
    // Answers at once on the caller's thread, unlike the sign-in below, which waits for the test.
    void CheckDependencies(std::function<void(int, std::string)> continuation) override { continuation(0, "Available"); }
    void SignInWithGoogleToken(const std::string& idToken, std::function<void(IdentitySignInResult)> continuation) override {
        tokens.push_back(idToken);
        pending = std::move(continuation);
    }
    std::optional<IdentityUser> CurrentUser() const override { return current; }
    // Kept for a test to call, in place of the service announcing a change of user.
    void SetStateChanged(std::function<void()> handler) override { changed = std::move(handler); }

    std::vector<std::string> tokens;
    std::function<void(IdentitySignInResult)> pending;
    std::optional<IdentityUser> current;
    std::function<void()> changed;
};

// Runs a continuation on a thread of its own, as the phone's services do.
template <class F> void FromAnotherThread(F&& work) { std::thread(std::forward<F>(work)).join(); }

// The members are public because the case table further down reaches them through a SignIn
// reference, which a derived test class may not do with protected ones. The using-declaration
// opens RunUntil for the same reason.
class SignIn : public OnlineTest {
public:
    void SetUp() override {
        OnlineTest::SetUp();
        scene = SceneObject::Create("Account");
        overlay = SceneObject::Create("Overlay", scene);
        loader = overlay->AddComponent<UILoader>();
        // Closed here so that an open loader in a test means a sign-in opened it.
        loader->Close();
        // The email form is added before the Google one, and front ends hear a finished login in
        // the order they began to listen. That gives "email login done" before "google login done"
        // in the tests.
        email = SceneObject::Create("Email", scene)->AddComponent<EmailAuth>();
        google = SceneObject::Create("Google", scene)->AddComponent<GoogleSignInAuth>();
        auth = scene->AddComponent<Auth>();
        email->OnLoginDone.Add([this] { events.push_back("email login done"); });
        email->OnLoginFailed.Add([this](std::string m) { events.push_back("email login failed: " + m); });
        email->OnViewProfileDone.Add([this] { events.push_back("email profile done"); });
        email->OnRegisterDone.Add([this](std::string m) { events.push_back("email registered: " + m); });
        google->OnLoginStart.Add([this] { events.push_back("google login start"); });
        google->OnLoginDone.Add([this] { events.push_back("google login done"); });
        google->OnLoginFailed.Add([this](std::string m) { events.push_back("google login failed: " + m); });
    }
    void TearDown() override {
        scene->Destroy();
        // Uninstalled after the scene is gone, so that the next test starts without services, as
        // the desktop test requires.
        SignInServices::Install(nullptr, nullptr);
        OnlineTest::TearDown();
    }
    using OnlineTest::RunUntil;
    // Until nothing but the main-thread pump runs on the global scheduler.
    bool Settle(int maxFrames = 300) {
        // The pump is itself a routine on this scheduler. While it runs, a count of 1 means idle;
        // waiting for 0 would use up the frames and fail.
        return RunUntil([] { return APIController::Routines().Count() == (MainThreadQueue::IsPumping() ? 1u : 0u); },
                        maxFrames);
    }
    // Called by the tests that need services and not by SetUp; without it a test runs as on a
    // platform that has none.
    void Fakes() {
        SignInServices::Install(fakeGoogle, fakeIdentity);
    }
    // Google answers with a token and the identity service with a user, each from another thread.
    void AnswerGoogle(const std::string& userId) {
        auto answer = fakeGoogle->pending;
        FromAnotherThread([answer] { answer({SignInOutcome::Succeeded, "", "", "id-token-1"}); });
        // Google's answer is handled in a later frame, so the identity service is asked only after
        // some stepping, here at most 10 frames.
        RunUntil([&] { return fakeIdentity->pending != nullptr; }, 10);
        // Taking the continuation out leaves pending empty, so that a later wait for a new one
        // cannot be met by this old one.
        auto identity = std::exchange(fakeIdentity->pending, nullptr);
        ASSERT_TRUE(identity);
        FromAnotherThread([identity, userId] { identity({SignInOutcome::Succeeded, 0, "", {userId, "ann@example.org"}}); });
    }

    std::shared_ptr<SceneObject> scene, overlay;
    std::shared_ptr<UILoader> loader;
    std::shared_ptr<EmailAuth> email;
    std::shared_ptr<GoogleSignInAuth> google;
    std::shared_ptr<Auth> auth;
    std::shared_ptr<FakeGoogle> fakeGoogle = std::make_shared<FakeGoogle>();
    std::shared_ptr<FakeIdentity> fakeIdentity = std::make_shared<FakeIdentity>();
    std::vector<std::string> events;
};

TEST_F(SignIn, EmailLoginOneRequestAtATime) {
    server.Answer("/main/login", LoginAnswer);
    server.Answer("/main/view_profile", ProfileAnswer);
    email->Email = "ann@example.org";
    // The password is still empty, so the form stops before it opens the loader or sends anything.
    email->Login();
    EXPECT_FALSE(loader->IsOpen()) << "no password, no request";
    email->Password = "secret";
    email->Login();
    EXPECT_TRUE(loader->IsOpen());
    // A second click while the first request is under way. It must be ignored, as the count of one
    // login request confirms.
    email->Login();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestsTo("/main/login").size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"email login done", "google login done", "email profile done"}))
        << "every enabled front end hears the login";
    EXPECT_FALSE(loader->IsOpen());
    // The form is free again once the login ends; left set, it would block the next click.
    EXPECT_FALSE(email->clicked);
    EXPECT_EQ(Account::UserProfile.FullName, "Ann Lee");
}

TEST_F(SignIn, EmailFailuresFreeTheForm) {
    email->Email = "ann@example.org";
    email->Password = "secret";
    server.Answer("/main/login", R"({"status":"error","message":"Wrong password"})");
    email->Login();
    ASSERT_TRUE(Settle());
    // Looks at the first entry because the Google front end hears a failed login as well and adds
    // its own event after the form's.
    EXPECT_EQ(events.at(0), "email login failed: Wrong password");
    EXPECT_FALSE(loader->IsOpen());
    EXPECT_FALSE(email->clicked);

    events.clear();
    server.Answer("/main/register", R"({"status":"error","message":"Taken"})");
    email->Register();
    ASSERT_TRUE(Settle());
    // A failed registration concerns the form alone, so there is one event here, unlike a failed
    // login.
    ASSERT_EQ(events.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(events[0].rfind("email login failed: ", 0), 0u) << "a failed registration is no registration";
    EXPECT_FALSE(loader->IsOpen());
    EXPECT_FALSE(email->clicked);

    events.clear();
    server.Answer("/main/register", R"({"status":"success","message":"Check your mail"})");
    // Works after the failed attempt because that one freed the form.
    email->Register();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<std::string>{"email registered: Check your mail"}));
    EXPECT_FALSE(loader->IsOpen());
}

TEST_F(SignIn, FrontEndsListenOnlyWhileEnabledAndOnce) {
    auto before = APIController::OnLoginFinished.Count();
    email->SetEnabled(false);
    EXPECT_EQ(APIController::OnLoginFinished.Count(), before - 1);
    email->SetEnabled(true);
    // Enabling twice must not add a second listener. Starting from n, the count goes to n - 1 and
    // back to n, not to n + 1; otherwise a login would be reported twice.
    email->SetEnabled(true);
    EXPECT_EQ(APIController::OnLoginFinished.Count(), before);
    // Added after the counts are compared, since the relay listens to the same event and would
    // change them.
    auto relay = scene->AddComponent<OAuthControl>();
    int relayed = 0;
    relay->OnLoginFailed.Add([&](std::string) { relayed++; });
    // Raised by hand as a failure with the message "x", so no request is needed to see who
    // listens.
    APIController::OnLoginFinished.Raise(false, "x");
    EXPECT_EQ(relayed, 1);
    // The form enabled again listens after the others.
    EXPECT_EQ(events, (std::vector<std::string>{"google login failed: x", "email login failed: x"}));
}

TEST_F(SignIn, GoogleSignInFromOtherThreadsLogsInWithTheIdentityUser) {
    Fakes();
    server.Answer("/main/login_google", LoginAnswer);
    server.Answer("/main/view_profile", ProfileAnswer);
    google->OnSignIn();
    google->OnSignIn();
    EXPECT_EQ(fakeGoogle->configurations.size(), 1u) << "one sign-in at a time";
    EXPECT_TRUE(fakeGoogle->configurations[0].RequestIdToken);
    EXPECT_TRUE(loader->IsOpen());
    AnswerGoogle("uid-42");
    // First the Google part has to end, then Settle waits for the server requests it started.
    ASSERT_TRUE(RunUntil([&] { return !google->IsSigningIn(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fakeIdentity->tokens, (std::vector<std::string>{"id-token-1"}));
    auto sent = Json::parse(server.RequestsTo("/main/login_google").at(0).json);
    EXPECT_EQ(sent["google_id"], "uid-42") << "the identity user's id, not Google's token";
    EXPECT_EQ(sent["email"], "ann@example.org");
    EXPECT_EQ(events, (std::vector<std::string>{"google login start", "email login done", "google login done",
                                                "email profile done"}));
    EXPECT_FALSE(loader->IsOpen());

    // Signed out, the next sign-in asks again instead of reusing this player.
    auth->SignOut();
    EXPECT_FALSE(google->signInDone);
    EXPECT_FALSE(google->_user);
    EXPECT_FALSE(Account::LoggedIn);
    google->OnSignIn();
    // Google is left unanswered this time. A reused user would send a second login request within
    // these frames; instead the sign-in keeps waiting.
    for (int i = 0; i < 10; i++)
        Frame();
    EXPECT_TRUE(google->IsSigningIn());
    EXPECT_EQ(server.RequestsTo("/main/login_google").size(), 1u);
}

TEST_F(SignIn, GoogleFailureOrCancelEndsTheSignIn) {
    // Holds a name for the failure trace, the way the services answer, and the one event expected
    // from it.
    struct Case {
        const char* name;
        std::function<void(SignIn&)> answer;
        std::string failure;
    };
    std::vector<Case> cases = {
        {"google fails",
         [](SignIn& t) { t.fakeGoogle->pending({SignInOutcome::Failed, "NetworkError", "No network", ""}); },
         "google login failed: No network"},
        {"google cancelled", [](SignIn& t) { t.fakeGoogle->pending({SignInOutcome::Cancelled, "", "", ""}); },
         "google login failed: Google sign-in was cancelled"},
        {"identity fails",
         [](SignIn& t) {
             // Google succeeds here and the identity service refuses, so the failure comes from
             // the second stage and carries that service's message.
             t.fakeGoogle->pending({SignInOutcome::Succeeded, "", "", "id-token-1"});
             t.RunUntil([&] { return t.fakeIdentity->pending != nullptr; }, 10);
             auto identity = std::exchange(t.fakeIdentity->pending, nullptr);
             FromAnotherThread([identity] { identity({SignInOutcome::Failed, 17, "Credential refused", {}}); });
         },
         "google login failed: Credential refused"},
    };
    Fakes();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The cases share one front end, so each new start also shows that the failure before it
        // left the front end ready for use.
        google->OnSignIn();
        ASSERT_TRUE(google->IsSigningIn());
        c.answer(*this);
        RunUntil([&] { return !google->IsSigningIn(); }, 10);
        EXPECT_FALSE(google->IsSigningIn());
        EXPECT_FALSE(loader->IsOpen());
        // The failure is the sole event: "google login start" does not appear when a service fails
        // before the server is asked.
        EXPECT_EQ(events, (std::vector<std::string>{c.failure}));
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SignIn, DesktopHasNoGoogleOrFacebookSignIn) {
    PindlewoodTests::LogCapture log;
    // No fakes are installed in this test, so the front end finds no service to call.
    google->OnSignIn();
    // Reported at once: the overlay never opens and no login routine waits.
    EXPECT_EQ(events, (std::vector<std::string>{"google login failed: " + SignInServices::NotAvailable}));
    EXPECT_FALSE(loader->IsOpen());
    EXPECT_FALSE(google->IsSigningIn());

    auto facebook = scene->AddComponent<FacebookAuth>();
    std::vector<std::string> failures;
    facebook->OnLoginFailed.Add([&](std::string m) { failures.push_back(m); });
    facebook->Login();
    EXPECT_EQ(failures, (std::vector<std::string>{FacebookAuth::NotAvailable}));
    EXPECT_FALSE(loader->IsOpen());
    // Gives a wrongly started request the frames to go out before the log is found empty.
    Settle();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SignIn, SignOutClearsTheLoginWhenGoogleSignOutFails) {
    Fakes();
    fakeGoogle->throwOnSignOut = true;
    Account::SetToken("tok-1");
    Account::SaveToken();
    // Checked first, so that the missing file at the end is the work of the sign-out and not of a
    // failed save.
    ASSERT_TRUE(std::filesystem::exists(Account::SecretPath()));
    // The fake throws in here. The error must stay inside SignOut, and the local login and its
    // file must go all the same.
    auth->SignOut();
    EXPECT_EQ(fakeGoogle->signOuts, 1);
    EXPECT_FALSE(Account::LoggedIn);
    EXPECT_FALSE(std::filesystem::exists(Account::SecretPath()));
}

TEST_F(SignIn, AuthManagerFollowsTheIdentityUserOnTheMainThread) {
    Fakes();
    auto manager = scene->AddComponent<AuthManager>();
    // One frame lets the manager check its dependencies and register its handler, which the next
    // lines rely on.
    Frame();
    EXPECT_EQ(manager->dependencyStatus, 0);
    ASSERT_TRUE(fakeIdentity->changed);
    // Set before the change is announced: the handler takes no argument, so the manager has to ask
    // the service for the current user.
    fakeIdentity->current = IdentityUser{"uid-1", "a@example.org"};
    auto changed = fakeIdentity->changed;
    // The thread has been joined when this returns, so the handler has already run and the user is
    // still empty because the update waits for the next frame.
    FromAnotherThread([changed] { changed(); });
    EXPECT_FALSE(manager->user) << "not before the main thread's frame";
    Frame();
    EXPECT_EQ(manager->user, fakeIdentity->current);
}

} // namespace
} // namespace OnlineTests
