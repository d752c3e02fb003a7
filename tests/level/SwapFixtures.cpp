/*
 * Builds a small running level from rows of letters and drives it frame by frame for the tests.
 * The constructor loads the catalogue, turns the letters into slot designs, creates the field and
 * builds its stage; after that a test injects touches at slot positions, steps frames until a
 * condition holds and reads the board back as letters. Engine time and content storage are reached
 * through static accessors and are reset or reloaded by the constructor and destructor, so two
 * levels must not live at the same time. Event handlers that capture the level record its tasks
 * and count its waits for a move.
 */
#include "tests/level/SwapFixtures.h"

#include "board/ContentInfo.h"
#include "board/ContentOverlay.h"
#include "board/ContentInfoVariable.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelScriptOrdered.h"
#include "board/MatchingPool.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TouchTracker.h"
#include "utility/TypeCatalog.h"

#include <algorithm>

namespace SwapTests {

using namespace KMatchThree::Core;
using Platform::GridPoint;

namespace {

// Items refer to one another by ID: the rules name their bombs and mixes, and the fixture asks for
// SimpleChip, Bomb, Straight and DefaultChipGenerator. An ID has to change in all these places
// together. Tests also count on the numbers, for example the rewards 10 and 50 in a bomb's total
// of 130. The text must end with the brace that closes the whole list, because LoadCatalogue
// inserts extra items in front of it.
const char* const Catalogue = R"( {
	{"type":"KMatchThree.Core.ItemColorPalette","ID":"DefaultPalette","storageElementFlags":"2",
	 "color":{"255.0.0.255","0.255.0.255","0.0.255.255","255.255.0.255","255.0.255.255","0.255.255.255"}},
	{"type":"KMatchThree.Core.MatchThreeGameplay","ID":"Rules","hintDelay":"5",
	 "combinations":{{"type":"KMatchThree.Core.MatchThreeGameplay+Combination","bomb":"Bomb","count":"4","ctype":"0"}},
	 "mixes":{{"type":"KMatchThree.Core.ChipMixRecipe","first":"Bomb","second":"Bomb","mix":"BombMix"},
	          {"type":"KMatchThree.Core.ChipMixRecipe","first":"Lined","second":"LinedV","mix":"LineMix"},
	          {"type":"KMatchThree.Core.ChipMixRecipe","first":"Jumping","second":"Jumping","mix":"JumpMix"},
	          {"type":"KMatchThree.Core.ChipMixRecipe","first":"Jumping","second":"Bomb","mix":"Mixable"},
	          {"type":"KMatchThree.Core.ChipMixRecipe","first":"ColorBomb","second":"Lined","mix":"Mixable"},
	          {"type":"KMatchThree.Core.ChipMixRecipe","first":"ColorBomb","second":"ColorBomb","mix":"Mixable"}}},
	{"type":"KMatchThree.Core.SimpleChip","ID":"SimpleChip","storageElementFlags":"2","body":"Chip","scoreReward":"10","destroyingDelay":"0.2"},
	{"type":"KMatchThree.Core.MatchChainGameplay","ID":"ChainRules","hintDelay":"0","line":"ChainLine",
	 "combinations":{{"type":"KMatchThree.Core.MatchChainGameplay+Combination","bomb":"Lined","count":"6","vertical":"1","horizontal":"3"},
	                 {"type":"KMatchThree.Core.MatchChainGameplay+Combination","bomb":"LinedV","count":"6","vertical":"3","horizontal":"1"},
	                 {"type":"KMatchThree.Core.MatchChainGameplay+Combination","bomb":"Bomb","count":"4"}},
	 "mixes":{{"type":"KMatchThree.Core.ChipMixRecipe","first":"Bomb","second":"Bomb","mix":"BombMix"}}},
	{"type":"KMatchThree.Core.MatchClickGameplay","ID":"TapRules","hintDelay":"0",
	 "combinations":{{"type":"KMatchThree.Core.MatchClickGameplay+Combination","bomb":"Lined","count":"5","vertCount":"0","horizCount":"3"},
	                 {"type":"KMatchThree.Core.MatchClickGameplay+Combination","bomb":"Bomb","count":"4","vertCount":"1","horizCount":"1"}},
	 "mixes":{{"type":"KMatchThree.Core.ChipMixRecipe","first":"Bomb","second":"Lined","mix":"BombMix"}}},
	{"type":"KMatchThree.Core.Bomb","ID":"Bomb","body":"Bomb","scoreReward":"50","destroyingDelay":"0.1","activationType":"3","overlay":"Overlay.Bomb",
	 "hit":{"type":"KMatchThree.Core.BombHit","distance":"1","distanceType":"1"}},
	{"type":"KMatchThree.Core.Bomb","ID":"LineBomb","scoreReward":"50","activationType":"2"},
	{"type":"KMatchThree.Core.Bomb","ID":"CrossBomb","scoreReward":"50","activationType":"2"},
	{"type":"KMatchThree.Core.Bomb","ID":"SquareBomb","scoreReward":"50","activationType":"2"},
	{"type":"KMatchThree.Core.ExplosionMix","ID":"BombMix","hit":{"type":"KMatchThree.Core.BombHit","distance":"2"}},
	{"type":"KMatchThree.Core.LinedBomb","ID":"Lined","scoreReward":"40","destroyingDelay":"0.1","activationType":"2",
	 "hit":{"type":"KMatchThree.Core.LinedBombHit","side":"3"}},
	{"type":"KMatchThree.Core.LinedBomb","ID":"LinedV","scoreReward":"40","destroyingDelay":"0.1","activationType":"2",
	 "hit":{"type":"KMatchThree.Core.LinedBombHit","side":"12"}},
	{"type":"KMatchThree.Core.LineExplosionMix","ID":"LineMix","hit":{"type":"KMatchThree.Core.LinedBombHit","side":"15"}},
	{"type":"KMatchThree.Core.JumpingBomb","ID":"Jumping","scoreReward":"30","destroyingDelay":"0.1","activationType":"2",
	 "jumpingEffectName":"BombsTests.Fly"},
	{"type":"KMatchThree.Core.JumpingMix","ID":"JumpMix","nodeEffectName":"BombsTests.Fly","count":"1"},
	{"type":"KMatchThree.Core.MixableChipMix","ID":"Mixable"},
	{"type":"KMatchThree.Core.NodeBomb","ID":"ColorBomb","scoreReward":"70","destroyingDelay":"0.1","activationType":"2",
	 "hit":{"type":"KMatchThree.Core.NodeBombHit","nodeEffect":"BombsTests.Node"}},
	{"type":"KMatchThree.Core.ColorNodeBomb","ID":"ColorNode","scoreReward":"70","destroyingDelay":"0.1","activationType":"2",
	 "hit":{"type":"KMatchThree.Core.NodeBombHit","nodeEffect":"BombsTests.Node"}},
	{"type":"KMatchThree.Core.BlockChip","ID":"Stone","scoreReward":"5","breakLines":"1"},
	{"type":"KMatchThree.Core.StraightChipPhysic","ID":"Straight"},
	{"type":"KMatchThree.Core.DefaultChipGenerator","ID":"DefaultChipGenerator"}
})";

