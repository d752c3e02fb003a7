/*
 * Runs the gallery as a program: it reads the options, chooses and checks the catalogue, then
 * opens the window and sound and hands control to the window's loop until that ends. The exit code
 * is 0 for help, 2 for a bad command line, 1 for a missing or empty catalogue or a caught
 * exception, and otherwise what the loop returns.
 */
#include "app/ApplicationTypes.h"
#include "app/WindowCommandLine.h"
#include "app/gallery/Gallery.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "platform/SoundPlayer.h"
#include "platform/window/SdlAudioSink.h"
#include "platform/window/Window.h"
#include "utility/KDebug.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* Usage = R"(Usage: pindlewood_gallery [options]
Shows every body template of the data catalogue with its clips playing.
)";

int Refuse(const std::string& reason) {
    std::cerr << "pindlewood_gallery: " << reason << "\n" << Usage << Pindlewood::WindowCommandLine::Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    Pindlewood::WindowCommandLine command(30);
    command.window.title = "Pindlewood bodies";
    for (int i = 1; i < argc; ++i) {
        std::string error;
        auto taken = command.Take(argc, argv, i, error);
        if (taken == Pindlewood::WindowCommandLine::Result::Refused)
            return Refuse(error);
        if (taken == Pindlewood::WindowCommandLine::Result::NotMine)
            return Refuse(std::string("unknown option \"") + argv[i] + "\"");
    }
    // Looked at only after the whole command line was read, so "--help --other" is refused as a
    // bad command line instead of showing help.
    if (command.help) {
        std::cout << Usage << Pindlewood::WindowCommandLine::Usage;
        return 0;
    }
    command.Finish();
    auto& options = command.window;
    auto& data = command.data;
    bool mute = command.mute;

    Pindlewood::RegisterApplicationTypes();
    if (data) {
        std::error_code error;
        // This overload reports failure through error instead of throwing, which matters because
        // the try block has not begun.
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
        // With --mute the sink is null, and the gallery then plays its clips without their sounds.
        std::shared_ptr<Platform::SdlAudioSink> sound = mute ? nullptr : Platform::SdlAudioSink::Open();
        Platform::SoundPlayer::SetSink(sound);
        int result = 0;
        {
            // The inner scope destroys the gallery before the sink is cleared and the window
            // closes. The casts keep 540 / 960 at 0.5625 instead of a whole-number 0.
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
