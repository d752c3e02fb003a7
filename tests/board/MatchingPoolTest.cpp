/*
 * Checks the MatchingPool, which is opened for a matching pass and hands out tickets, and the
 * Score, which adds up points and announces them together with the stars reached. A pool goes
 * through Open, Use and Dispose in that order, and calls that break it raise an
 * InvalidOperationError. Waits are advanced by hand with Step, which returns true while there is
 * still something to wait for, so the pool tests need no frames.
 */
#include "board/LevelEvents.h"
#include "board/MatchingPool.h"
#include "board/Score.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::MatchingPool;
using KMatchThree::Core::Score;
using KMatchThree::Core::LevelStars;

// Turns the raised error into its text so that messages can be compared directly. Only
// InvalidOperationError is caught; any other exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Kovrel::InvalidOperationError& error) {
        return error.what();
    }
    return "no error";
}

TEST(MatchingPool, MisuseRaisesTheFixedTexts) {
    auto pool = std::make_shared<MatchingPool>();
    EXPECT_EQ(ErrorOf([&] { pool->Use(); }),
              "The pool is not open. You can use the pool only during the MatchingTask");
    EXPECT_EQ(ErrorOf([&] { pool->Dispose(); }), "The pool is not open");
    // Open returns the pool itself, not a copy.
    EXPECT_EQ(&pool->Open(), pool.get());
    EXPECT_EQ(ErrorOf([&] { pool->Open(); }), "The pool is already open");
    pool->Dispose();
    EXPECT_FALSE(pool->IsOpen());
}

TEST(MatchingPool, DirtyIsReadInsideThePassAndTheCloseCleansIt) {
    auto pool = std::make_shared<MatchingPool>();
    pool->Open();
    EXPECT_FALSE(pool->IsDirty());
    // The ticket is taken and given back in one statement, so only the dirty mark can show that it
    // existed.
    pool->Use().Dispose();
    // The ticket is back, the pass stays dirty until it is closed.
    EXPECT_TRUE(pool->IsEmpty());
    EXPECT_TRUE(pool->IsDirty());
    pool->Dispose();
    EXPECT_FALSE(pool->IsDirty());
    pool->Open();
    EXPECT_FALSE(pool->IsDirty());
}

TEST(MatchingPool, ATicketThatOutlivesItsPassIsDroppedAndNeverReused) {
    auto pool = std::make_shared<MatchingPool>();
    pool->Open();
    auto late = pool->Use();
    // Closing with a ticket still out raises nothing: the ticket is dropped and reads as closed.
    pool->Dispose();
    EXPECT_TRUE(pool->IsEmpty());
    EXPECT_FALSE(late.IsOpen());

    pool->Open();
    auto next = pool->Use();
    late.Dispose();
    // The late return touches nothing of the new pass.
    EXPECT_TRUE(next.IsOpen());
    // If the late return counted against this pass, the number would fall to 0 and the wait below
    // would end while next is still out.
    EXPECT_EQ(pool->OpenTickets(), 1u);
    auto wait = pool->Wait();
    EXPECT_TRUE(wait.Step());
    next.Dispose();
    EXPECT_FALSE(wait.Step());
}

TEST(MatchingPool, WaitOpenCountsAsPendingWhileItWaits) {
    auto pool = std::make_shared<MatchingPool>();
    {
        auto waiting = pool->WaitOpen();
        // Creating the wait registers nothing; it counts as pending from its first Step.
        EXPECT_EQ(pool->PendingOpenWaiters(), 0);
        EXPECT_TRUE(waiting.Step());
        EXPECT_EQ(pool->PendingOpenWaiters(), 1);
        EXPECT_TRUE(waiting.Step());
        pool->Open();
        EXPECT_FALSE(waiting.Step());
        EXPECT_EQ(pool->PendingOpenWaiters(), 0);
        // Open already: no wait at all.
        EXPECT_FALSE(pool->WaitOpen().Step());
        pool->Dispose();
        // A waiter stopped half-way is no longer pending.
        auto stopped = pool->WaitOpen();
        // Left unfinished on purpose: the end of this scope destroys it, and that must take the
        // count back to 0.
        stopped.Step();
        EXPECT_EQ(pool->PendingOpenWaiters(), 1);
    }
    EXPECT_EQ(pool->PendingOpenWaiters(), 0);
}

TEST(Score, ItAnnouncesItsStartOnceAndCountsStars) {
    auto space = std::make_shared<Platform::PlaySpace>("Puzzle");
    auto events = std::make_shared<KMatchThree::LevelScriptEvents>();
    // The events must be in the context before the score joins the space, because joining already
    // announces 0 points.
    space->Context()->SetArgument(events);
    std::vector<int> added;
    int stars = 0;
    events->onAddScore += [&](int points) { added.push_back(points); };
    events->onReachedTheStar += [&] { ++stars; };

    auto score = std::make_shared<Score>(LevelStars());
    space->Add(score);
    EXPECT_EQ(added, std::vector<int>{0});
    EXPECT_EQ(space->Context()->GetMember<Score>(), score);

    score->AddScore(250);
    EXPECT_EQ(added, (std::vector<int>{0, 250}));
    // A single call may pass several thresholds: 250 is beyond 50, 100 and 200, so the star event
    // is raised three times.
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(score->StarCount(), 3);
    // Zero and negative points raise no event and leave the value alone, which is why the total
    // below is 250 + 10 = 260.
    score->AddScore(0);
    score->AddScore(-3);
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(stars, 3);
    // Each star is announced once: later points reach nothing new.
    score->AddScore(10);
    EXPECT_EQ(added, (std::vector<int>{0, 250, 10}));
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(score->Value(), 260);

    // This score never joins a space, so it has to count without any events to raise. Its 60
    // points lie between 50 and 100: star 1 is reached, and the numbers 0 and 4 are never reached.
    auto low = std::make_shared<Score>(LevelStars());
    low->AddScore(60);
    struct Case {
        int star;
        bool reached;
    };
    for (auto c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}})
        EXPECT_EQ(low->StarIsReached(c.star), c.reached) << c.star;
    EXPECT_EQ(low->StarCount(), 1);
    space->Destroy();
}

} // namespace
