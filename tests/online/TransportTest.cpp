/*
 * Runs an HTTP client against the fixture's server and checks what comes back: the answer object,
 * the text given to the error callback, the failure kind and the refusal flag. The posting tests
 * share one helper that sends an enciphered JSON form field and gathers these results, so a test
 * sets up the server's answer for a path first and posts to it afterwards. The remaining tests
 * call the client directly, for its rule on which answers are errors and for picture downloads.
 */
#include "online/HTTPClientUtility.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

using OnlineTests::OnlineTest;

namespace {

// What one post left behind. The defaults stand for a post that raised nothing, and `called` takes
// the status handed to the callback, so it is true only if onError ran with true.
struct Outcome {
    bool called = false;
    std::string message;
    std::optional<GenericResponse<std::string>> result;
    HTTPClientUtility::Failure failure = HTTPClientUtility::Failure::None;
    bool refusal = false;
};

class Transport : public OnlineTest {
protected:
    Outcome Post(const std::string& path) {
        Outcome outcome;
        HTTPClientUtility client;
        client.CreateFormData("formdata", server.Encipher(R"({"email":"a@b.c"})"));
        // Writes into the local outcome by reference, so the client must not call it after Post
        // has returned.
        auto onError = [&](bool status, const std::string& message) {
            outcome.called = status;
            outcome.message = message;
        };
        EXPECT_TRUE(RunTask(client.Post(server.Address() + path, onError, outcome.result)));
        // The client itself holds these two, so they are read after the task has run and before
        // the client goes out of scope.
        outcome.failure = client.LastFailure();
        outcome.refusal = client.IsRefusal();
        return outcome;
    }
};

} // namespace

TEST_F(Transport, PostSendsOneEncipheredFormFieldAndReadsTheAnswer) {
    server.Answer("/main/register", R"({"status":"success","message":"Welcome"})");
    Outcome outcome = Post("/main/register");
    EXPECT_FALSE(outcome.called);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->message, "Welcome");
    auto requests = server.RequestsTo("/main/register");
    // The checks below index requests[0], so any other count stops the test here.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].fields, std::vector<std::string>{"formdata"});
    EXPECT_EQ(requests[0].json, R"({"email":"a@b.c"})");
    // Base64's own characters travel percent-encoded.
    ASSERT_EQ(requests[0].body.rfind("formdata=", 0), 0u);
    // The search starts at 9, the length of "formdata=", because the "=" of that prefix would
    // match otherwise.
    EXPECT_EQ(requests[0].body.find_first_of("+/=", 9), std::string::npos);
}

// All cases use the path "/p", so each arrange has to replace the answer set by the case before
// it.
TEST_F(Transport, EveryFaultReachesOnErrorAndGivesNull) {
    using Failure = HTTPClientUtility::Failure;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Failure failure;
        bool refusal;
        // A fragment that must occur in the error text, not the whole text.
        const char* message;
    };
    // Failure and refusal are told apart: 500, 401 and 403 all give Failure::Status, but only the
    // last two are refusals. An error envelope is a refusal although it arrives as an ordinary
    // answer.
    const Case cases[] = {
        {"server error", [&] { server.Status("/p", 500, "oops"); }, Failure::Status, false, "500"},
        {"unauthorized", [&] { server.Status("/p", 401); }, Failure::Status, true, "401"},
        {"forbidden", [&] { server.Status("/p", 403); }, Failure::Status, true, "403"},
        {"garbage", [&] { server.Status("/p", 200, "%%% not base64 %%%"); }, Failure::Unreadable, false, "Base-64"},
        {"wrong transport key", [&] { server.AnswerWith("/p", R"({"status":"success"})", "Wrong@Phrase"); },
         Failure::Unreadable, false, "Padding"},
        {"error envelope with a text", [&] { server.Answer("/p", R"({"status":"error","message":"Bad password"})"); },
         Failure::Refused, true, "Bad password"},
        {"error envelope with an object message",
         [&] { server.Answer("/p", R"({"status":"error","message":{"code":3}})"); }, Failure::Refused, true,
         "\"message\""},
        {"an error member", [&] { server.Answer("/p", R"({"error":"no such user"})"); }, Failure::Refused, true, ""},
        {"error text that is no JSON", [&] { server.Answer("/p", "fatal error in handler"); }, Failure::Unreadable,
         false, "parse"},
        {"redirect to a file", [&] { server.Redirect("/p", "file:///etc/passwd"); }, Failure::Unreachable, false,
         "file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // A new capture for each case, so a "Failed: " line from an earlier case cannot satisfy
        // the check below.
        PindlewoodTests::LogCapture log;
        Outcome outcome = Post("/p");
        EXPECT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
        if (c.failure == Failure::Status || c.failure == Failure::Unreachable) {
            EXPECT_TRUE(log.Mentions("Failed: "));
        }
        EXPECT_FALSE(log.Mentions("a@b.c")) << "request bodies are never logged";
    }
}

