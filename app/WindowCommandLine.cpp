/*
 * Turns command-line words into window settings, one option per call. Take reports through its
 * result whether it used the word, left it to the caller or rejected it, and writes accepted
 * values straight into the public fields. Finish then carries the frame count over into the window
 * options, so it belongs after the last Take.
 */
#include "app/WindowCommandLine.h"

#include <charconv>
#include <string_view>

namespace Pindlewood {

namespace {

// The number must fill the whole text: "12" gives 12, while "", "12px", "+5" and a value too large
// for int give none. A minus sign is accepted, so callers check the range themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

const char* const WindowCommandLine::Usage = R"(  --data DIR          the data catalogue (default: the shipped one)
  --size WxH          the window's size in pixels (default 540x960)
  --screenshot FILE   save a PNG picture after --frames frames and quit
  --frames N          frames before the screenshot, at least 1
  --mute              no sound
  --no-vsync          do not wait for the display between frames
  --help              this text
)";

WindowCommandLine::Result WindowCommandLine::Take(int argc, char** argv, int& index, std::string& error) {
    std::string arg = argv[index];
    if (arg == "--help") {
        help = true;
        return Result::Taken;
    }
    if (arg == "--mute") {
        mute = true;
        return Result::Taken;
    }
    if (arg == "--no-vsync") {
        window.vsync = false;
        return Result::Taken;
    }
    bool takesValue = arg == "--data" || arg == "--screenshot" || arg == "--frames" || arg == "--size";
    // Leaves before index moves, so the caller can still name the unknown word from argv[index].
    if (!takesValue) return Result::NotMine;
    if (index + 1 >= argc) {
        error = arg + " needs a value";
        return Result::Refused;
    }
    std::string value = argv[++index];
    if (arg == "--data") {
        data = value;
    } else if (arg == "--screenshot") {
        if (value.empty()) {
            error = "--screenshot needs a file name";
            return Result::Refused;
        }
        window.screenshot = value;
    } else if (arg == "--frames") {
        auto number = WholeNumber(value);
        if (!number || *number < 1) {
            error = "--frames needs a whole number of at least 1, not \"" + value + "\"";
            return Result::Refused;
        }
        frames = *number;
    } else {
        std::string_view size = value;
        // "540x960" splits at the first x into 540 and 960; a second x stays in the height part
        // and makes it fail.
        auto cross = size.find('x');
        auto width = cross == std::string_view::npos ? std::nullopt : WholeNumber(size.substr(0, cross));
        auto height = cross == std::string_view::npos ? std::nullopt : WholeNumber(size.substr(cross + 1));
        if (!width || !height || *width < 16 || *height < 16 || *width > 8192 || *height > 8192) {
            error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not \"" + value + "\"";
            return Result::Refused;
        }
        window.width = *width;
        window.height = *height;
    }
    return Result::Taken;
}

// Copies frames only here, so --frames counts whether it stands before or after --screenshot.
void WindowCommandLine::Finish() {
    if (!window.screenshot) return;
    window.stepEveryFrame = true;
    window.screenshotFrame = frames;
}

} // namespace Pindlewood
