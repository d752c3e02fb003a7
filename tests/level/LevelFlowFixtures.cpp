/*
 * Builds the world in which tests play a level from launch to its final page. FlowWorld resets the
 * state shared by the process, makes the pages and the field's screen area, and installs services
 * for lives, scores and items that work on its own fields. MakeScript loads the storage for the
 * given options and joins a start node, a build node and, if asked, a completion node. Frame then
 * moves everything on by one frame in a fixed order and can make a move, which ScriptedRules
 * answers with hits from a fixed table.
 */
#include "tests/level/LevelFlowFixtures.h"

#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelColorSettings.h"
#include "board/MatchingPool.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "board/UIAreaRect.h"
#include "level/BoosterSetVariable.h"
#include "level/LevelBooster.h"
#include "level/LevelLives.h"
#include "level/LevelRunServices.h"
#include "level/MatchThreeColorBake.h"
#include "level/MatchingTask.h"
#include "level/OnLaunchNode.h"
#include "platform/ActionButton.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "platform/UIGraphic.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/ViewCamera.h"
#include "platform/VirtualScrollList.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/TypeCatalog.h"

#include <algorithm>

namespace FlowTests {

using namespace KMatchThree::Core;

namespace {

// The catalog outlives each FlowWorld, so the flag keeps a second one from registering the types
// again. The names must match the "type" entries in StorageText.
void RegisterOnce() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Flow", {"Pindlewood"});
    catalog.Register<ScriptedRules, LevelGameplay>(module, "FlowTests.ScriptedRules");
    catalog.Register<ScoreGoal, LevelExtension, ILevelGoal>(module, "FlowTests.ScoreGoal");
    catalog.Register<MoveLimit, LevelScriptExtension, ILevelLimitation>(module, "FlowTests.MoveLimit");
    catalog.Register<MovesBonus, LevelExtension, ICompleteBonus>(module, "FlowTests.MovesBonus");
}

// The goal and the move limit are set into the text as quoted numbers, so a goal of 60 reads
// "target":"60". The rest is the same for all scripts.
std::string StorageText(const ScriptOptions& options) {
    return R"( {
	{"type":"KMatchThree.Core.ItemColorPalette","ID":"DefaultPalette","storageElementFlags":"2",
	 "color":{"231.76.60.255","46.204.113.255","52.152.219.255","241.196.15.255"}},
	{"type":"KMatchThree.Core.SimpleChip","ID":"SimpleChip","storageElementFlags":"2","body":"Chip",
	 "scoreReward":"20","destroyingDelay":"0.2"},
	{"type":"KMatchThree.Core.DefaultChipGenerator","ID":"DefaultChipGenerator","body":"Generator"},
	{"type":"KMatchThree.Core.RealisticChipPhysic","ID":"RealisticChipPhysic","acceleration":"20","speedMax":"17",
	 "speedInitial":"4","bouncing":"1","impulsMin":"0.5","impulsMax":"6"},
	{"type":"FlowTests.ScriptedRules","ID":"Rules","hintDelay":"0"},
	{"type":"FlowTests.ScoreGoal","ID":"Goal","target":")" +
           std::to_string(options.goal) + R"("},
	{"type":"FlowTests.MoveLimit","ID":"Moves","moves":")" +
           std::to_string(options.moves) + R"("},
	{"type":"FlowTests.MovesBonus","ID":"MovesBonus","storageElementFlags":"2"},
	{"type":"KMatchThree.Core.Bomb","ID":"Bomb","scoreReward":"60"},
	{"type":"KMatchThree.Core.BombsBooster","ID":"Bombs","buttonName":"FlowTests.BoosterButton","bombs":{"Bomb","Bomb"}},
	{"type":"KMatchThree.Core.BombsBooster","ID":"MoreBombs","bombs":{"Bomb","Bomb","Bomb"}},
	{"type":"KMatchThree.Core.LevelBoosterSet","ID":"LevelBoosters"}
})";
}

