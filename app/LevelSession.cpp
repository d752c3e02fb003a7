/*
 * Brings up the game's start-up with either the whole game or one level on it, and takes
 * everything down again. For a repeatable run the random seed and the monotonic clock are replaced
 * before the rest is made, and the view or game gets the same manual clock to advance. A failure
 * returns null, and the half-made session's destructor undoes what was done.
 */
#include "app/LevelSession.h"

#include "app/ApplicationTypes.h"
#include "app/GameLaunch.h"
#include "app/GameView.h"
#include "app/LevelView.h"
#include "platform/CatalogText.h"
#include "utility/IClock.h"
#include "utility/KRandom.h"

namespace Pindlewood {

std::unique_ptr<LevelSession> LevelSession::Start(const Options& options, std::string& error) {
    std::unique_ptr<LevelSession> session(new LevelSession());
    if (options.repeatable) {
        Kovrel::KRandom::SetTickSource([] { return std::int64_t{638400000000000000}; });
        session->clock = std::make_unique<Kovrel::ManualClock>();
        session->clockOverride = std::make_unique<Kovrel::MonotonicClockOverride>(*session->clock);
    }
    RegisterApplicationTypes();
    Platform::CatalogText::SetRoot(options.data);
    // The game's pages are there before the start-up, which binds their buttons and fills
    // their labels.
    if (options.onMap) {
        session->game = GameView::Make(error);
        if (!session->game)
            return nullptr;
    }
    session->launch = std::make_unique<GameLaunch>();
    if (!session->launch->RunUntilReady()) {
        error = "the start-up did not finish";
        return nullptr;
    }
    if (session->game) {
        session->game->SetSteppedClock(session->clock.get());
        session->game->Begin();
        return session;
    }
    session->view = LevelView::Open(options.levelID, error);
    if (!session->view)
        return nullptr;
    session->view->SetSteppedClock(session->clock.get());
    return session;
}

LevelSession::~LevelSession() {
    // The view and the game go while the start-up still stands; launch is null if Start returned
    // before making it.
    view.reset();
    game.reset();
    if (launch)
        launch->Quit();
    launch.reset();
}

} // namespace Pindlewood
