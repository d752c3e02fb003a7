/*
 * Builds the boards and scripts that the benchmark programs play on, steps them at a fixed frame
 * time, and runs Google Benchmark with a reporter that also remembers the times. The content a
 * board names is looked up by ID while the board is built, so the content storage must be loaded
 * before a level is made. After the run the remembered times go to the caller's function, which
 * prints them against its budgets.
 */
#include "bench/BenchFixture.h"

#include "board/ContentInfo.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "level/PuzzleSpace.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"

#include <cstdio>
#include <ctime>

namespace PindlewoodBench {

using namespace KMatchThree::Core;

namespace {

// Makes a new info object at each call, so painting one chip's info does not replace that of
// another slot.
std::shared_ptr<ContentInfo> Design(const std::string& id) {
    return std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>(id));
}

// Keeps each benchmark function's mean iteration time as the console table is printed.
class BudgetReporter final : public benchmark::ConsoleReporter {
public:
    // The base class prints the table first. Failed runs and aggregates such as a mean or median
    // are skipped. The accumulated time covers all iterations: 2 s over 100 iterations is kept as
    // 0.02 s. The key is the function's name without arguments, so a later run of the same
    // function overwrites the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    Seconds seconds;
};

} // namespace

std::shared_ptr<Level> SquareLevel(int side, const std::string& gameplay, bool chips, bool generators,
                                   const std::function<void(ContentInfo& chip, int x, int y)>& paint) {
    auto level = std::make_shared<Level>();
    level->size = Platform::GridPoint(side, side);
    level->gamePlay = gameplay;
    level->physic = "RealisticChipPhysic";
    level->randomSeed = 20240611;
    auto layer = std::make_shared<AllSlotsLayer>();
    layer->isDefault = true;
    level->layers.push_back(layer);
    // Slots are stored row by row from the bottom, so with a side of 9 the cell (2,1) is at index
    // 1 * 9 + 2 = 11.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            auto slot = std::make_shared<SlotInfo>(Platform::GridPoint(x, y));
            if (chips) {
                auto chip = Design("SimpleChip");
                if (paint)
                    paint(*chip, x, y);
                slot->AddContent(chip);
            }
            // Row 0 is the bottom, so the generators sit at y = 8 on a board of side 9. A top slot
            // can hold both a chip and a generator.
            if (generators && y == side - 1)
                slot->AddContent(Design("DefaultChipGenerator"));
            level->slots.push_back(slot);
        }
    return level;
}

std::shared_ptr<LevelScriptOrdered> FiveColourScript() {
    auto script = std::make_shared<LevelScriptOrdered>();
    auto settings = std::make_shared<FixedSizeColorSettings>();
    settings->count = 5;
    script->colorSettings = settings;
    return script;
}

void StepFrame(PuzzleSpace& space) {
    // Time moves first, so that whatever reads the engine time during the space's step sees the
    // new frame; clips advance last, by the same amount.
    Platform::EngineTime::Current().Advance(FrameTime);
    space.Step(FrameTime);
    Platform::ClipPlayer::AdvanceAll(FrameTime);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Only the difference of two readings on the same thread is useful. 2 s and 500000000 ns give
    // 2.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void LoadShippedContentWith(const std::string& extraItem) {
    Platform::CatalogText::ResetRoot();
    std::string text = Platform::CatalogText::Read("Data", "LevelContent.ks").value_or("");
    // The last brace closes the whole document, so the item goes in just before it: a text ending
    // in "X}" becomes "X,ITEM}". Anything behind that brace is dropped.
    const auto end = text.rfind('}');
    text = text.substr(0, end) + "," + extraItem + "}";
    LevelContent::storage().LoadText(text);
}

int RunBenchmarks(int argc, char** argv, const std::function<void(const Seconds&)>& printRatios) {
    // Removes the library's own flags from the arguments, so whatever remains afterwards is
    // unknown and ends the run with status 1 before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatios(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}

} // namespace PindlewoodBench