// The contents are looked up by ID, so the storage must be loaded before this runs, and the goal's
// target is the one from the latest load.
std::shared_ptr<Level> FixtureLevel() {
    auto level = std::make_shared<Level>();
    level->size = Platform::GridPoint(5, 5);
    level->gamePlay = "Rules";
    level->physic = "RealisticChipPhysic";
    // A fixed seed, so that the same test starts from the same board in each run.
    level->randomSeed = 4242;
    auto layer = std::make_shared<AllSlotsLayer>();
    layer->isDefault = true;
    level->layers.push_back(layer);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            auto slot = std::make_shared<SlotInfo>(Platform::GridPoint(x, y));
            slot->AddContent(
                std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("SimpleChip")));
            // Row 4 is the top of the board, and each column gets its generator there.
            if (y == 4)
                slot->AddContent(std::make_shared<ContentInfo>(
                    LevelContent::GetItem<LevelContent>("DefaultChipGenerator")));
            level->slots.push_back(slot);
        }
    level->extensions.push_back(std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("Goal")));
    // Two layers for the script: the right-hand column and the 3 x 3 centre.
    auto edge = std::make_shared<SlotLayer>();
    edge->ID = "Edge";
    auto centre = std::make_shared<SlotLayer>();
    centre->ID = "Centre";
    std::vector<std::shared_ptr<SlotInfo>> edgeSlots, centreSlots;
    // Sorts the finished slots into five for the edge (x = 4) and nine for the centre (x and y
    // from 1 to 3). No slot falls into both. This has to follow the loop that fills the level.
    for (auto& slot : level->slots) {
        auto point = slot->coordinate;
        if (point.x == 4)
            edgeSlots.push_back(slot);
        if (point.x >= 1 && point.x <= 3 && point.y >= 1 && point.y <= 3)
            centreSlots.push_back(slot);
    }
    edge->SetSelection(edgeSlots);
    centre->SetSelection(centreSlots);
    level->layers.push_back(edge);
    level->layers.push_back(centre);
    return level;
}

} // namespace

namespace {

// A bomb going off: the matching pass waits for its ticket.
Kovrel::Routine Explosion(MatchingPool::Ticket ticket, int frames) {
    // Holds the ticket for the given number of frames and then gives it back. With 0 frames it
    // goes back at the routine's first step.
    for (int i = 0; i < frames; ++i)
        co_yield Kovrel::NextFrame{};
    ticket.Dispose();
}

} // namespace

const std::vector<std::vector<Platform::GridPoint>>& ScriptedRules::Hits() {
    // Built once and handed out by reference, so callers may keep the reference or loop over it.
    static const std::vector<std::vector<Platform::GridPoint>> hits = {{{0, 0}, {1, 0}, {2, 0}},
                                                                       {{2, 1}, {2, 2}, {2, 3}},
                                                                       {{0, 4}, {1, 4}, {2, 4}, {3, 4}},
                                                                       {{4, 0}, {4, 1}, {4, 2}}};
    return hits;
}

Kovrel::Routine ScriptedRules::Matching() {
    // Comes before the check for a hit, so an explosion can start in a pass that no move has
    // armed. The flag is lowered first, which gives one explosion for each request.
    if (explosionPending) {
        explosionPending = false;
        // The ticket is taken here, before the routine's first step, so the pool already counts as
        // in use when this pass ends.
        field()->Scheduler().Start(
            Explosion(MatchingPool::Get(*Context())->Use(), MovesBonus::ExplosionFrames));
    }
    // Passes that no move has armed destroy nothing, so a turn's later passes let the board come
    // to rest.
    if (!hitPending)
        co_return;
    hitPending = false;
    ++matchDate;
    HitContext::Group group;
    // The entry is picked once, before the loop starts, so nextHit grows by one per pass. It wraps
    // round: with four entries the fifth hit takes 4 % 4 = 0, the first again.
    for (auto point : Hits()[nextHit++ % Hits().size()])
        if (auto slot = slots->Get(point))
            group.push_back(slot);
    auto context = HitContext::Create(*Context(), group, HitReason::Matching);
    for (auto& slot : group)
        slot->HitAndScore(context);
}

bool ScoreGoal::IsComplete() {
    auto rules = gameplay();
    // A target of 0 or less is never reached, which gives a level that this goal does not end.
    return target > 0 && rules && rules->score && rules->score->Value() >= target;
}

