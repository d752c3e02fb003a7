// The swap rule set's work against the frame budget, headless, on the shipped content (the swap
// rule set, plain chip, area bomb, default generator and realistic physic):
//   - the move search on a full 9 x 9 board: up to its first move (the wait's no-move check), and
//     the whole search of a board that has none (what every shuffle attempt pays at worst);
//   - one cascade turn: the first move swapped, then matching, gravity, refill and the cascades
//     until the board is stable and the next move is awaited, at a fixed frame time.
// The last lines printed are the times beside the 16.7 ms frame budget; the worst frame of the
// turn is given in wall time and in the thread's CPU time, since on a busy machine the wall time
// of a single frame mostly shows how long the scheduler kept the bench waiting.

#include "app/ApplicationTypes.h"
#include "bench/BenchFixture.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/LevelScriptOrdered.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "level/MatchThreeGameplay.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"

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

constexpr int Side = 9;
using PindlewoodBench::FrameBudget;
using PindlewoodBench::ThreadSeconds;

// A colour for every cell of the design, or none for one the bake chooses.
using Colouring = std::function<std::optional<int>(int x, int y)>;

std::shared_ptr<Level> SquareLevel(const Colouring& colouring, bool generators) {
    return PindlewoodBench::SquareLevel(Side, "MatchThreeGameplay", true, generators,
                                        [&colouring](ContentInfo& chip, int x, int y) {
                                            if (auto colour = colouring(x, y))
                                                chip.GetVariable<ColoredVariable>()->info = ItemColorInfo::ByID(*colour);
                                        });
}

// The bake's own colours, from the seed.
std::optional<int> Baked(int, int) { return std::nullopt; }
// Diagonal stripes of four colours: no swap makes a line or a square.
std::optional<int> Stripes(int x, int y) { return (x + y) % 4; }

struct Board {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;
    std::shared_ptr<MatchThreeGameplay> rules;
    int waits = 0;

    explicit Board(std::shared_ptr<Level> level) {
        Platform::EngineTime::Current().Reset();
        auto script = PindlewoodBench::FiveColourScript();
        script->ID = "Bench";
        space->Context()->SetArgument<LevelScriptBase>(script);
        field = Field::Create(std::move(level), space);
        space->Add(field);
        field->events->onStartWaitingNextMove += [this] { ++waits; };
        field->BuildStage().RunToEnd();
        rules = std::dynamic_pointer_cast<MatchThreeGameplay>(field->gameplay);
    }
    ~Board() { space->Destroy(); }

    void Frame() { PindlewoodBench::StepFrame(*space); }
    // Frames until a wait for the move after the `after`th has begun; false after 10000 frames.
    bool RunToWait(int after, int* frames = nullptr) {
        for (int frame = 0; frame < 10000; ++frame) {
            if (waits > after && rules->IsWaitingForPlayerTurn()) {
                if (frames)
                    *frames = frame;
                return true;
            }
            Frame();
        }
        return false;
    }
};

void FindMovesFirstMove(benchmark::State& state) {
    Board board(SquareLevel(Baked, false));
    board.rules->SetState(LevelGameplay::State::Playing, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.rules->IsThereAnyPotentialTurns());
    if (!board.rules->IsThereAnyPotentialTurns())
        state.SkipWithError("the baked board offers no move");
}

void FindMovesNoMove(benchmark::State& state) {
    Board board(SquareLevel(Stripes, false));
    for (auto _ : state)
        benchmark::DoNotOptimize(board.rules->IsThereAnyPotentialTurns());
    if (board.rules->IsThereAnyPotentialTurns() || board.rules->IsThereAnySolutions())
        state.SkipWithError("the striped board has a move");
}

int turnFrames = 0;
double worstFrame = 0;
// The same frames by the CPU time of this thread, which leaves out the time that other processes
// of a busy machine took while the frame ran.
double worstFrameCpu = 0;

void CascadeTurn(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(SquareLevel(Baked, true));
        board->field->Start();
        if (!board->RunToWait(0)) {
            state.SkipWithError("the level never waited for a move");
            break;
        }
        auto move = *board->rules->FindMoves().begin();
        const int waited = board->waits;
        state.ResumeTiming();
        board->rules->SwapByPlayer(board->field->slots->Get(move->A), board->field->slots->Get(move->B));
        int frames = 0;
        while (!(board->waits > waited && board->rules->IsWaitingForPlayerTurn()) && frames < 10000) {
            const auto start = Clock::now();
            const double startCpu = ThreadSeconds();
            board->Frame();
            worstFrameCpu = std::max(worstFrameCpu, ThreadSeconds() - startCpu);
            worstFrame = std::max(worstFrame, std::chrono::duration<double>(Clock::now() - start).count());
            ++frames;
        }
        state.PauseTiming();
        turnFrames = frames;
        if (board->rules->Turns() != 1)
            state.SkipWithError("the move was not made");
        board.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = turnFrames;
}

BENCHMARK(FindMovesFirstMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindMovesNoMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(CascadeTurn)->Unit(benchmark::kMillisecond);

void PrintRatios(const PindlewoodBench::Seconds& seconds) {
    for (auto& [name, time] : seconds)
        std::printf("%-20s %.4f ms, %.4f%% of the %.1f ms frame budget\n", name.c_str(), time * 1e3,
                    100 * time / FrameBudget, FrameBudget * 1e3);
    if (auto found = seconds.find("CascadeTurn"); found != seconds.end() && turnFrames > 0) {
        std::printf("%-20s %.4f ms a frame over %d frames, %.4f%% of the frame budget\n", "CascadeAverage",
                    found->second * 1e3 / turnFrames, turnFrames, 100 * found->second / turnFrames / FrameBudget);
        std::printf("%-20s %.4f ms, %.4f%% of the frame budget\n", "CascadeWorstFrame", worstFrame * 1e3,
                    100 * worstFrame / FrameBudget);
        std::printf("%-20s %.4f ms of the thread's CPU time, %.4f%% of the frame budget\n", "CascadeWorstFrameCpu",
                    worstFrameCpu * 1e3, 100 * worstFrameCpu / FrameBudget);
    }
}

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    if (!LevelContent::GetItem<MatchThreeGameplay>("MatchThreeGameplay") || !LevelContent::GetItem<LevelContent>("SimpleChip")) {
        std::fprintf(stderr, "the shipped content lacks what the bench builds with\n");
        return 1;
    }
    return PindlewoodBench::RunBenchmarks(argc, argv, PrintRatios);
}
