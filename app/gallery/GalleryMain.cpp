#include "app/ApplicationTypes.h"
#include "app/gallery/Gallery.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "platform/SoundPlayer.h"
#include "platform/window/SdlAudioSink.h"
#include "platform/window/Window.h"
#include "utility/KDebug.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* Usage = R"(Usage: pindlewood_gallery [options]
Shows every body template of the data catalogue with its clips playing.
  --data DIR          the data catalogue (default: the shipped one)
  --size WxH          the window's size in pixels (default 540x960)
  --screenshot FILE   save a PNG picture after --frames frames and quit
  --frames N          frames before the screenshot, at least 1 (default 30)
  --mute              no sound
  --no-vsync          do not wait for the display between frames
  --help              this text
)";

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int Refuse(const std::string& reason) {
    std::cerr << "pindlewood_gallery: " << reason << "\n" << Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    Platform::Window::Options options;
    options.title = "Pindlewood bodies";
    std::optional<std::filesystem::path> data;
    int frames = 30;
    bool mute = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        } else if (arg == "--mute") {
            mute = true;
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            auto value = WholeNumber(argv[++i]);
            if (!value || *value < 1)
                return Refuse(std::string("--frames needs a whole number of at least 1, not \"") + argv[i] +
                              "\"");
            frames = *value;
        } else if (arg == "--size" && hasValue) {
            std::string_view size = argv[++i];
            auto cross = size.find('x');
            auto width = cross == std::string_view::npos ? std::nullopt : WholeNumber(size.substr(0, cross));
            auto height =
                cross == std::string_view::npos ? std::nullopt : WholeNumber(size.substr(cross + 1));
            if (!width || !height || *width < 16 || *height < 16 || *width > 8192 || *height > 8192)
                return Refuse("--size needs WIDTHxHEIGHT in pixels (16 to 8192), not \"" + std::string(size) +
                              "\"");
            options.width = *width;
            options.height = *height;
        } else {
            bool takesValue =
                arg == "--data" || arg == "--screenshot" || arg == "--frames" || arg == "--size";
            return Refuse(takesValue ? arg + " needs a value" : "unknown option \"" + arg + "\"");
        }
    }
    if (options.screenshot) {
        // The same picture at every run: one step per frame, whatever the machine's speed.
        options.stepEveryFrame = true;
        options.screenshotFrame = frames;
    }

    Pindlewood::RegisterApplicationTypes();
    if (data) {
        std::error_code error;
        if (!std::filesystem::is_directory(*data, error)) {
            std::cerr << "pindlewood_gallery: no data catalogue at " << data->string() << "\n";
            return 1;
        }
        Platform::CatalogText::SetRoot(*data);
    }
    auto& catalog = Platform::AssetCatalog::Main();
    if (catalog.Names(Platform::BodyTemplate::KindName).empty()) {
        std::cerr << "pindlewood_gallery: no body templates in " << Platform::CatalogText::Root().string()
                  << "/" << Platform::CatalogText::BodiesFolder << "\n";
        return 1;
    }

    try {
        Platform::Window window(options);
        std::shared_ptr<Platform::SdlAudioSink> sound = mute ? nullptr : Platform::SdlAudioSink::Open();
        Platform::SoundPlayer::SetSink(sound);
        int result = 0;
        {
            Pindlewood::Gallery gallery(catalog, static_cast<float>(window.PixelWidth()) /
                                                     static_cast<float>(window.PixelHeight()));
            result = window.Run(gallery);
        }
        Platform::SoundPlayer::SetSink(nullptr);
        return result;
    } catch (const std::exception& e) {
        Platform::SoundPlayer::SetSink(nullptr);
        std::cerr << "pindlewood_gallery: " << e.what() << "\n";
        return 1;
    }
}