// The base part goes first, and Deserialize reads in the same order and under the same key.
void ScoreGoal::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelExtension::Serialize(writer);
    writer.Write("target", target);
}

void ScoreGoal::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelExtension::Deserialize(reader);
    reader.Read("target", target);
}

void MoveLimit::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelScriptExtension::Serialize(writer);
    writer.Write("moves", moves);
}

// Fills in the number that StorageText wrote for the "Moves" item.
void MoveLimit::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelScriptExtension::Deserialize(reader);
    reader.Read("moves", moves);
}

bool MovesBonus::IsComplete() {
    auto space = Space();
    auto limit = space ? space->Context()->GetMember<MoveLimit>() : nullptr;
    // With no limit to use up, the bonus counts as complete at once, so it cannot run for ever.
    return !limit || limit->moves <= 0;
}

Kovrel::Routine MovesBonus::Logic() {
    // Counted before the checks, so a run that finds no limit or no rules is counted too.
    ++runs;
    auto space = Space();
    auto limit = space ? space->Context()->GetMember<MoveLimit>() : nullptr;
    auto rules = gameplay();
    if (!limit || !rules)
        co_return;
    // One run reports one bonus to the limit and adds 10 points, then hands over to a matching
    // task, so the board is worked through before the next step.
    limit->OnBonusCreated();
    if (rules->score)
        rules->score->AddScore(10);
    rules->NextTask<MatchingTask>();
}

void TestStar::Award() {
    earned = true;
    // The time comes from the monotonic clock, which FlowWorld replaces with its own, so awards
    // can be compared in steps of whole frames. A star without a list just notes that it was
    // earned.
    if (awards)
        awards->push_back(Kovrel::MonotonicClock().Now());
}

FlowWorld::FlowWorld() {
    // The types must be known before the storage text that names them is loaded.
    RegisterOnce();
    // Spaces, schedulers, clock and pages are shared by the process, so what an earlier test left
    // there is cleared before anything is built.
    Platform::Spaces::Reset();
    Platform::GlobalScheduler::Reset();
    Platform::EngineTime::Current().Reset();
    Platform::PageSwitcher::Current().HideAll();
    // From here the monotonic clock reads wall, which Frame moves on, so waits measured by it take
    // the same number of frames on any machine.
    clockOverride = std::make_unique<Kovrel::MonotonicClockOverride>(wall);
    LevelContent::storage().LoadText(StorageText({}));
    // A static counter, so it would otherwise carry on from the previous world.
    MovesBonus::runs = 0;

    ui = Platform::SceneObject::Create("UI");
    for (const char* id : {"Loading", "Field", "Map", "LevelComplete", "LevelFailed", "Boosters"}) {
        auto object = Platform::SceneObject::Create(id, ui);
        auto page = std::make_shared<Platform::Page>();
        page->SetID(id);
        object->AddComponent(page);
    }
    // The level booster page's list and its continue button.
    if (auto boosters = Platform::PageSwitcher::Current().GetPage("Boosters")) {
        auto list = Platform::SceneObject::Create("List", boosters->Owner());
        // LevelBooster's own tags are used, so that its code finds the list and the button on this
        // page.
        list->SetTag(LevelBooster::ListTag);
        list->AddComponent<Platform::VirtualScrollList>();
        auto next = Platform::SceneObject::Create("Continue", boosters->Owner());
        next->SetTag(LevelBooster::ContinueTag);
        next->AddComponent<Platform::ActionButton>();
    }

    // The screen area the field fits into, so that it slides in and out.
    auto canvas = Platform::SceneObject::Create("Canvas", ui);
    canvas->AddComponent<Platform::UIRoot>()->FitToCamera(Platform::ViewCamera());
    auto areaObject = Platform::SceneObject::Create("FieldRect", canvas);
    // The area measures 900 by 1500 in the canvas.
    areaObject->AddComponent<Platform::UIRect>()->SetSize({900, 1500});
    areaObject->AddComponent<Platform::UIGraphic>();
    auto area = std::make_shared<UIAreaRect>();
    area->SetID("FieldRect");
    area->camSizeRange = {0.1f, 100.0f};
    areaObject->AddComponent(area);

    // The services read the world's fields at each call, so a test can change lives or the lock in
    // the middle of a run. They hold a pointer to this world and must not outlive it.
    LevelLives::Services services;
    services.isActive = [this] { return livesActive; };
    services.hasLife = [this] { return lives > 0; };
    services.isLocked = [this] { return locked; };
    services.lockLife = [this] {
        locked = true;
        ++locks;
    };
    services.unlockLife = [this] {
        locked = false;
        ++unlocks;
    };
    services.burnLife = [this] {
        // Only a locked life burns. With 3 lives and the lock set the first call leaves 2 and
        // opens the lock, and a second call changes nothing.
        if (!locked)
            return;
        locked = false;
        --lives;
        ++burns;
    };
    services.noLifePopup = [this] {
        ++noLifePopups;
        return std::shared_ptr<Platform::ComposedPopup>();
    };
    // No popup host here: the player answers at once.
    services.loseLifePopup = [this](LevelLives::Action accept) {
        // Counted whether or not the player accepts. Accepting runs the action inside this call,
        // before the level gets its answer.
        ++loseLifeWarnings;
        if (acceptLoseLife && accept)
            accept();
        return std::shared_ptr<Platform::ComposedPopup>();
    };
    LevelLives::Install(std::move(services));

    // Cleared first, then filled in place through the reference, so no handler of an earlier test
    // stays behind.
    LevelRunServices::Reset();
    auto& run = LevelRunServices::Installed();
    run.isSilentMode = [this] { return silent; };
    run.getBestScore = [this](const std::string& world, const std::string& id) {
        // World and level form the key, such as "Flow/Flow_1". A level without an entry has a best
        // score of 0.
        auto found = bestScores.find(world + "/" + id);
        return found == bestScores.end() ? 0 : found->second;
    };
    run.setBestScore = [this](const std::string& world, const std::string& id, int score) {
        // Stores the score as given, even a lower one; whether it is a new best is for the caller
        // to decide.
        bestScores[world + "/" + id] = score;
    };
    run.setDirty = [this] { ++dirtyMarks; };
    run.earnItems = [this](const std::string& item, int count) {
        // Coins are the one thing counted here; other items and counts of 0 or less are dropped.
        if (item == "Coin" && count > 0)
            coins += count;
    };
    run.getItemCount = [this](const std::string& item) { return items[item]; };
    // Stops at 0: spending 5 of 2 leaves 0, not -3.
    run.spendItems = [this](const std::string& item, int count) { items[item] = std::max(0, items[item] - count); };
}

