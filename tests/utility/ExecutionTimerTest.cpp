/*
 * Checks how a timer turns elapsed time into text and where that text goes. Time comes from a
 * clock the test advances by hand, so the expected strings are exact and nothing sleeps. A report
 * is made when the timer is disposed or leaves scope, which is why each timer lives in an inner
 * block that closes before the assertions.
 */
#include "utility/ExecutionTimer.h"
#include "tests/platform/LogCapture.h"
#include "utility/IClock.h"
#include "utility/KDebug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kovrel::ManualClock;
using Kovrel::Utilities::ExecutionTimer;

TEST(ExecutionTimer, TimeUnitsPicksTheUnitByTheSize) {
    struct Case {
        double milliseconds;
        const char* text;
    };
    for (const Case& c :
         {Case{1500, "1.50s."}, Case{1000, "1.00s."}, Case{12, "12.00ms."}, Case{1, "1.00ms."},
          Case{0.5, "500.00mcs."}, Case{0.001, "1000.00ns."}, Case{0.000001, "1.00ns."},
          Case{0.0000001, "~0"}, Case{0, "0"}, Case{-1500, "-1.50s."}, Case{-0.5, "-500.00mcs."}})
        EXPECT_EQ(ExecutionTimer::TimeUnits(c.milliseconds), c.text) << c.milliseconds;
}

TEST(ExecutionTimer, ReportsEachCheckpointWithTheTimeSinceThePreviousOne) {
    ManualClock clock;
    std::vector<std::string> reports;
    {
        ExecutionTimer timer(
            "Loading", [&](const std::string& report) { reports.push_back(report); }, &clock);
        // The clock is advanced in seconds: 0.0015 becomes the 1.50ms of Checkpoint0. The final
        // 0.25 has no checkpoint of its own and shows only in the total, 1.5 + 500 + 250 =
        // 751.50ms.
        clock.Advance(0.0015);
        timer.Flash();
        clock.Advance(0.5);
        timer.Flash("Parse");
        clock.Advance(0.25);
        timer.Dispose();
        // Neither this second call nor the destructor may add another report.
        timer.Dispose();
    }
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Loading:\nTotal: 751.50ms.\nCheckpoint0: 1.50ms.\nParse: 500.00ms."}));
}

TEST(ExecutionTimer, WithoutAReceiverTheReportGoesToTheLogHubWhenTheTimerEnds) {
    using Kovrel::KDebug::MessageKind;
    PindlewoodTests::LogCapture logger;
    ManualClock clock;
    {
        ExecutionTimer timer("Execution", {}, &clock);
        clock.Advance(2.0);
    }
    EXPECT_EQ(logger.Texts(), (std::vector<std::string>{"Execution: 2.00s."}));
    EXPECT_EQ(logger.Kinds(), (std::vector<MessageKind>{MessageKind::Plain}));
}

} // namespace
