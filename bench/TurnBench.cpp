// One turn of the turn loop against the frame budget, headless, on a full 9 x 9 board of the
// shipped plain chip, default generators on the top row and the realistic physic: a stub rule set
// destroys a line of three chips in the pass after the move (their destroying sequences hold the
// pool's tickets), gravity refills the holes, the next pass finds nothing, the reactions and the
// end checks run, and the gameplay waits for the next move. Measured: the whole turn, its mean
// frame and its heaviest frame (the frames in the thread's processor time), at a fixed frame time.
// The last lines printed are the times as ratios of the 16.7 ms budget.

#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "level/LevelScriptPipeline.h"
#include "level/MatchThreeColorBake.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

#include "app/ApplicationTypes.h"
#include "bench/BenchFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;
using Platform::GridPoint;

using PindlewoodBench::FrameBudget;
using PindlewoodBench::ThreadSeconds;
constexpr int Side = 9;

// Bakes the swap way, offers a move always, and destroys the middle of the bottom row in the pass
// after each move.
class StubRules final : public LevelGameplay {
public:
    bool hitPending = false;

    std::unique_ptr<ColorBake> GetColorBake() const override { return std::make_unique<MatchThreeColorBake>(); }
    bool IsThereAnyPotentialTurns() override { return true; }
    Kovrel::Routine Matching() override {
        if (!hitPending)
            co_return;
        hitPending = false;
        ++matchDate;
        HitContext::Group group;
        for (int x = 3; x < 6; ++x)
            group.push_back(slots->Get(GridPoint(x, 0)));
        auto context = HitContext::Create(*Context(), group, HitReason::Matching);
        for (auto& slot : group)
            slot->HitAndScore(context);
    }
};

// A built level in its puzzle space, started and waiting for its first move.
struct Board {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;
    std::shared_ptr<StubRules> rules;

    Board() {
        Platform::EngineTime::Current().Reset();
        auto script = PindlewoodBench::FiveColourScript();
        script->ID = "Bench";
        space->Context()->SetArgument<LevelScriptBase>(script);
        space->Add(std::make_shared<LevelScriptPipeline>());
        field = Field::Create(PindlewoodBench::SquareLevel(Side, "StubRules", true, true), space);
        space->Add(field);
        field->BuildStage().RunToEnd();
        rules = std::dynamic_pointer_cast<StubRules>(field->gameplay);
        field->Start();
        for (int frame = 0; frame < 600 && rules && !rules->IsWaitingForPlayerTurn(); ++frame)
            Frame();
    }
    ~Board() { space->Destroy(); }

    // One frame as the game runs it: engine time, the space with its field, the clips.
    void Frame() { PindlewoodBench::StepFrame(*space); }
    void Move() {
        rules->hitPending = true;
        rules->OnNextTurn();
    }
};

struct TurnTimes {
    double total = 0;
    double heaviest = 0;
    int frames = 0;
};

// One turn, frame by frame until the gameplay waits again.
TurnTimes PlayTurn(Board& board) {
    TurnTimes times;
    board.Move();
    do {
        const double start = ThreadSeconds();
        board.Frame();
        const double seconds = ThreadSeconds() - start;
        times.total += seconds;
        times.heaviest = std::max(times.heaviest, seconds);
        ++times.frames;
    } while (!board.rules->IsWaitingForPlayerTurn() && times.frames < 1000);
    return times;
}

TurnTimes last;

void Turn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>();
        if (!board->rules || !board->rules->IsWaitingForPlayerTurn()) {
            state.SkipWithError("the level did not come to its first wait");
            break;
        }
        state.ResumeTiming();
        last = PlayTurn(*board);
        state.PauseTiming();
        if (last.frames >= 1000)
            state.SkipWithError("the turn did not come back to a wait");
        board.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = last.frames;
}

// The turn's heaviest frame and its mean frame, as manual times.
void TurnFrame(benchmark::State& state, bool heaviest) {
    for (auto _ : state) {
        Board board;
        auto times = PlayTurn(board);
        state.SetIterationTime(heaviest ? times.heaviest : times.total / times.frames);
    }
}

void TurnHeaviestFrame(benchmark::State& state) { TurnFrame(state, true); }
void TurnMeanFrame(benchmark::State& state) { TurnFrame(state, false); }

BENCHMARK(Turn)->Unit(benchmark::kMillisecond);
BENCHMARK(TurnHeaviestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TurnMeanFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const PindlewoodBench::Seconds& seconds) {
    for (auto& [name, time] : seconds)
        std::printf("%-20s %10.4f ms  = %6.2f %% of the 16.7 ms frame budget\n", name.c_str(), time * 1e3,
                    100.0 * time / FrameBudget);
    std::printf("(the whole turn takes %d frames of play)\n", last.frames);
}

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    catalog.Register<StubRules, LevelGameplay>(catalog.AddModule("Pindlewood.Bench.Turn", {"Pindlewood"}),
                                               "TurnBench.StubRules");
    // The shipped chip, generator, physic and palette, and the stub rule set without hints.
    PindlewoodBench::LoadShippedContentWith("{\"type\":\"TurnBench.StubRules\",\"ID\":\"StubRules\",\"hintDelay\":\"0\"}");
    if (!LevelContent::GetItem<LevelGameplay>("StubRules") || !LevelContent::GetItem<LevelContent>("SimpleChip")) {
        std::fprintf(stderr, "the shipped content lacks what the bench builds with\n");
        return 1;
    }
    return PindlewoodBench::RunBenchmarks(argc, argv, PrintRatios);
}