// The colour is set on the design's variable and not on the catalogue item, which other designs
// use too. Content without a ColoredVariable ignores the colour.
std::shared_ptr<ContentInfo> Design(const std::string& id, const ItemColorInfo& colour) {
    auto design = std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>(id));
    if (auto variable = design->GetVariable<ColoredVariable>())
        variable->info = colour;
    return design;
}

// The order of the checks matters: content being destroyed reads as '-' whatever its colour, and a
// universal colour reads as '*' even on a bomb. Otherwise the letter is the base plus the colour
// ID, so a bomb with ID 4 is 'E' and a chip with ID 4 is 'e'. Colours that are neither known nor
// universal read as '?'.
char LetterOf(const std::shared_ptr<SlotContent>& content) {
    if (!content)
        return '.';
    if (content->destroying())
        return '-';
    const ItemColorInfo colour = content->colorInfo();
    if (colour.type == ItemColor::Universal)
        return '*';
    const char base = std::dynamic_pointer_cast<Bomb>(content) ? 'A' : 'a';
    return colour.type == ItemColor::Known ? static_cast<char>(base + colour.ID) : '?';
}

} // namespace

// Gives null when the content, its body or the overlay is absent, so a test can compare the result
// without checking each step.
std::shared_ptr<Platform::Sprite> OverlayOf(const std::shared_ptr<SlotContent>& content) {
    auto body = content ? content->BodyObject() : nullptr;
    auto overlay = body ? body->GetComponentInChildren<ContentOverlay>(true) : nullptr;
    return overlay ? overlay->sprite : nullptr;
}

