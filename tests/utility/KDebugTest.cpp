/*
 * Checks the Log hub through a recording sink: messages logged while no sink is attached are held,
 * and the next message logged after a sink arrives delivers them first. Recorder writes each
 * delivery into the fixture's calls vector, so the tests can compare content and order across
 * sinks. Log keeps its sinks and held messages in static state, so LogHub empties both around each
 * test.
 */
#include "utility/KDebug.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Kovrel::KDebug;

class Recorder final : public ILogger {
public:
    Recorder(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}
    void OnLogMessage(const IMessage& message) override {
        calls.push_back(name + ":" + message.head().value_or("<null>"));
        // The message is recorded before the throw, so a failed delivery still shows in calls. The
        // flag clears itself, so the next delivery succeeds.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("sink failed");
        }
    }
    bool failNext = false;

private:
    std::string name;
    std::vector<std::string>& calls;
};

class LogHub : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearLoggers();
        Log::ClearHeld();
    }
    void TearDown() override {
        Log::ClearLoggers();
        Log::ClearHeld();
    }
    std::vector<std::string> calls;
};

TEST_F(LogHub, HoldsMessagesUntilASinkArrivesThenDeliversInOrder) {
    Log::Plain("one");
    Log::Error("two");
    Log::Exception(std::make_exception_ptr(std::runtime_error("three")));
    ASSERT_EQ(Log::HeldMessages().size(), 3u);
    EXPECT_EQ(Log::HeldMessages()[2]->Kind(), MessageKind::Exception);

    auto first = std::make_shared<Recorder>("1", calls);
    auto second = std::make_shared<Recorder>("2", calls);
    // Adding a sink delivers nothing yet. Logging "new" hands the backlog to both sinks, the first
    // in full before the second.
    Log::AddLogger(first);
    Log::AddLogger(second);
    Log::Plain("new");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:one", "1:two", "1:three", "2:one", "2:two", "2:three", "1:new",
                                               "2:new"}));
    EXPECT_TRUE(Log::HeldMessages().empty());
}

TEST_F(LogHub, NullErrorTextAndLiveExceptionText) {
    Log::Error(std::nullopt);
    EXPECT_EQ(Log::HeldMessages()[0]->head(), std::nullopt);
    ExceptionMessage message(std::make_exception_ptr(std::logic_error("why")));
    EXPECT_EQ(message.head(), "why");
}

TEST_F(LogHub, FailingSinkKeepsTheBacklogAndTheNewMessage) {
    Log::Plain("held");
    auto sink = std::make_shared<Recorder>("s", calls);
    sink->failNext = true;
    Log::AddLogger(sink);
    EXPECT_THROW(Log::Plain("new"), std::runtime_error);
    EXPECT_EQ(Log::HeldMessages().size(), 2u);
    // Delivery starts again from the front of the backlog, so "held" is recorded twice.
    Log::Plain("later");
    EXPECT_EQ(calls, (std::vector<std::string>{"s:held", "s:held", "s:new", "s:later"}));
}

TEST_F(LogHub, HeldListIsBoundedOldestFirst) {
    // The five surplus messages push out "0" to "4", which leaves "5" in front.
    for (std::size_t i = 0; i < Log::HeldLimit + 5; ++i)
        Log::Plain(std::to_string(i));
    auto held = Log::HeldMessages();
    ASSERT_EQ(held.size(), Log::HeldLimit);
    EXPECT_EQ(held.front()->head(), "5");
}

} // namespace
