// The completion bonus of 20 leftover moves played out under the fast-forward simulation, headless,
// on the shipped content (the swap rule set, plain chip, area bomb, default generator, realistic
// physic and the shipped bombs bonus): a 9 x 9 board whose goal is reached at the first wait, then
// the bonus driven as the level's completion drives it while fast-forwarding, the field stepped by
// forced steps between the runs. The last lines printed are the forced steps and the wall time of
// the whole bonus beside the 0.3 s that one fast-forward window may take before a frame is shown.

#include "app/ApplicationTypes.h"
#include "bench/BenchFixture.h"
#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "level/BombsBonus.h"
#include "level/LevelMovements.h"
#include "level/MatchThreeGameplay.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/BonusFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;
using Platform::GridPoint;

constexpr int Side = 9;
constexpr int MovesLeft = 20;
constexpr double Gate = 0.3;

// Reached as soon as it is asked.
class ReachedGoal final : public LevelExtension, public ILevelGoal {
public:
    bool IsComplete() override { return true; }
    bool IsFailed() override { return false; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

struct Result {
    int forcedSteps = 0;
    int frames = 0;
    double seconds = 0;
    bool complete = false;
};

Result PlayBonus() {
    Result result;
    Platform::EngineTime::Current().Reset();
    auto space = std::make_shared<PuzzleSpace>();
    auto script = PindlewoodBench::FiveColourScript();
    script->ID = "Bench";
    space->Context()->SetArgument<LevelScriptBase>(script);
    auto moves = std::make_shared<LevelMovements>();
    moves->movesLeft = MovesLeft;
    space->Add(moves);
    auto field = Field::Create(PindlewoodBench::SquareLevel(Side, "MatchThreeGameplay", true, true), space);
    space->Add(field);
    field->BuildStage().RunToEnd();
    field->AddContent(std::make_shared<ReachedGoal>());
    auto frame = [&] { PindlewoodBench::StepFrame(*space); };
    field->Start();
    auto gameplay = field->gameplay;
    for (int i = 0; i < 10000 && !gameplay->IsLevelComplete(); ++i)
        frame();
    if (!gameplay->IsLevelComplete()) {
        space->Destroy();
        return result;
    }

    auto bonus = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::storage().GetDefaultItem<BombsBonus>());
    field->SetSimulation(std::make_shared<FastForwardSimulation>());
    field->AddContent(bonus);
    BonusTests::BonusRun run;
    const auto start = std::chrono::steady_clock::now();
    space->Scheduler().Start(BonusTests::DriveBonus(field, gameplay, bonus, run, true));
    while (!run.complete && result.frames < 10000) {
        frame();
        ++result.frames;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.forcedSteps = run.forcedSteps;
    result.complete = run.complete && moves->movesLeft == 0;
    space->Destroy();
    return result;
}

Result last;

void BonusOfTwentyMoves(benchmark::State& state) {
    for (auto _ : state) {
        last = PlayBonus();
        if (!last.complete) {
            state.SkipWithError("the bonus did not complete");
            break;
        }
    }
    state.counters["forcedSteps"] = last.forcedSteps;
    state.counters["frames"] = last.frames;
}

BENCHMARK(BonusOfTwentyMoves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    if (!LevelContent::GetItem<MatchThreeGameplay>("MatchThreeGameplay") || !LevelContent::storage().GetDefaultItem<BombsBonus>()) {
        std::fprintf(stderr, "the shipped content lacks what the bench builds with\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Result result = PlayBonus();
    std::printf("\nBonusOfTwentyMoves  %d forced steps and %d shown frames, %.4f s of wall time: %.2f%% of the %.1f s "
                "fast-forward gate\n",
                result.forcedSteps, result.frames, result.seconds, 100 * result.seconds / Gate, Gate);
    return result.complete ? 0 : 1;
}
