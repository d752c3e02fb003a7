/*
 * Turns the command line into window options and an ordered script of gestures, then plays either
 * the whole game or one named level in a window. The data catalogue is checked before a session
 * starts, the script is queued on the session's view before the window opens, and a thin adapter
 * hands that view to the window's run. Whether a level was named decides which view gets the
 * script and which one is shown, so both places must agree. The exit status is 2 for a refused
 * command line, 1 for a failed start or an exception, 0 after help, and otherwise what the
 * window's run returns.
 */
#include "app/ApplicationTypes.h"
#include "app/Catalogue.h"
#include "app/GameView.h"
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

// Covers the game's own options; the window options have their own usage text, printed right after
// this one.
constexpr const char* Usage = R"(Usage: pindlewood [options] [LEVEL]
Starts the game in the window: the intro, then the season map, where a click on an open level
opens it and "Play" starts it. With LEVEL (a level's ID, Meadow_1) the window opens that level
alone. Play with the mouse: drag a chip onto its neighbour, or click two neighbours one after
the other; on a chain level draw a chain through neighbours of one colour; on a tap level click
a group.
  --swipe X,Y,SIDE    swipe the chip of cell X,Y (0,0 is the bottom left) towards SIDE (right,
                      up, left or down) once the level waits for a move; repeat for more
  --drag X,Y:X,Y...[+N]
                      put a finger down on the first cell once the level waits for a move,
                      move it through the others (a chain; one cell is a tap), hold it still
                      for N frames and lift it; repeat for more
  --press TARGET      without LEVEL: press, once it can be pressed, the map's button of the
                      level TARGET (Meadow_2), the UI button with the ID or tag TARGET
                      (StartLevel, Bind.Next, LevelBoosterContinue, Store.Back) or the shown
                      booster or store pack with the ID TARGET (BombsBooster)
Swipes, drags and presses are played in the order given.
)";

std::filesystem::path DefaultDataFolder(const char* argv0) {
    // The shipped catalogue sits beside the sources; the build records where.
#ifdef PINDLEWOOD_DATA_DIR
    (void)argv0;
    return PINDLEWOOD_DATA_DIR;
#else
    // Without the build's path the folder is looked for beside the program: "build/pindlewood"
    // gives "build/data", while a bare "pindlewood" gives "data", relative to the working
    // directory.
    return std::filesystem::path(argv0).parent_path() / "data";
#endif
}

// The result is meant to be returned from main: status 2 tells a wrong command line from a start
// that failed, which gives 1.
int Refuse(const std::string& reason) {
    std::cerr << "pindlewood: " << reason << "\n" << Usage << Pindlewood::WindowCommandLine::Usage;
    return 2;
}

// The window's view of the game or of the level.
template <class View> class WindowClient final : public Platform::IWindowClient {
public:
    // A template because the level view and the game view are driven through the same calls. The
    // view is held by reference, so the session that gives it must outlive the client; main
    // declares the session outside the block that holds the window.
    explicit WindowClient(View& view) : view(view) {}
    void Step(float deltaSeconds) override { view.Step(deltaSeconds); }
    Platform::ViewCamera& Camera() override { return view.Camera(); }
    Platform::TouchTracker* Touches() override { return &view.Touches(); }
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() override { return view.Roots(); }

private:
    View& view;
};

// One step of the command line's script: a swipe, a drag or a press.
struct Scripted {
    // At most one of the two gestures is set. When both are empty the step is a press, and that is
    // how the script is told apart when it is queued.
    std::optional<Pindlewood::SwipePlayer::Swipe> swipe;
    std::optional<Pindlewood::SwipePlayer::Drag> drag;
    std::string press;
};

} // namespace