void LoadCatalogue(const std::string& extraItems) {
    // The application's type catalogue outlives a single level, so the module and its type are
    // added on the first call and not again.
    static bool registered = false;
    if (!registered) {
        registered = true;
        auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
        auto& module = catalog.AddModule("Pindlewood.Tests.Swap", {"Pindlewood"});
        catalog.Register<ScoreGoal, LevelExtension, ILevelGoal>(module, "SwapTests.ScoreGoal");
    }
    if (extraItems.empty()) {
        LevelContent::storage().LoadText(Catalogue);
        return;
    }
    std::string text = Catalogue;
    // The last '}' closes the list, so the new text lands inside it as further entries. The
    // separating comma is added here; extraItems therefore starts with an entry and not with a
    // comma.
    text.insert(text.rfind('}'), ",\n" + extraItems + "\n");
    LevelContent::storage().LoadText(text);
}

SwapLevel::SwapLevel(const std::vector<std::string>& rows, SwapLevelOptions options) {
    // The catalogue comes first, since the designs and the generator below are looked up in it.
    LoadCatalogue(options.extraItems);
    Platform::EngineTime::Current().Reset();
    space->Context()->SetArgument<KMatchThree::LevelScriptEvents>(scriptEvents);
    score = std::make_shared<Score>(LevelStars(), scriptEvents);
    space->Add(score);

    height = static_cast<int>(rows.size());
    // Rows may differ in length. The longest one sets the width, and a shorter row has no slots
    // beyond its end.
    for (auto& row : rows)
        width = std::max(width, static_cast<int>(row.size()));
    auto level = std::make_shared<Level>();
    level->size = GridPoint(width, height);
    level->gamePlay = options.rules;
    level->physic = "Straight";
    level->randomSeed = options.seed;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            const char cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // A space leaves a hole in the board. A character that matches none of the cases
            // below, such as '.', still makes a slot, but an empty one.
            if (cell == ' ')
                continue;
            // The first text row is the top of the board while y grows upwards: with three rows,
            // row 0 becomes y = 2 and row 2 becomes y = 0.
            const GridPoint coordinate(x, height - 1 - row);
            auto slot = std::make_shared<SlotInfo>(coordinate);
            // The distance from 'a' or 'A' is the colour ID, so 'c' is a chip and 'C' a bomb, both
            // with ID 2.
            if (cell >= 'a' && cell <= 'f')
                slot->AddContent(Design("SimpleChip", ItemColorInfo::ByID(cell - 'a')));
            else if (cell >= 'A' && cell <= 'F')
                slot->AddContent(Design("Bomb", ItemColorInfo::ByID(cell - 'A')));
            else if (cell == '*')
                slot->AddContent(Design("SimpleChip", ItemColorInfo::Universal));
            else if (cell == '?')
                slot->AddContent(Design("SimpleChip", ItemColorInfo::Unknown));
            // Generators go into the slots of the top text row. A column with a hole there gets
            // none and is not refilled from its top.
            if (options.generators && row == 0)
                slot->AddContent(std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("DefaultChipGenerator")));
            level->slots.push_back(slot);
        }
    auto layer = std::make_shared<AllSlotsLayer>();
    layer->ID = "All";
    layer->isDefault = true;
    level->layers = {layer};

    auto script = std::make_shared<LevelScriptOrdered>();
    script->ID = "SwapFixture";
    auto colours = std::make_shared<FixedSizeColorSettings>();
    colours->count = 4;
    script->colorSettings = colours;
    // The script has to be in the context before the field is created from the same space.
    space->Context()->SetArgument<LevelScriptBase>(script);
    field = Field::Create(level, space);
    space->Add(field);
    // Both handlers are attached before the stage is built, so trace and waits miss nothing that
    // happens from then on. They capture this, so the level must stay at its address while the
    // field lives.
    field->events->onStartTask += [this](const std::shared_ptr<LevelGameplayTask>& task) {
        trace.push_back(task->ToString());
    };
    field->events->onStartWaitingNextMove += [this] { ++waits; };
    field->BuildStage().RunToEnd();
    // No screen areas to fit into: the board stands at the origin at its own size.
    field->ApplyTransform({Platform::Vector2(), 1});
    // This is null when the chosen rules are not a MatchThreeGameplay. Methods that go through
    // field->gameplay still work then, but PlayFirstMoves does not.
    gameplay = std::dynamic_pointer_cast<MatchThreeGameplay>(field->gameplay);
    if (options.fastForward)
        field->SetSimulation(std::make_shared<FastForwardSimulation>());
}

