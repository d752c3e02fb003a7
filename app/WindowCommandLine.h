#pragma once

#include "platform/window/Window.h"

#include <filesystem>
#include <optional>
#include <string>

// The command-line options that the game and the tools that open the window share: the data
// catalogue, the window's size, a screenshot after a number of frames, no sound, no vsync and
// help. Each program reads its own options first and hands the rest to Take.
namespace Pindlewood {

class WindowCommandLine {
public:
    // The lines of the usage text that describe these options.
    static const char* const Usage;

    enum class Result { Taken, NotMine, Refused };

    Platform::Window::Options window;
    std::optional<std::filesystem::path> data;
    int frames = 30;
    bool mute = false;
    bool help = false;

    explicit WindowCommandLine(int defaultFrames = 30) : frames(defaultFrames) {}

    // Reads the option at argv[index], and its value (advancing index past it). NotMine for what
    // is not one of these options; Refused, with the reason in `error`, for a missing or bad
    // value.
    Result Take(int argc, char** argv, int& index, std::string& error);
    // After the last option: a screenshot run steps once per frame, so frame N is the same
    // picture at every run, and saves after `frames` frames.
    void Finish();
};

} // namespace Pindlewood
