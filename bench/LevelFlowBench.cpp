// A whole level headless against the frame budget: from TryToStart through the launch, the build,
// the play (one move reaches the goal), the completion bonus of the moves left, the field's slide
// out and the complete page with its stars, to the coins at the end; and the launch alone, from
// TryToStart to the build node's push of the started field. Each frame's work is timed in the
// thread's processor time at a fixed frame time; measured are the whole road, its mean frame and
// its heaviest frame. The last lines printed are the times as ratios of the 16.7 ms budget.

#include "board/Field.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "tests/level/LevelFlowFixtures.h"

#include "app/ApplicationTypes.h"
#include "bench/BenchFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace FlowTests;

using PindlewoodBench::FrameBudget;
using PindlewoodBench::ThreadSeconds;

struct RoadTimes {
    double total = 0;
    double heaviest = 0;
    int frames = 0;
    bool reached = false;
};

// TryToStart, then frames until `done`; the start counts as the first frame's work.
RoadTimes Road(const std::function<bool(FlowWorld&)>& done) {
    RoadTimes times;
    FlowWorld world;
    auto script = world.MakeScript();
    double start = ThreadSeconds();
    PuzzleSpace::TryToStart(script);
    double pending = ThreadSeconds() - start;
    while (!done(world) && times.frames < 5000) {
        start = ThreadSeconds();
        world.Frame();
        double seconds = ThreadSeconds() - start + pending;
        pending = 0;
        times.total += seconds;
        times.heaviest = std::max(times.heaviest, seconds);
        ++times.frames;
    }
    times.reached = done(world);
    return times;
}

bool Completed(FlowWorld& world) {
    return world.coins > 0;
}
bool Pushed(FlowWorld& world) {
    auto field = world.CurrentField();
    return field && world.Rules() && world.Rules()->IsPlaying();
}

std::map<std::string, RoadTimes> lastRoads;

void Measure(benchmark::State& state, const char* name, bool (*done)(FlowWorld&), int part) {
    for (auto _ : state) {
        auto times = Road(done);
        if (!times.reached) {
            state.SkipWithError("the level did not get there");
            break;
        }
        lastRoads[name] = times;
        state.SetIterationTime(part == 0   ? times.total
                               : part == 1 ? times.total / times.frames
                                           : times.heaviest);
    }
    state.counters["frames"] = lastRoads[name].frames;
}

void LevelToCompletePage(benchmark::State& state) {
    Measure(state, "level", Completed, 0);
}
void LevelMeanFrame(benchmark::State& state) {
    Measure(state, "level", Completed, 1);
}
void LevelHeaviestFrame(benchmark::State& state) {
    Measure(state, "level", Completed, 2);
}
void LaunchToBuildPush(benchmark::State& state) {
    Measure(state, "launch", Pushed, 0);
}
void LaunchHeaviestFrame(benchmark::State& state) {
    Measure(state, "launch", Pushed, 2);
}

BENCHMARK(LevelToCompletePage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelMeanFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LaunchToBuildPush)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LaunchHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const PindlewoodBench::Seconds& seconds) {
    for (auto& [name, time] : seconds)
        std::printf("%-22s %10.4f ms  = %8.2f %% of the 16.7 ms frame budget\n", name.c_str(), time * 1e3,
                    100.0 * time / FrameBudget);
    std::printf("(the level takes %d frames of play, the launch %d)\n", lastRoads["level"].frames,
                lastRoads["launch"].frames);
}

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    Platform::CatalogText::ResetRoot();
    return PindlewoodBench::RunBenchmarks(argc, argv, PrintRatios);
}
