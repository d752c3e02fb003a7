/*
 * Tests a lock flag that is taken without waiting through TryLock, and a pair whose order does not
 * matter. The flag is tried from one thread, through a scope object and by eight competing
 * threads; the pair is tried directly and as a key in a hash set.
 */
#include "utility/CodeLocker.h"
#include "utility/Pair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using Kovrel::Utilities::CodeLocker;
using Kovrel::Utilities::Pair;

TEST(CodeLocker, TakesTheFlagOnlyWhenItIsFree) {
    CodeLocker locker;
    EXPECT_TRUE(locker.TryLock());
    EXPECT_FALSE(locker.TryLock());
    EXPECT_TRUE(locker.Locked());
    locker.Unlock();
    EXPECT_FALSE(locker.Locked());
    EXPECT_EQ(&locker.Lock(), &locker);
    EXPECT_TRUE(locker.Locked());
    locker.Dispose();
    {
        CodeLocker::Scope held(locker);
        EXPECT_FALSE(locker.TryLock());
    }
    EXPECT_FALSE(locker.Locked());
}

TEST(CodeLocker, OneThreadOfManyGetsTheFlag) {
    CodeLocker locker;
    std::atomic<int> winners{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // The threads wait here so that they try the flag close together. The winner does not
            // unlock, so exactly one success is expected in whatever order they run.
            while (!go)
                std::this_thread::yield();
            if (locker.TryLock()) ++winners;
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(winners, 1);
}

TEST(Pair, IsUnordered) {
    Pair<int> p(1, 2);
    Pair<int> q(2, 1);
    EXPECT_TRUE(p == q);
    EXPECT_EQ(p.GetHashCode(), q.GetHashCode());
    EXPECT_FALSE(p == Pair<int>(1, 3));
    EXPECT_EQ(p.GetAnother(1), 2);
    EXPECT_EQ(p.GetAnother(2), 1);
    // A value in neither place gives the first element, here 1.
    EXPECT_EQ(p.GetAnother(7), 1);
    EXPECT_TRUE(p.Contains(2));
    EXPECT_FALSE(p.Contains(3));
    std::unordered_set<Pair<std::string>> recipes{Pair<std::string>("line", "bomb")};
    EXPECT_EQ(recipes.count(Pair<std::string>("bomb", "line")), 1u);
}

} // namespace