TEST_F(Transport, StallPastTheTimeOutFailsWithoutHoldingFrames) {
    // These settings take the place of the current ones, so the server's address is given again
    // along with the short time-out.
    OnlineSettings::Use(OnlineTests::TestSettings(server.Address(), 0.3));
    server.Stall("/p");
    PindlewoodTests::LogCapture log;
    Outcome outcome = Post("/p");
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.failure, HTTPClientUtility::Failure::Unreachable);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(outcome.message.find("imed out"), std::string::npos) << outcome.message;
    EXPECT_TRUE(log.Mentions("Failed: "));
}

TEST_F(Transport, NothingIsSentWhileOnlineIsOff) {
    // With no settings a post still runs to its end and reports through onError. The empty request
    // list shows that the error was raised without reaching the server.
    OnlineSettings::Use(std::nullopt);
    Outcome outcome = Post("/p");
    EXPECT_TRUE(outcome.called);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Transport, ErrorRuleLooksOnlyAtTheEnvelope) {
    struct Case {
        const char* text;
        bool error;
    };
    // The word is matched in lower case only, so "Error" does not count. In a JSON object it
    // counts in a top-level key or text: "an error happened" as the message is an error, while the
    // same word inside a message object or list is not. Text that is no JSON is judged by the word
    // too.
    const Case cases[] = {
        {R"({"status":"success","message":{"full_name":"Terrorbyte","image":"https://x/error.png"}})", false},
        {R"({"status":"success","message":[{"name":"error"}]})", false},
        {R"({"status":"Error","message":"Error"})", false},
        {R"({"status":"error","message":"x"})", true},
        {R"({"status":"success","message":"an error happened"})", true},
        {R"({"errors":[]})", true},
        {R"(["error"])", true},
        {"Error page", false},
        {"<html>error</html>", true},
    };
    for (auto& c : cases) {
        std::string message;
        EXPECT_EQ(HTTPClientUtility::IsErrorAnswer(c.text, message), c.error) << c.text;
    }
}

TEST_F(Transport, DownloadsOnlyPicturesWithinBounds) {
    Platform::PngImage small;
    small.width = small.height = 2;
    // 2 * 2 pixels of 4 bytes each make 16 bytes.
    small.pixels.assign(16, 200);
    auto png = *small.Encode();
    std::string bytes(png.begin(), png.end());
    Platform::PngImage huge;
    // One pixel too wide but only one high, so the picture is valid and breaks nothing but the
    // limit on its side.
    huge.width = HTTPClientUtility::MaxPictureSide + 1;
    huge.height = 1;
    huge.pixels.assign(static_cast<std::size_t>(huge.width) * 4, 0);
    auto hugePng = *huge.Encode();
    // The handlers use the local byte buffers by reference, so these paths may be requested only
    // while this test body runs.
    server.On("/small.png", [&](const auto&, httplib::Response& r) { r.set_content(bytes, "image/png"); });
    server.On("/huge.png", [&](const auto&, httplib::Response& r) {
        r.set_content(std::string(hugePng.begin(), hugePng.end()), "image/png");
    });
    server.Status("/text.png", 200, "not a picture");
    server.Status("/gone.png", 404);
    // One redirect stays on the server and is followed to the picture; the other leaves HTTP for a
    // file and must give nothing.
    server.Redirect("/moved.png", "/small.png");
    server.Redirect("/sneaky.png", "file:///etc/hostname");

    struct Case {
        const char* path;
        bool picture;
    };
    for (Case c : {Case{"/small.png", true}, Case{"/moved.png", true}, Case{"/huge.png", false},
                   Case{"/text.png", false}, Case{"/gone.png", false}, Case{"/sneaky.png", false}}) {
        SCOPED_TRACE(c.path);
        PindlewoodTests::LogCapture log;
        HTTPClientUtility client;
        std::shared_ptr<Platform::PngImage> result;
        // The task has to finish for bad pictures too; a failed download shows as a null result,
        // not as a failed task.
        ASSERT_TRUE(RunTask(client.DownloadImage(server.Address() + c.path, result)));
        EXPECT_EQ(static_cast<bool>(result), c.picture);
        // EXPECT_EQ above does not stop the test, so the result is checked again before it is
        // dereferenced.
        if (c.picture && result) {
            EXPECT_EQ(*result, small);
        }
    }
}
