#include "app/LevelView.h"

#include "board/ContentOverlay.h"
#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptBase.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "level/BuildLevelNode.h"
#include "level/LevelScriptPipeline.h"
#include "level/PuzzleSpace.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/FrameLoop.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "platform/TouchTracker.h"
#include "platform/UIInput.h"
#include "platform/UILayout.h"
#include "platform/UIRoot.h"
#include "platform/physics/Physics2D.h"
#include "presentation/SlotRendererLegacy.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/IClock.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace Pindlewood {

using KMatchThree::Core::LevelScriptBase;

namespace {

const char* const PageTemplate = "LevelPage";

// A scripted swipe: its finger goes down, moves a third of a cell in each of the next frames and
// is lifted one frame after it has gone a whole cell; then the swap's 0.2 s and a swing back's
// 0.2 s are let pass before the next one waits for the level.
constexpr int SwipeMoves = 3;
constexpr int SwipeRestFrames = 30;
// A scripted drag takes this many frames from one cell to the next.
constexpr int DragMoves = 4;

// Keeps the error messages logged while it lives, to tell the player why a level did not build.
class ErrorWatch {
public:
    ErrorWatch() : memory(std::make_shared<Kovrel::KDebug::MemoryLogger>()) {
        Kovrel::KDebug::Log::AddLogger(memory);
    }
    ~ErrorWatch() { Kovrel::KDebug::Log::RemoveLogger(memory); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    std::string LastError() const {
        auto texts = memory->Texts();
        auto kinds = memory->Kinds();
        for (std::size_t i = texts.size(); i-- > 0;)
            if (kinds[i] != Kovrel::KDebug::MessageKind::Plain)
                return texts[i];
        return {};
    }

private:
    std::shared_ptr<Kovrel::KDebug::MemoryLogger> memory;
};

// A whole decimal number, nothing before or after it.
std::optional<int> number(std::string_view part) {
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
        return std::nullopt;
    return value;
}

std::shared_ptr<KMatchThree::Core::Level> LevelOf(const LevelScriptBase& script) {
    for (auto& node : script.Nodes())
        if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node); build && build->level)
            return build->level;
    return nullptr;
}

} // namespace

std::optional<LevelView::Swipe> LevelView::ParseSwipe(const std::string& text) {
    auto first = text.find(',');
    auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    std::string_view all(text);
    auto x = number(all.substr(0, first));
    auto y = number(all.substr(first + 1, second - first - 1));
    const std::string side(all.substr(second + 1));
    using Platform::SideFlags;
    std::optional<SideFlags> direction;
    if (side == "right")
        direction = SideFlags::Right;
    else if (side == "up")
        direction = SideFlags::Top;
    else if (side == "left")
        direction = SideFlags::Left;
    else if (side == "down")
        direction = SideFlags::Bottom;
    if (!x || !y || !direction)
        return std::nullopt;
    return Swipe{Platform::GridPoint(*x, *y), *direction};
}

std::optional<LevelView::Drag> LevelView::ParseDrag(const std::string& text) {
    Drag drag;
    std::string_view rest(text);
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        auto hold = number(rest.substr(plus + 1));
        if (!hold || *hold < 0)
            return std::nullopt;
        drag.hold = *hold;
        rest = rest.substr(0, plus);
    }
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view cell = rest.substr(0, colon);
        const auto comma = cell.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        auto x = number(cell.substr(0, comma));
        auto y = number(cell.substr(comma + 1));
        if (!x || !y)
            return std::nullopt;
        drag.cells.emplace_back(*x, *y);
        if (colon == std::string_view::npos)
            break;
        rest = rest.substr(colon + 1);
    }
    return drag;
}

void LevelView::AddSwipe(Swipe swipe) {
    const Platform::Vector2 from = KMatchThree::Core::Slot::CellCenter(swipe.cell);
    swipes.push_back({{from, from + Platform::Sides::Direction(swipe.side) * KMatchThree::Core::Slot::Offset}, SwipeMoves, 0});
}