int main(int argc, char** argv) {
    // No error of the game goes unseen: every message of the log hub goes to standard error.
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());

    Pindlewood::WindowCommandLine options(120);
    std::optional<std::string> levelID;
    std::vector<Scripted> script;
    bool pressed = false;
    // Each argument is offered to the window options first. A taken one moves on to the next
    // argument, and only one that is not theirs leaves the switch and reaches the game's own
    // options below.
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
            // The increment consumes the value, so argv[i] in the message below is the text that
            // was refused, and the loop goes on behind it.
            auto swipe = Pindlewood::LevelView::ParseSwipe(argv[++i]);
            if (!swipe) return Refuse("a swipe is X,Y,SIDE with SIDE right, up, left or down, not \"" +
                                      std::string(argv[i]) + "\"");
            script.push_back({*swipe, std::nullopt, ""});
            continue;
        }
        if (arg == "--drag") {
            if (i + 1 >= argc) return Refuse("--drag needs X,Y:X,Y...");
            auto drag = Pindlewood::LevelView::ParseDrag(argv[++i]);
            if (!drag) return Refuse("a drag is cells X,Y joined by ':', then +FRAMES to hold, not \"" +
                                     std::string(argv[i]) + "\"");
            script.push_back({std::nullopt, *drag, ""});
            continue;
        }
        if (arg == "--press") {
            // Looks ahead without consuming, so a missing and an empty target are refused alike
            // before the index moves.
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return Refuse("--press needs a level ID or a button ID");
            script.push_back({std::nullopt, std::nullopt, argv[++i]});
            pressed = true;
            continue;
        }
        // Must come after the known options, whose values are already consumed by then. Whatever
        // is left and starts with a dash is refused rather than taken for a level ID.
        if (arg.starts_with("-")) return Refuse("unknown option \"" + arg + "\"");
        if (levelID) return Refuse("one level at a time, not \"" + *levelID + "\" and \"" + arg + "\"");
        levelID = arg;
    }
    // Answered after the whole line is read, so a refused argument wins: "--help --bogus" ends
    // with status 2, not with the help.
    if (options.help) {
        std::cout << Usage << Pindlewood::WindowCommandLine::Usage;
        return 0;
    }
    // Checked after the loop because the level and the press may come in either order. The
    // script's last branch relies on it: a press never meets a level view.
    if (pressed && levelID) return Refuse("--press plays the game from its map, not a LEVEL");
    // Comes once parsing is over and before the window options are first read or changed here.
    options.Finish();
    options.window.title = "Pindlewood";

    std::filesystem::path data = options.data.value_or(DefaultDataFolder(argv[0]));
    std::error_code missing;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported just like one that is not a folder.
    if (!std::filesystem::is_directory(data, missing)) {
        std::cerr << "pindlewood: no data catalogue at " << data.string() << "\n";
        return 1;
    }
    // A damaged catalogue is refused before anything starts: every fault (a missing, cut-off or
    // damaged file, a design naming a prototype the content lacks) is logged once with its file,
    // and then the game says which catalogue failed.
    Pindlewood::RegisterApplicationTypes();
    // The report's text goes into this stream and is dropped; only the number of problems is used,
    // as the log has already named the faults.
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
    // Without a level the ID is empty and the last flag is true, which asks for the whole game;
    // with one, the flag is false. The third value says whether this is a screenshot run.
    auto session = Pindlewood::LevelSession::Start(
        {data, levelID.value_or(""), options.window.screenshot.has_value(), !levelID.has_value()}, error);
    if (!session) {
        std::cerr << "pindlewood: " << error << "\n";
        // The known levels are listed to help with a mistyped ID. The list may be empty when the
        // start failed early, and then no heading is printed.
        auto ids = Pindlewood::LevelView::LevelIDs();
        if (!ids.empty()) {
            std::cerr << "Levels:";
            for (auto& id : ids)
                std::cerr << " " << id;
            std::cerr << "\n";
        }
        return 1;
    }

    // Steps are queued in command line order, all on the same view. "--press Meadow_2 --swipe
    // 0,0,right" queues a press and then a swipe on the game; "Meadow_1 --swipe 0,0,right" queues
    // the swipe on the level view.
    for (auto& step : script) {
        if (levelID && step.swipe)
            session->View().AddSwipe(*step.swipe);
        else if (levelID && step.drag)
            session->View().AddDrag(*step.drag);
        else if (step.swipe)
            session->Game().AddSwipe(*step.swipe);
        else if (step.drag)
            session->Game().AddDrag(*step.drag);
        else
            session->Game().AddPress({step.press});
    }

    int result = 0;
    try {
        Platform::Window window(options.window);
        // When muted the sink is null, and that null is handed to the sound player as it is.
        std::shared_ptr<Platform::SdlAudioSink> sound = options.mute ? nullptr : Platform::SdlAudioSink::Open();
        Platform::SoundPlayer::SetSink(sound);
        if (levelID) {
            WindowClient<Pindlewood::LevelView> client(session->View());
            result = window.Run(client);
        } else {
            WindowClient<Pindlewood::GameView> client(session->Game());
            result = window.Run(client);
        }
        // The sink is taken back while the window still exists, before the block's end destroys
        // both.
        Platform::SoundPlayer::SetSink(nullptr);
    } catch (const std::exception& e) {
        Platform::SoundPlayer::SetSink(nullptr);
        std::cerr << "pindlewood: " << e.what() << "\n";
        result = 1;
    }
    return result;
}
