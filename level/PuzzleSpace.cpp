/*
 * Carries a played level from the handover of its script until the player is back on the map.
 * Start parks the script in a static slot, Complete of the new space takes it over, and the Launch
 * routine waits for level data and page transitions before it fills the space and launches the
 * script. The restart, close and next-level flows are static routines that look the live space up
 * again after their waits, since it may be gone by then. The life lock and retryLifeLocked decide
 * whether a flow warns the player, plays on the lock or gives it back.
 */
#include "level/PuzzleSpace.h"

#include "board/ContentInfo.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/LevelScriptBase.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "level/FieldRectController.h"
#include "level/LevelBooster.h"
#include "level/LevelLives.h"
#include "level/LevelRunServices.h"
#include "level/LevelScriptPipeline.h"
#include "platform/ComposedPopup.h"
#include "platform/DebugOverlay.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/PageSwitcher.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/KDebug.h"

#include <exception>

namespace KMatchThree::Core {

namespace {

// The script the next puzzle space made takes.
std::shared_ptr<LevelScriptBase>& PendingScript() {
    // Filled by Start and emptied by Complete; it carries the script across the creation of the
    // space, whose constructor takes no arguments.
    static std::shared_ptr<LevelScriptBase> script;
    return script;
}

Kovrel::Routine ShowPage(const char* id) {
    return Platform::PageSwitcher::Current().Show(id);
}

bool PageTransitionRuns() {
    return Platform::PageSwitcher::Current().IsAnimating();
}

} // namespace

std::shared_ptr<PuzzleSpace> PuzzleSpace::Current() {
    return Platform::Spaces::FindFirst<PuzzleSpace>();
}

bool PuzzleSpace::TryToStart(std::shared_ptr<LevelScriptBase> script) {
    // Checked before the lives, so a refused start in silent mode neither shows a popup nor locks
    // a life.
    if (LevelRunServices::SilentMode())
        return false;
    if (LevelLives::IsActive()) {
        if (!LevelLives::HasLife()) {
            LevelLives::ShowNoLifePopup();
            return false;
        }
        // The lock is taken before the space exists. Launch gives it back when the level's data
        // fails to load, and LoseLifeWarrning burns it when the player accepts the loss.
        LevelLives::LockLife();
    }
    Start(std::move(script));
    return true;
}

std::shared_ptr<PuzzleSpace> PuzzleSpace::Start(std::shared_ptr<LevelScriptBase> script) {
    // The old spaces go first, so that Current, which takes the first space it finds, cannot
    // return the level being replaced.
    for (auto& live : Platform::Spaces::Find<PuzzleSpace>())
        Platform::Spaces::Destroy(*live);
    PendingScript() = std::move(script);
    return Platform::Spaces::Create<PuzzleSpace>();
}

void PuzzleSpace::Complete() {
    // The slot is left empty, so a space created without Start gets no script and its launch ends
    // with a logged error.
    nextScript = std::move(PendingScript());
    PendingScript().reset();
    auto self = std::static_pointer_cast<PuzzleSpace>(shared_from_this());
    // Weakly: the framework holds the space, and the nodes find it through the context.
    Context()->SetWeakArgument<Platform::PlaySpace>(self);
    Context()->SetWeakArgument<PuzzleSpace>(self);
    // Launch takes the space weakly, so the routine waiting on the space's own scheduler does not
    // keep that space alive.
    Scheduler().Start(Launch(self));
}

Kovrel::Routine PuzzleSpace::Launch(std::weak_ptr<PuzzleSpace> spaceRef) {
    {
        // The page runs on the global scheduler and is not waited for here: the launch goes on
        // while it animates, and the page change does not depend on this space surviving.
        auto loading = ShowPage(LoadingPage);
        Platform::GlobalScheduler::Update().Start(std::move(loading));
    }
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>("Field.Limitation"))
        label->SetValue("value", "");

    // Checks again at each step until the levels are there. The page transition is waited for only
    // afterwards, so the set-up below starts with both finished.
    while (!LevelRunServices::LevelsLoaded())
        co_yield nullptr;
    co_yield Kovrel::WaitWhile(PageTransitionRuns);

    // Locked only after the waits: if the space was destroyed meanwhile, the launch ends without
    // touching anything.
    auto space = spaceRef.lock();
    if (!space)
        co_return;
    auto script = std::move(space->nextScript);
    space->nextScript.reset();
    if (!script) {
        Kovrel::KDebug::Log::Error("A puzzle space launched without a level script.");
        co_return;
    }

    space->Add(std::make_shared<FieldRectController>());
    // The level's camera stands still: the space's own camera, which the player never moves.