FlowWorld::~FlowWorld() {
    // The spaces go first, while the services, the pages and the storage they may still use are in
    // place.
    Platform::Spaces::Reset();
    Platform::GlobalScheduler::Reset();
    Platform::PageSwitcher::Current().HideAll();
    ui->Destroy();
    // The installed services point to this world, so they are removed before it is gone.
    LevelLives::Uninstall();
    LevelRunServices::Reset();
    LevelContent::storage().Reload();
    // Last, so that everything torn down above still reads the test's clock.
    clockOverride.reset();
}

std::shared_ptr<LevelScriptOrdered> FlowWorld::MakeScript(const ScriptOptions& options) {
    // Replaces the storage loaded by the constructor, so the items looked up below carry these
    // options. It must come before the first GetItem.
    LevelContent::storage().LoadText(StorageText(options));
    auto script = std::make_shared<LevelScriptOrdered>();
    script->ID = "Flow_1";
    script->worldName = "Flow";
    script->order = 1;
    auto settings = std::make_shared<FixedSizeColorSettings>();
    settings->count = 4;
    script->colorSettings = settings;
    script->extensions.push_back(std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("Moves")));
    // Without chosen boosters the script gets no booster set at all, rather than an empty one.
    if (!options.levelBoosters.empty()) {
        auto set = std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("LevelBoosters"));
        *set->GetVariable<BoosterSetVariable>()->IDs = options.levelBoosters;
        script->extensions.push_back(set);
    }

    auto start = script->CreateNode<LevelStartNode>();
    auto build = script->CreateNode<BuildLevelNode>();
    build->level = FixtureLevel();
    // Launching triggers the build, and the build's output triggers the completion node if there
    // is one.
    script->Connect(*start->GetPort(OnLaunchNode::OutputPort), *build->GetPort(ActionNode::TriggerPort));
    // Left out, the build node's output leads nowhere and the script does nothing once the level
    // is built.
    if (options.completion) {
        auto complete = script->CreateNode<LevelCompleteNode>();
        complete->bonusID = options.bonus;
        complete->completeType = options.completeType;
        script->Connect(*build->GetPort(ActionNode::OutputPort),
                        *complete->GetPort(LevelFinalNode::TriggerPort));
    }
    // Kept in the world because the rules do not exist yet. Frame passes it on once they do.
    movesLeft = options.movesLeft;
    return script;
}