SwapLevel::~SwapLevel() {
    // The space goes first, while the clock and the catalogue its objects were made with are still
    // in place.
    space->Destroy();
    Platform::EngineTime::Current().Reset();
    LevelContent::storage().Reload();
}

std::shared_ptr<Slot> SwapLevel::At(int x, int y) const { return field->slots->Get(GridPoint(x, y)); }

std::shared_ptr<SlotContent> SwapLevel::ContentAt(int x, int y) const {
    auto slot = At(x, y);
    // A hole and an empty slot both give null here. Rows tells them apart by asking At first.
    return slot ? slot->GetCurrentContent() : nullptr;
}

std::vector<std::string> SwapLevel::Rows() const {
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += At(x, y) ? LetterOf(ContentAt(x, y)) : ' ';
        // Trailing holes are cut, so a row given as "ab" on a wider board reads back as "ab".
        // Holes at the start or in the middle stay as spaces.
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// Runs a single matching pass outside the normal turn. The pool has to be open while the pass
// works, and a frame follows each step that leaves the pass unfinished, so that time-based work
// such as a destroying delay can advance.
void SwapLevel::MatchOnce() {
    field->gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*field->GetContext());
    pool->Open();
    auto pass = field->gameplay->Matching();
    while (pass.Step())
        Frame();
    pool->Dispose();
}

void SwapLevel::Start() {
    Frames(2);
    field->Start();
}

// The clock moves first, so objects stepped in the space already read the new time. All three
// advance by the same Dt and would drift apart otherwise.
void SwapLevel::Frame() {
    Platform::EngineTime::Current().Advance(Dt);
    space->Step(Dt);
    Platform::ClipPlayer::AdvanceAll(Dt);
}

void SwapLevel::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

// The condition is tested before each frame and once more after the last: a limit of 200 means at
// most 200 frames and 201 tests. If it holds at the start, no frame runs. A condition that counts
// its own calls must allow for this.
bool SwapLevel::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

bool SwapLevel::RunUntilWaiting(int limit) {
    return RunUntil([this] { return field->gameplay->IsWaitingForPlayerTurn(); }, limit);
}

// Unlike RunUntilWaiting, this does not return for a wait already in progress. If waits is 3 on
// entry, the fourth wait has to begin first.
bool SwapLevel::RunUntilNextWait(int limit) {
    const int before = waits;
    return RunUntil([this, before] { return waits > before && field->gameplay->IsWaitingForPlayerTurn(); }, limit);
}

