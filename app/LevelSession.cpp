#include "app/LevelSession.h"

#include "app/ApplicationTypes.h"
#include "app/GameLaunch.h"
#include "app/LevelView.h"
#include "platform/CatalogText.h"
#include "utility/KRandom.h"

namespace Pindlewood {

std::unique_ptr<LevelSession> LevelSession::Start(const Options& options, std::string& error) {
    if (options.repeatable)
        Kovrel::KRandom::SetTickSource([] { return std::int64_t{638400000000000000}; });
    RegisterApplicationTypes();
    Platform::CatalogText::SetRoot(options.data);
    std::unique_ptr<LevelSession> session(new LevelSession());
    session->launch = std::make_unique<GameLaunch>();
    if (!session->launch->RunUntilReady()) {
        error = "the start-up did not finish";
        return nullptr;
    }
    session->view = LevelView::Open(options.levelID, error);
    if (!session->view)
        return nullptr;
    return session;
}

LevelSession::~LevelSession() {
    view.reset();
    if (launch)
        launch->Quit();
}

} // namespace Pindlewood