void LevelView::AddDrag(const Drag& drag) {
    Gesture gesture{{}, DragMoves, drag.hold};
    for (auto& cell : drag.cells)
        gesture.points.push_back(KMatchThree::Core::Slot::CellCenter(cell));
    if (!gesture.points.empty())
        swipes.push_back(std::move(gesture));
}

std::vector<std::string> LevelView::LevelIDs() {
    std::vector<std::string> ids;
    for (auto& world : KMatchThree::Core::LevelWorld::all())
        for (auto& level : world->levels)
            if (level && level->ID)
                ids.push_back(*level->ID);
    return ids;
}

std::unique_ptr<LevelView> LevelView::Open(const std::string& levelID, std::string& error) {
    std::shared_ptr<LevelScriptBase> chosen;
    for (auto& world : KMatchThree::Core::LevelWorld::all())
        for (auto& level : world->levels)
            if (!chosen && level && (levelID.empty() || level->ID == levelID))
                chosen = level;
    if (!chosen) {
        error = levelID.empty() ? "the level catalogue holds no level" : "the catalogue has no level \"" + levelID + "\"";
        return nullptr;
    }
    std::unique_ptr<LevelView> view(new LevelView());
    view->page = Platform::AssetCatalog::Main().Instantiate(PageTemplate);
    view->canvas = view->page ? view->page->GetComponent<Platform::UIRoot>() : nullptr;
    if (!view->canvas) {
        if (view->page)
            view->page->Destroy();
        error = std::string("the body catalogue has no page \"") + PageTemplate + "\" with a UI root";
        return nullptr;
    }
    if (auto notice = view->page->Find("Notice"))
        view->noticeLabel = notice->GetComponent<Platform::TextLabel>();
    view->script = chosen;
    view->space = std::make_shared<KMatchThree::Core::PuzzleSpace>();
    view->space->Camera().orthographicSize = ViewHalfHeight;
    view->FitPage();
    view->space->Scheduler().Start(Run(view.get()));
    return view;
}

LevelView::~LevelView() {
    if (space) {
        space->Destroy();
        space->Scheduler().StopAll();
    }
    field.reset();
    space.reset();
    if (page)
        page->Destroy();
    Platform::UIInput::Reset();
}

Platform::TouchTracker& LevelView::Touches() { return space->Touches(); }

Platform::ViewCamera& LevelView::Camera() { return space->Camera(); }

std::vector<std::shared_ptr<Platform::SceneObject>> LevelView::Roots() const { return {space->Root(), page}; }

void LevelView::Step(float deltaSeconds) {
    if (steppedClock)
        steppedClock->Advance(deltaSeconds);
    PlaySwipes();
    Platform::UIInput::Process(space->Touches());
    Platform::FrameLoop::Step(deltaSeconds);
    FitPage();
    // Physics first, so the routines of this frame see where the bodies went.
    Platform::Physics2D::Simulate(deltaSeconds);
    space->Step(deltaSeconds);
    Platform::ClipPlayer::AdvanceAll(deltaSeconds);
    KMatchThree::Core::ContentOverlay::AdvanceAll();
    KMatchThree::Core::SlotRendererLegacy::UpdateAll();
}