// The first build node in the script, or null if it has none.
std::shared_ptr<BuildLevelNode> FlowWorld::BuildNode(const LevelScriptBase& script) {
    for (auto& node : script.Nodes())
        if (auto build = std::dynamic_pointer_cast<BuildLevelNode>(node))
            return build;
    return nullptr;
}

std::shared_ptr<Field> FlowWorld::CurrentField() const {
    // Goes from the current space to its script, on to the build node and then to the field. Any
    // missing link gives null, as before the launch, so callers have to check.
    auto space = PuzzleSpace::Current();
    auto script = space ? space->Context()->GetArgument<LevelScriptBase>() : nullptr;
    auto build = script ? BuildNode(*script) : nullptr;
    return build ? build->field() : nullptr;
}

std::shared_ptr<ScriptedRules> FlowWorld::Rules() const {
    auto field = CurrentField();
    return field ? std::dynamic_pointer_cast<ScriptedRules>(field->gameplay) : nullptr;
}

std::string FlowWorld::CurrentPage() const {
    auto page = Platform::PageSwitcher::Current().CurrentPage();
    // An empty name stands for no page, so the page trace records that state too.
    return page ? page->ID() : "";
}

void FlowWorld::AddStars(const std::vector<int>& numbers) {
    for (int number : numbers) {
        auto object = Platform::SceneObject::Create("Star", ui);
        auto star = std::make_shared<TestStar>();
        star->number = number;
        // All the stars share one list, so it shows the order and the times of their awards. They
        // hang under the ui object, which the destructor destroys.
        star->awards = &starAwards;
        object->AddComponent(star);
    }
}

void FlowWorld::Frame(bool play) {
    auto rules = Rules();
    // Copied in each frame, since a newly built level brings new rules and a test may change the
    // flag at any time.
    if (rules)
        rules->movesLeft = movesLeft;
    // No move once the level is complete, or play would go on into the bonus and the final steps.
    if (play && rules && rules->IsWaitingForPlayerTurn() && !rules->IsLevelComplete()) {
        rules->hitPending = true;
        rules->OnNextTurn();
    }
    ++frame;
    // Both clocks move before anything runs, so all the steps of this frame see the same new time.
    wall.Advance(FrameTime);
    Platform::EngineTime::Current().Advance(FrameTime);
    Platform::GlobalScheduler::Update().Step();
    // Noted here and again at the end of the frame, so a page that the global scheduler shows and
    // the spaces replace in the same frame still gets its entry.
    NotePage();
    Platform::Spaces::StepAll(FrameTime);
    Platform::ClipPlayer::AdvanceAll(FrameTime);
    bool animating = Platform::PageSwitcher::Current().IsAnimating();
    // Counts the change from still to moving, so an animation that lasts ten frames is counted
    // once.
    if (animating && !wasAnimating)
        ++animationStarts;
    wasAnimating = animating;
    NotePage();
}

void FlowWorld::NotePage() {
    auto page = CurrentPage();
    // One entry per change, such as "Map@12". A page that stays adds nothing.
    if (page != lastPage) {
        pageTrace.push_back(page + "@" + std::to_string(frame));
        lastPage = page;
    }
}

bool FlowWorld::RunUntil(const std::function<bool()>& condition, int limit, bool play) {
    for (int i = 0; i < limit; ++i) {
        // Tested before each frame, so a condition that already holds costs no frame. The test
        // after the loop covers the last one, and a limit of 0 just tests.
        if (condition())
            return true;
        Frame(play);
    }
    return condition();
}

} // namespace FlowTests