// Returns the number of moves made, which is below turns when the level completes, fails or does
// not settle within the frame limit.
int SwapLevel::PlayFirstMoves(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        const bool settled = RunUntil([this] {
            return gameplay->IsWaitingForPlayerTurn() || gameplay->IsLevelComplete() || gameplay->IsLevelFailed();
        });
        if (!settled || !gameplay->IsWaitingForPlayerTurn())
            return turn;
        auto move = *gameplay->FindMoves().begin();
        // B is taken to lie to the right of A or above it: from (1, 0) to (2, 0) the swipe goes
        // right, from (1, 0) to (1, 1) it goes up.
        Swipe(move->A.x, move->A.y, move->B.x > move->A.x ? Platform::SideFlags::Right : Platform::SideFlags::Top);
        // Without this wait the next round could still see the old waiting state and swipe before
        // the move was taken up.
        RunUntil([this] { return !gameplay->IsWaitingForPlayerTurn(); });
    }
    return turns;
}

// Slot positions are local to the field's root, while touches are injected in world space. The
// slot must not be null, so the touch helpers work on cells that have one.
Platform::Vector2 SwapLevel::WorldOf(const std::shared_ptr<Slot>& slot) const {
    const Platform::Vector2 local = slot->Position();
    return field->root->TransformPoint(Platform::Vector3(local.x, local.y, 0)).XY();
}

void SwapLevel::Tap(int x, int y) {
    const Platform::Vector2 at = WorldOf(At(x, y));
    auto& touches = space->Touches();
    // Press and release fall in separate frames, so the press is handled before the touch ends.
    touches.Inject({0, at, false, Platform::TouchPhase::Began});
    Frame();
    touches.Inject({0, at, false, Platform::TouchPhase::Ended});
    Frame();
}

// The finger jumps from cell to cell, one frame for each. With lift false the touch stays down,
// and the test can go on with Press or finish with Lift.
void SwapLevel::Drag(const std::vector<GridPoint>& cells, bool lift) {
    if (cells.empty())
        return;
    auto& touches = space->Touches();
    touches.Inject({0, WorldOf(At(cells.front().x, cells.front().y)), false, Platform::TouchPhase::Began});
    Frame();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        touches.Inject({0, WorldOf(At(cells[i].x, cells[i].y)), false, Platform::TouchPhase::Moved});
        Frame();
    }
    if (lift)
        Lift(WorldOf(At(cells.back().x, cells.back().y)));
}

void SwapLevel::Press(Platform::Vector2 world, Platform::TouchPhase phase) {
    space->Touches().Inject({0, world, false, phase});
    Frame();
}

void SwapLevel::Lift(Platform::Vector2 world) { Press(world, Platform::TouchPhase::Ended); }

Platform::Vector2 SwapLevel::WorldAt(int x, int y) const { return WorldOf(At(x, y)); }

void SwapLevel::Wall(GridPoint a, GridPoint b) {
    // The link is cut on both sides: for (1, 0) and (2, 0) the first slot loses its right
    // neighbour and the second its left. The cells are captured by value because the handler
    // outlives this call.
    auto cut = [this, a, b] {
        const Platform::SideFlags side = Platform::Sides::FromOffset(b - a);
        At(a.x, a.y)->Set(side, nullptr);
        At(b.x, b.y)->Set(Platform::Sides::Mirror(side), nullptr);
    };
    // The cut is made now and repeated after every baking, since a baking that links the
    // neighbours again would remove the wall.
    field->slots->onBaked += cut;
    cut();
}

void SwapLevel::Swipe(int x, int y, Platform::SideFlags side) {
    const Platform::Vector2 from = WorldOf(At(x, y));
    // A step is half of Slot::Offset. The finger is seen at half the distance, then at the full
    // distance, and is released there, so the drag covers one Slot::Offset in all.
    const Platform::Vector2 step = Platform::Sides::Direction(side) * (Slot::Offset * 0.5f);
    auto& touches = space->Touches();
    touches.Inject({0, from, false, Platform::TouchPhase::Began});
    Frame();
    touches.Inject({0, from + step, false, Platform::TouchPhase::Moved});
    Frame();
    touches.Inject({0, from + step * 2, false, Platform::TouchPhase::Moved});
    Frame();
    touches.Inject({0, from + step * 2, false, Platform::TouchPhase::Ended});
    Frame();
}

} // namespace SwapTests