    if (script->IsPreview()) {
        // Only a preview script goes through the complete load. The try covers both the call and
        // the wait for it, and the flag carries a failure out to the clean-up below.
        bool loaded = true;
        try {
            auto load = script->LoadCompletely();
            co_yield load;
        } catch (const std::exception&) {
            // The complete load has logged why; the player goes back to the map.
            loaded = false;
        }
        if (!loaded) {
            // The level never began: the life locked for it goes back, or a damaged level file
            // would cost the player a life.
            if (LevelLives::IsActive() && LevelLives::IsLocked())
                LevelLives::UnlockLife();
            // The launch drops its own reference first, because the forced close destroys this
            // space. That flow needs the global scheduler for the same reason, and it skips the
            // lose-life warning.
            space.reset();
            auto leave = ForceClosing();
            Platform::GlobalScheduler::Update().Start(std::move(leave));
            co_return;
        }
    }
    auto ordered = std::dynamic_pointer_cast<LevelScriptOrdered>(script);
    if (ordered)
        ordered->OnSelect();
    // Restarting and GetNextLevel read the script back from this context argument, so it has to be
    // set for the restart and next-level flows to work.
    space->Context()->SetArgument<LevelScriptBase>(script);
    if (!script->background.name.empty())
        LevelRunServices::PlaceBackground(*space, script->background);

    // The pipeline and the extensions are placed before the script launches below, so its nodes
    // find them already in the space.
    space->OnLaunch(*script);

    if (auto events = space->Context()->GetArgument<LevelScriptEvents>()) {
        // The handler must remove itself but gets its token only once it has been added. The
        // shared token is captured empty and filled by the assignment. The hub is captured weakly
        // because it stores this handler, and a strong reference would be a cycle.
        auto token = std::make_shared<Kovrel::EventToken>();
        std::weak_ptr<LevelScriptEvents> eventsRef = events;
        *token = events->onPlayerAttention += [spaceRef, eventsRef, token] {
            // Removed at the first event, so the boosters and the field page are brought up once
            // per launch, however often the event is raised.
            if (auto hub = eventsRef.lock())
                hub->onPlayerAttention.Remove(*token);
            if (auto live = spaceRef.lock())
                live->Scheduler().Start(ShowAttention(spaceRef));
        };
    }

    script->Launch(space->Context());

    Platform::DebugOverlay::AddAction("Gameplay", "Destroy Space", [spaceRef] {
        if (auto live = spaceRef.lock())
            Platform::Spaces::Destroy(*live);
    });
}

void PuzzleSpace::OnLaunch(LevelScriptBase& script) {
    auto pipeline = std::make_shared<LevelScriptPipeline>();
    // Set before the pipeline is added, so it enters the space with the level's star values.
    pipeline->stars = script.stars;
    Add(pipeline);
    PlaceScriptExtensions(script);
    if (auto ordered = dynamic_cast<LevelScriptOrdered*>(&script))
        LevelRunServices::ApplyMapAccent(ordered->worldName);
}

void PuzzleSpace::PlaceScriptExtensions(const LevelScriptBase& script) {
    for (auto& design : script.extensions) {
        // An empty entry in the list is treated like one without a prototype: it is logged with an
        // empty ID and skipped, and the rest are still placed.
        auto prototype = design ? design->Reference : nullptr;
        if (!prototype) {
            Kovrel::KDebug::Log::Error("The level's script extension '" +
                                       (design ? design->ID().value_or("") : "") +
                                       "' has no prototype in the content storage; it is left out.");
            continue;
        }
        // The design is applied to a clone, so the shared prototype keeps its values for other
        // levels, and before Add, so the extension joins the space already configured.
        auto extension = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
        extension->ApplyDesign(*design);
        Add(extension);
    }
}

// The strong reference is dropped before the boosters are waited for, so a long wait does not hold
// a space that has been destroyed. The field page is shown in every case, also without boosters or
// without a space.
Kovrel::Routine PuzzleSpace::ShowAttention(std::weak_ptr<PuzzleSpace> spaceRef) {
    if (auto space = spaceRef.lock()) {
        auto boosters = LevelBooster::ShowLevelBoosters(*space);
        space.reset();
        if (boosters)
            co_yield boosters;
    }
    auto field = ShowPage(FieldPage);
    co_yield field;
}

void PuzzleSpace::Restart() {
    Platform::GlobalScheduler::Update().Start(Restarting());
}
void PuzzleSpace::Close() {
    Platform::GlobalScheduler::Update().Start(Closing());
}
void PuzzleSpace::ForceClose() {
    Platform::GlobalScheduler::Update().Start(ForceClosing());
}
void PuzzleSpace::NextLevel() {
    Platform::GlobalScheduler::Update().Start(NextLevelLogic());
}

