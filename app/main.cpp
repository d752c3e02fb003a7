#include "app/ApplicationTypes.h"
#include "app/Catalogue.h"
#include "app/LevelSession.h"
#include "app/LevelView.h"
#include "app/WindowCommandLine.h"
#include "platform/SoundPlayer.h"
#include "platform/window/SdlAudioSink.h"
#include "platform/window/Window.h"
#include "utility/KDebug.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage = R"(Usage: pindlewood [options] [LEVEL]
Opens a level of the data catalogue in the window: LEVEL is the level's ID (Meadow_1), the
catalogue's first level when none is given. Play with the mouse: drag a chip onto its
neighbour, or click two neighbours one after the other; on a chain level draw a chain through
neighbours of one colour; on a tap level click a group.
  --swipe X,Y,SIDE    swipe the chip of cell X,Y (0,0 is the bottom left) towards SIDE (right,
                      up, left or down) once the level waits for a move; repeat for more
  --drag X,Y:X,Y...[+N]
                      put a finger down on the first cell once the level waits for a move,
                      move it through the others (a chain; one cell is a tap), hold it still
                      for N frames and lift it; repeat for more
)";

std::filesystem::path DefaultDataFolder(const char* argv0) {
    // The shipped catalogue sits beside the sources; the build records where.
#ifdef PINDLEWOOD_DATA_DIR
    (void)argv0;
    return PINDLEWOOD_DATA_DIR;
#else
    return std::filesystem::path(argv0).parent_path() / "data";
#endif
}

int Refuse(const std::string& reason) {
    std::cerr << "pindlewood: " << reason << "\n" << Usage << Pindlewood::WindowCommandLine::Usage;
    return 2;
}

// The window's view of the level.
class LevelWindowClient final : public Platform::IWindowClient {
public:
    explicit LevelWindowClient(Pindlewood::LevelView& view) : view(view) {}
    void Step(float deltaSeconds) override { view.Step(deltaSeconds); }
    Platform::ViewCamera& Camera() override { return view.Camera(); }
    Platform::TouchTracker* Touches() override { return &view.Touches(); }
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() override { return view.Roots(); }

private:
    Pindlewood::LevelView& view;
};

} // namespace

int main(int argc, char** argv) {
    // No error of the game goes unseen: every message of the log hub goes to standard error.
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());

    Pindlewood::WindowCommandLine options(120);
    std::optional<std::string> levelID;
    std::vector<Pindlewood::LevelView::Swipe> swipes;
    std::vector<Pindlewood::LevelView::Drag> drags;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        switch (options.Take(argc, argv, i, error)) {
        case Pindlewood::WindowCommandLine::Result::Taken:
            continue;
        case Pindlewood::WindowCommandLine::Result::Refused:
            return Refuse(error);
        case Pindlewood::WindowCommandLine::Result::NotMine:
            break;
        }
        std::string arg = argv[i];
        if (arg == "--swipe") {
            if (i + 1 >= argc) return Refuse("--swipe needs X,Y,SIDE");
            auto swipe = Pindlewood::LevelView::ParseSwipe(argv[++i]);
            if (!swipe) return Refuse("a swipe is X,Y,SIDE with SIDE right, up, left or down, not \"" +
                                      std::string(argv[i]) + "\"");
            swipes.push_back(*swipe);
            continue;
        }
        if (arg == "--drag") {
            if (i + 1 >= argc) return Refuse("--drag needs X,Y:X,Y...");
            auto drag = Pindlewood::LevelView::ParseDrag(argv[++i]);
            if (!drag) return Refuse("a drag is cells X,Y joined by ':', then +FRAMES to hold, not \"" +
                                     std::string(argv[i]) + "\"");
            drags.push_back(*drag);
            continue;
        }
        if (arg.starts_with("-")) return Refuse("unknown option \"" + arg + "\"");
        if (levelID) return Refuse("one level at a time, not \"" + *levelID + "\" and \"" + arg + "\"");
        levelID = arg;
    }
    if (options.help) {
        std::cout << Usage << Pindlewood::WindowCommandLine::Usage;
        return 0;
    }
    options.Finish();
    options.window.title = "Pindlewood";

    std::filesystem::path data = options.data.value_or(DefaultDataFolder(argv[0]));
    std::error_code missing;
    if (!std::filesystem::is_directory(data, missing)) {
        std::cerr << "pindlewood: no data catalogue at " << data.string() << "\n";
        return 1;
    }
    // A damaged catalogue is refused before anything starts: every fault (a missing, cut-off or
    // damaged file, a design naming a prototype the content lacks) is logged once with its file,
    // and then the game says which catalogue failed.
    Pindlewood::RegisterApplicationTypes();
    std::ostringstream unused;
    if (auto report = Pindlewood::ReportCatalogue(data, unused); report.problems > 0) {
        std::cerr << "pindlewood: the data catalogue at " << data.string() << " is damaged: " << report.problems
                  << (report.problems == 1 ? " problem" : " problems") << ", each logged above with its file\n";
        return 1;
    }
    // A screenshot run draws the same numbers at every run, so it shows the same picture. The
    // start-up runs headless first: settings and save data are read, the launch steps run and the
    // level catalogue loads.
    std::string error;
    auto session = Pindlewood::LevelSession::Start({data, levelID.value_or(""), options.window.screenshot.has_value()},
                                                   error);
    if (!session) {
        std::cerr << "pindlewood: " << error << "\n";
        auto ids = Pindlewood::LevelView::LevelIDs();
        if (!ids.empty()) {
            std::cerr << "Levels:";
            for (auto& id : ids)
                std::cerr << " " << id;
            std::cerr << "\n";
        }
        return 1;
    }

    for (auto& swipe : swipes)
        session->View().AddSwipe(swipe);
    for (auto& drag : drags)
        session->View().AddDrag(drag);

    int result = 0;
    try {
        Platform::Window window(options.window);
        std::shared_ptr<Platform::SdlAudioSink> sound = options.mute ? nullptr : Platform::SdlAudioSink::Open();
        Platform::SoundPlayer::SetSink(sound);
        LevelWindowClient client(session->View());
        result = window.Run(client);
        Platform::SoundPlayer::SetSink(nullptr);
    } catch (const std::exception& e) {
        Platform::SoundPlayer::SetSink(nullptr);
        std::cerr << "pindlewood: " << e.what() << "\n";
        result = 1;
    }
    return result;
}
