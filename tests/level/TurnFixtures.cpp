/*
 * Builds a playable board around a rule set whose matching passes do no matching and merely keep
 * the pool busy for a set number of frames. The constructor wires space, field, gameplay, slots
 * and chips together in that order; Start then runs the gameplay, and the frame methods move time
 * by a fixed step. Engine time and the type catalog are reached through global accessors, so
 * boards should live one after another: each resets the clock when made and when destroyed.
 */
#include "tests/level/TurnFixtures.h"

#include "board/Level.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/PageSwitcher.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

namespace TurnTests {

namespace {

// The coroutine owns the ticket across its yields and gives it back after the given number of
// frames; with 0 it does so on its first run.
Kovrel::Routine HoldTicket(KMatchThree::Core::MatchingPool::Ticket ticket, int frames) {
    for (int i = 0; i < frames; ++i)
        co_yield Kovrel::NextFrame{};
    ticket.Dispose();
}

} // namespace

void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    // The static flag makes later calls return at once, so each type is registered a single time
    // however many boards are built.
    prepared = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Turn", {"Pindlewood"});
    using namespace KMatchThree::Core;
    catalog.Register<StubGameplay, LevelGameplay>(module, "TurnTests.StubGameplay");
    catalog.Register<TurnChip, Chip, IColored, IShuffled, IDestroyable>(module, "TurnTests.TurnChip");
    catalog.Register<StubGoal, LevelExtension, ILevelGoal, IFailReason>(module, "TurnTests.StubGoal");
    catalog.Register<StubLimitation, LevelScriptExtension, ILevelLimitation>(module, "TurnTests.StubLimitation");
}

// Reads the entry for this pass and then counts the pass: with tickets {2, 0} the first call takes
// two, the second none, and the third is past the end and takes none. It returns without waiting
// for the release, so the tickets outlast the pass.
Kovrel::Routine StubGameplay::Matching() {
    const int count = passes < static_cast<int>(tickets.size()) ? tickets[static_cast<std::size_t>(passes)] : 0;
    ++passes;
    auto pool = KMatchThree::Core::MatchingPool::Get(*Context());
    // Use() is evaluated here, so the tickets are taken before the pass ends; only their release
    // is left to the scheduler.
    for (int i = 0; i < count; ++i)
        field()->Scheduler().Start(HoldTicket(pool->Use(), ticketFrames));
    co_return;
}

TurnBoard::TurnBoard(const std::vector<std::string>& rows, std::int64_t seed) {
    PrepareOnce();
    Platform::EngineTime::Current().Reset();
    space->Context()->SetArgument<LevelScriptEvents>(scriptEvents);
    score = std::make_shared<Score>(KMatchThree::Core::LevelStars());
    space->Add(score);

    height = static_cast<int>(rows.size());
    // The longest row sets the width. Cells missing from a shorter row get no slot, and Rows()
    // gives them back as spaces.
    for (auto& row : rows)
        width = std::max(width, static_cast<int>(row.size()));
    auto level = std::make_shared<KMatchThree::Core::Level>();
    level->randomSeed = seed;
    level->size = Platform::GridPoint(width, height);
    field = Field::Create(level, space);
    space->Add(field);
    // Attached before the gameplay starts, so the trace includes the first task.
    field->events->onStartTask += [this](const std::shared_ptr<KMatchThree::Core::LevelGameplayTask>& task) {
        trace.push_back(task->ToString());
    };

    gameplay = std::make_shared<StubGameplay>();
    field->AddContent(gameplay);
    field->gameplay = gameplay;
    // Adding the gameplay may already have given it slots. Otherwise one set is made and put into
    // the context, and in both cases field and gameplay end up sharing the same object.
    if (!gameplay->slots) {
        auto slots = std::make_shared<KMatchThree::Core::Slots>();
        field->AddContent(slots);
        field->GetContext()->SetArgument<KMatchThree::Core::Slots>(slots);
        gameplay->slots = slots;
    }
    field->slots = gameplay->slots;

    for (int row = 0; row < height; ++row)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            char cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            if (cell == ' ')
                continue;
            // Text runs from the top and y from the bottom: of three rows, the first gets y = 3 -
            // 1 - 0 = 2.
            Platform::GridPoint coordinate(x, height - 1 - row);
            auto slot = std::make_shared<KMatchThree::Core::Slot>(coordinate);
            gameplay->slots->all.Add(coordinate, slot);
            field->AddContent(slot);
            if (cell == '.')
                continue;
            auto chip = std::make_shared<TurnChip>();
            // Takes lower case letters without checking: 'c' becomes ID 2.
            chip->SetColorInfo(ItemColorInfo::ByID(cell - 'a'));
            field->AddContent(chip);
            slot->AddContent(chip);
        }
}

TurnBoard::~TurnBoard() {
    space->Destroy();
    Platform::EngineTime::Current().Reset();
}

std::shared_ptr<KMatchThree::Core::Slot> TurnBoard::At(int x, int y) const {
    return gameplay->slots->Get(Platform::GridPoint(x, y));
}

// Null for a missing slot, an empty one, or content that is not a TurnChip; Rows() therefore shows
// '.' for a slot with other content.
std::shared_ptr<TurnChip> TurnBoard::ChipAt(int x, int y) const {
    auto slot = At(x, y);
    return slot ? std::dynamic_pointer_cast<TurnChip>(slot->GetCurrentContent()) : nullptr;
}

std::vector<std::string> TurnBoard::Rows() const {
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            auto slot = At(x, y);
            auto chip = ChipAt(x, y);
            row += !slot ? ' ' : chip ? static_cast<char>('a' + chip->colorInfo().ID) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

void TurnBoard::Start() {
    // The level has run a while by then: the first fall may generate at once.
    Frames(2);
    gameplay->Start();
}

// The clock moves first so that code run by the step reads the new time, and clips move last so
// that they follow what the step did.
void TurnBoard::Frame() {
    Platform::EngineTime::Current().Advance(Dt);
    space->Step(Dt);
    Platform::ClipPlayer::AdvanceAll(Dt);
}

void TurnBoard::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

// Tests the condition before each frame and once after the last, so one that already holds costs
// no frame and a limit of 0 is a plain check.
bool TurnBoard::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

} // namespace TurnTests
