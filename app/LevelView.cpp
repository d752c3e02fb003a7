/*
 * Opens a level of the catalogue and carries it from script to running field. Open makes the page
 * and the puzzle space, then starts Run on that space's scheduler, so loading, building and
 * sliding in happen over later calls of Step. Until Run sets the playing flag, queued gestures
 * wait; if it fails, the page stays up with the reason on it. The field, the rules and the page
 * share the space's one camera and one touch tracker.
 */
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
#include "platform/CatalogText.h"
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
#include <exception>

namespace Pindlewood {

using KMatchThree::Core::LevelScriptBase;

namespace {

const char* const PageTemplate = "LevelPage";

// Keeps the error messages logged while it lives, to tell the player why a level did not build.
class ErrorWatch {
public:
    ErrorWatch() : memory(std::make_shared<Kovrel::KDebug::MemoryLogger>()) {
        Kovrel::KDebug::Log::AddLogger(memory);
    }
    ~ErrorWatch() { Kovrel::KDebug::Log::RemoveLogger(memory); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    // Goes from the newest message to the oldest and skips the plain ones, reading the two lists
    // as parallel: with kinds error, error, plain it returns the second text. Empty when nothing
    // but plain messages came in.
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

// Gives the level of the first build node that holds one; build nodes with a null level are passed
// over. Null when the script has none, which Run reports as a failure.
std::shared_ptr<KMatchThree::Core::Level> LevelOf(const LevelScriptBase& script) {
    for (auto& node : script.Nodes())
        if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node); build && build->level)
            return build->level;
    return nullptr;
}

} // namespace

// Levels without an ID are left out here, though Open can still pick such a level when it is asked
// for the first one.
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
    // The first match wins: once chosen is set, the later levels are passed over, so a repeated ID
    // opens its earliest level. A level without an ID does not equal any asked ID.
    for (auto& world : KMatchThree::Core::LevelWorld::all())
        for (auto& level : world->levels)
            if (!chosen && level && (levelID.empty() || level->ID == levelID))
                chosen = level;
    if (!chosen) {
        error = levelID.empty() ? "the level catalogue holds no level" : "the catalogue has no level \"" + Platform::CatalogText::Printable(levelID) + "\"";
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
    // The notice line is optional: without it the label stays null and Fail still records the
    // text.
    if (auto notice = view->page->Find("Notice"))
        view->noticeLabel = notice->GetComponent<Platform::TextLabel>();
    view->script = chosen;
    view->space = std::make_shared<KMatchThree::Core::PuzzleSpace>();
    view->space->Camera().orthographicSize = ViewHalfHeight;
    view->FitPage();
    // Run keeps a bare pointer to the view. It stays good when the unique_ptr is returned, because
    // the view itself does not move, and the destructor stops the routine before the view is gone.
    view->space->Scheduler().Start(Run(view.get()));
    return view;
}

LevelView::~LevelView() {
    // The space is null when Open gave up for want of a page. Otherwise its routines are stopped
    // before the members go, since Run reads and writes them through its bare pointer.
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
    // The gestures' touches go in before the UI takes its share, so they pass through the UI as a
    // real finger's would.
    if (playing)
        swipes.Play(field, space->Touches());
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

// Leaves the playing flag false, so Step goes on drawing the page but plays no gestures. Callers
// in Run must return right after it.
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
        // A load that returns without an exception may still leave the script a preview, so that
        // is tested again; both cases end in the same notice.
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
    // The field gets a clone, so the level held by the catalogue's script is not the object being
    // played and can be opened again.
    self->field = KMatchThree::Field::Create(Kovrel::Serialization::ISerializableExtensions::Clone(level), self->space);
    self->space->Add(self->field);
    {
        // The watch lives only as long as the build, so the notice cannot quote an error logged
        // earlier, while loading for example. A failed build is known by its missing slots, not by
        // a return value.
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
    // Set last, so no gesture reaches a field that is still being built or sliding in.
    self->playing = true;
}

std::optional<Platform::Vector2> LevelView::OnScreen(Platform::GridPoint cell, Platform::Vector2 offset) {
    if (!field || !field->root)
        return std::nullopt;
    // The offset is scaled from cells to field units: {0.5, 0} adds 0.35 to the cell centre's x.
    // The root's transform then brings in the field's place and scale before the camera turns the
    // point into pixels.
    Platform::Vector2 local = KMatchThree::Core::Slot::CellCenter(cell) + offset * 0.7f;
    auto world = field->root->TransformPoint({local.x, local.y, 0});
    return Camera().WorldToScreen(world.XY());
}

} // namespace Pindlewood