// The lock itself carries the answer: a life still locked after the popup means the player did not
// accept. When there is no popup, or it cannot be shown, the lock also stays and the answer is
// false, so the calling flow stops.
Kovrel::Routine PuzzleSpace::LoseLifeWarrning(std::function<void(bool)> passCallback) {
    bool pass = true;
    if (LevelLives::IsActive() && LevelLives::IsLocked()) {
        if (auto popup = LevelLives::LoseLifePopup([] { LevelLives::BurnLife(); })) {
            if (popup->Show(LevelLives::PopupHost)) {
                auto closed = popup->WaitClosed();
                co_yield closed;
            }
        }
        pass = !LevelLives::IsLocked();
    }
    if (passCallback)
        passCallback(pass);
}

Kovrel::Routine PuzzleSpace::Restarting() {
    auto space = Current();
    if (!space)
        co_return;
    // After a failed try the locked life is the retry's: nothing is at stake, and the retry
    // plays on that lock.
    bool retry = space->retryLifeLocked;
    space.reset();
    if (!retry) {
        // The callback writes into this routine's frame by reference, which is valid because the
        // frame stays suspended here until the warning has finished.
        bool pass = false;
        auto warning = LoseLifeWarrning([&pass](bool answer) { pass = answer; });
        co_yield warning;
        if (!pass)
            co_return;
        // Without a life for the next try the player stays in this level.
        if (LevelLives::IsActive() && !LevelLives::HasLife()) {
            LevelLives::ShowNoLifePopup();
            co_return;
        }
    }
    {
        auto field = ShowPage(FieldPage);
        co_yield field;
    }
    // Looked up anew, as the space may have been destroyed or replaced during the waits; the retry
    // flag is read again for the same reason.
    space = Current();
    if (!space)
        co_return;
    // Taken out of the context before the space is destroyed; this reference keeps the script
    // alive for the next start.
    auto script = space->Context()->GetArgument<LevelScriptBase>();
    retry = space->retryLifeLocked;
    Platform::Spaces::Destroy(*space);
    space.reset();
    if (!script)
        co_return;
    // A retry already holds its lock, so it goes straight to Start; TryToStart would lock a life a
    // second time.
    if (retry)
        Start(std::move(script));
    else
        TryToStart(std::move(script));
}

Kovrel::Routine PuzzleSpace::Leaving(bool warn) {
    if (warn) {
        bool pass = false;
        auto warning = LoseLifeWarrning([&pass](bool answer) { pass = answer; });
        co_yield warning;
        if (!pass)
            co_return;
    }
    {
        auto takeDown = TakeDown();
        co_yield takeDown;
    }
    co_yield nullptr;
    auto map = ShowPage(MapPage);
    co_yield map;
}

// The loading page is waited for before the space is destroyed, so the level does not vanish in
// view of the player. With no live space the pages still change and nothing else happens.
Kovrel::Routine PuzzleSpace::TakeDown() {
    {
        auto field = ShowPage(FieldPage);
        co_yield field;
    }
    {
        auto loading = ShowPage(LoadingPage);
        co_yield loading;
    }
    if (auto space = Current()) {
        // The life a failed try locked for the next one goes back when the player leaves.
        if (space->retryLifeLocked && LevelLives::IsLocked())
            LevelLives::UnlockLife();
        Platform::Spaces::Destroy(*space);
    }
}

Kovrel::Routine PuzzleSpace::Closing() {
    return Leaving(true);
}

Kovrel::Routine PuzzleSpace::ForceClosing() {
    return Leaving(false);
}

// The next level is worked out first, because TakeDown destroys the space that tells which level
// is being played. Without a next level the flow ends on the map.
Kovrel::Routine PuzzleSpace::NextLevelLogic() {
    auto next = GetNextLevel();
    {
        auto takeDown = TakeDown();
        co_yield takeDown;
    }
    {
        auto map = ShowPage(MapPage);
        co_yield map;
    }
    if (!next)
        co_return;
    co_yield nullptr;
    // The map gets the first chance to open the level; it is started directly only when the map
    // answers false.
    if (!LevelRunServices::OpenOnMap(next))
        TryToStart(next);
}

std::shared_ptr<LevelScriptOrdered> PuzzleSpace::GetNextLevel() {
    auto space = Current();
    auto script =
        space
            ? std::dynamic_pointer_cast<LevelScriptOrdered>(space->Context()->GetArgument<LevelScriptBase>())
            : nullptr;
    if (!script)
        return nullptr;
    // Looks for exactly the following order number: after order 7 only order 8 counts, and a world
    // holding 7 and 9 gives none. The first world with the script's world name decides, and the
    // search does not run on into another world.
    for (auto& world : LevelWorld::all()) {
        if (!world || world->name != script->worldName)
            continue;
        for (auto& level : world->levels)
            if (level && level->order == script->order + 1)
                return level;
        return nullptr;
    }
    return nullptr;
}

} // namespace KMatchThree::Core