void LevelView::PlaySwipes() {
    if (swipes.empty() || !playing || !field || !field->root || !field->gameplay)
        return;
    if (!swipeFrame) {
        if (swipeRest > 0) {
            --swipeRest;
            return;
        }
        if (!field->gameplay->IsWaitingForPlayerTurn())
            return;
        swipeFrame = 0;
    }
    const Gesture& gesture = swipes.front();
    const int frame = (*swipeFrame)++;
    const int moves = gesture.movesPerStep * static_cast<int>(gesture.points.size() - 1);
    // Along the field's own axes, as a finger on the board: the field may be scaled to its area.
    Platform::Vector2 local = gesture.points.back();
    if (frame <= moves && frame > 0) {
        const int step = (frame - 1) / gesture.movesPerStep;
        const float t = static_cast<float>((frame - 1) % gesture.movesPerStep + 1) / gesture.movesPerStep;
        const auto& from = gesture.points[static_cast<std::size_t>(step)];
        const auto& to = gesture.points[static_cast<std::size_t>(step) + 1];
        local = from + (to - from) * t;
    } else if (frame == 0) {
        local = gesture.points.front();
    }
    const bool ends = frame > moves + gesture.hold;
    // A held finger stands still: the tracker keeps it down without a new touch.
    if (frame > moves && !ends)
        return;
    Platform::Touch touch;
    touch.finger = ScriptFinger;
    touch.position = field->root->TransformPoint({local.x, local.y, 0}).XY();
    touch.phase = frame == 0 ? Platform::TouchPhase::Began : ends ? Platform::TouchPhase::Ended : Platform::TouchPhase::Moved;
    space->Touches().Inject(touch);
    if (touch.phase == Platform::TouchPhase::Ended) {
        swipes.pop_front();
        swipeFrame.reset();
        swipeRest = SwipeRestFrames;
    }
}

void LevelView::FitPage() {
    // The page covers the view; its rows are laid out again whenever the view changes size.
    auto& camera = Camera();
    canvas->FitToCamera(camera);
    Platform::Vector2 viewport{camera.viewportWidth, camera.viewportHeight};
    if (viewport != fittedViewport) {
        fittedViewport = viewport;
        Platform::UILayoutGroup::RebuildAll(*page);
    }
}

void LevelView::Fail(const std::string& why) {
    failed = true;
    notice = why;
    Kovrel::KDebug::Log::Error("The level cannot be shown: " + why);
    if (noticeLabel)
        noticeLabel->SetText(why);
}

Kovrel::Routine LevelView::Run(LevelView* self) {
    // The view owns the space this runs on, so it outlives every step of it.
    auto script = self->script;
    std::string title = script->name.empty() ? script->ID.value_or("The level") : script->name;
    if (script->IsPreview()) {
        bool loaded = true;
        try {
            co_yield script->LoadCompletely();
        } catch (const std::exception& e) {
            loaded = false;
            Kovrel::KDebug::Log::Error(std::string("The level file cannot be read: ") + e.what());
        }
        if (!loaded || script->IsPreview()) {
            self->Fail(title + ": its level file cannot be read.");
            co_return;
        }
    }
    auto level = LevelOf(*script);
    if (!level) {
        self->Fail(title + ": its script holds no field.");
        co_return;
    }
    self->space->Context()->SetArgument<LevelScriptBase>(script);
    // The level's score and its display on the page's "Field.Score" label, before the field, whose
    // rule set takes the score when it joins the space.
    auto pipeline = std::make_shared<KMatchThree::Core::LevelScriptPipeline>();
    pipeline->stars = script->stars;
    self->space->Add(pipeline);
    // The move limit and the other script extensions, as a puzzle space places them.
    self->space->PlaceScriptExtensions(*script);
    self->field = KMatchThree::Field::Create(Kovrel::Serialization::ISerializableExtensions::Clone(level), self->space);
    self->space->Add(self->field);
    {
        ErrorWatch errors;
        co_yield self->field->BuildStage();
        if (!self->field->slots) {
            auto why = errors.LastError();
            self->Fail(why.empty() ? title + " cannot be built." : why);
            co_return;
        }
    }
    co_yield self->field->Showing();
    self->field->Start();
    self->playing = true;
}

std::optional<Platform::Vector2> LevelView::OnScreen(Platform::GridPoint cell, Platform::Vector2 offset) {
    if (!field || !field->root)
        return std::nullopt;
    Platform::Vector2 local = KMatchThree::Core::Slot::CellCenter(cell) + offset * 0.7f;
    auto world = field->root->TransformPoint({local.x, local.y, 0});
    return Camera().WorldToScreen(world.XY());
}

} // namespace Pindlewood
