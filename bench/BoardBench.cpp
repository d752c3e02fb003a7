// The board's own work against its time budgets, headless, on the shipped plain chip, default
// generator and realistic physic: an emptied 9 x 9 board with default generators on its top row
// refilled to stability at a fixed frame time (the whole refill, and one frame of falling and
// generation half-way through it, beside the 16.7 ms frame budget), and the whole build of a
// 12 x 12 level with every slot filled (beside the 25 ms slice the build may take per frame). The
// last lines printed are the times as ratios of their budgets.

#include "app/ApplicationTypes.h"
#include "bench/BenchFixture.h"
#include "board/Field.h"
#include "board/ContentInfo.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "level/GravityTask.h"
#include "level/MatchThreeColorBake.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;
using Platform::GridPoint;

using PindlewoodBench::FrameBudget;
using PindlewoodBench::FrameTime;
constexpr double BuildSlice = 0.025;

// A gameplay that bakes the swap way, as the shipped rule set will.
class BenchGameplay final : public LevelGameplay {
public:
    std::unique_ptr<ColorBake> GetColorBake() const override { return std::make_unique<MatchThreeColorBake>(); }
};

// A square level: generators on the top row and, when `filled`, a chip of a colour still to
// choose in every slot.
std::shared_ptr<Level> SquareLevel(int side, bool filled) {
    return PindlewoodBench::SquareLevel(side, "BenchGameplay", filled, true);
}

// A level in its puzzle space, built and playing.
struct Board {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;
    std::shared_ptr<GravityTask> task;
    Platform::RoutineHandle phase;

    explicit Board(std::shared_ptr<Level> level) {
        auto script = PindlewoodBench::FiveColourScript();
        script->ID = "Bench";
        space->Context()->SetArgument<LevelScriptBase>(script);
        field = Field::Create(std::move(level), space);
        space->Add(field);
        field->BuildStage().RunToEnd();
        field->gameplay->state = LevelGameplay::State::Playing;
        // The level has been on screen a while when its first fall starts.
        for (int frame = 0; frame < 10; ++frame)
            space->Step(FrameTime);
    }
    ~Board() { space->Destroy(); }

    void StartGravity() {
        task = std::make_shared<GravityTask>();
        task->SetGameplay(field->gameplay);
        task->SetField(field);
        task->OnCreate();
        field->events->onStartTask.Raise(task);
        phase = field->Scheduler().Start(task->Logic());
    }
    bool Falling() const { return field->Scheduler().IsRunning(phase); }
    void Frame() {
        Platform::EngineTime::Current().Advance(FrameTime);
        space->Step(FrameTime);
    }
    // Frames until the phase ends.
    int RunOut() {
        int frames = 0;
        while (Falling() && frames < 10000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

int refillFrames = 0;

void RefillToStability(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(SquareLevel(9, false));
        state.ResumeTiming();
        board->StartGravity();
        refillFrames = board->RunOut();
        state.PauseTiming();
        if (board->field->GetContext()->GetMembers<Chip>().size() != 81)
            state.SkipWithError("the board did not fill up");
        board.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = refillFrames;
}

// A frame of falling and generation half-way through the refill: the frames of a window around
// the middle, timed one by one, each iteration reporting their mean (the board is built up to the
// window outside the timing).
void RefillFrame(benchmark::State& state) {
    const int total = refillFrames > 0 ? refillFrames : 600;
    const int window = std::max(1, total / 5);
    const int start = total / 2 - window / 2;
    for (auto _ : state) {
        auto board = std::make_unique<Board>(SquareLevel(9, false));
        board->StartGravity();
        for (int frame = 0; frame < start; ++frame)
            board->Frame();
        const auto begin = std::chrono::steady_clock::now();
        for (int frame = 0; frame < window; ++frame)
            board->Frame();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(board->Falling());
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / window);
        board.reset();
    }
}

void Build12x12(benchmark::State& state) {
    auto stored = SquareLevel(12, true);
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_shared<Level>(*stored);
        auto space = std::make_shared<PuzzleSpace>();
        auto script = PindlewoodBench::FiveColourScript();
        space->Context()->SetArgument<LevelScriptBase>(script);
        state.ResumeTiming();
        auto field = Field::Create(level, space);
        space->Add(field);
        field->BuildStage().RunToEnd();
        state.PauseTiming();
        if (!field->slots || field->slots->all.Count() != 144)
            state.SkipWithError("the level was not built");
        space->Destroy();
        field.reset();
        space.reset();
        level.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(RefillToStability)->Unit(benchmark::kMillisecond);
BENCHMARK(RefillFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Build12x12)->Unit(benchmark::kMillisecond);

void PrintRatios(const PindlewoodBench::Seconds& seconds) {
    for (auto& [name, time] : seconds) {
        const bool build = name == "Build12x12";
        const double budget = build ? BuildSlice : FrameBudget;
        std::printf("%-20s %.4f ms, %.4f%% of the %.1f ms %s\n", name.c_str(), time * 1e3, 100 * time / budget,
                    budget * 1e3, build ? "build slice" : "frame budget");
    }
    if (auto found = seconds.find("RefillToStability"); found != seconds.end() && refillFrames > 0)
        std::printf("%-20s %.4f ms a frame over %d frames, %.4f%% of the frame budget\n", "RefillAverage",
                    found->second * 1e3 / refillFrames, refillFrames, 100 * found->second / refillFrames / FrameBudget);
}

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    catalog.Register<BenchGameplay, LevelGameplay>(catalog.AddModule("Pindlewood.Bench"), "Bench.BenchGameplay");
    // The shipped chip, generator, physic and palette, and the bench's gameplay.
    PindlewoodBench::LoadShippedContentWith("{\"type\":\"Bench.BenchGameplay\",\"ID\":\"BenchGameplay\"}");
    if (!LevelContent::GetItem<LevelGameplay>("BenchGameplay") || !LevelContent::GetItem<LevelContent>("SimpleChip")) {
        std::fprintf(stderr, "the shipped content lacks what the bench builds with\n");
        return 1;
    }
    return PindlewoodBench::RunBenchmarks(argc, argv, PrintRatios);
}
