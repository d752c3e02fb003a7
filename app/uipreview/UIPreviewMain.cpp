/*
 * Opens a window on one fixed state of the game's UI, chosen by name on the command line. The
 * arguments are parsed first, then the application's types are registered and the catalogue's root
 * is set, because the preview builds its scene from the catalogue's templates. The window comes
 * before the preview, which needs the window's pixel size to open a scene. From then on the window
 * drives the preview through a small client that forwards steps, camera, touches and scene roots.
 */
#include "app/ApplicationTypes.h"
#include "app/WindowCommandLine.h"
#include "app/UIPreview.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "platform/window/Window.h"
#include "utility/KDebug.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char* Usage = R"(Usage: pindlewood_ui_preview [options] SCENE
Shows the game's UI in one of its fixed states: SCENE is "lifebar" (two of five lives, the third
on its way), "infinite" (infinite lives running), "nolife" (no life left and the no-life popup
up), "loselife" (the warning before a level with a life at stake is left), "controls" (a side
page of sliders, a switch, a choice and buttons), "store" (the store page, priced by the
stand-in purchase service), "map" (the season map of the first world, its first level won
with two stars), "settings" (the settings page outside a level) or "dialogue" (the level page
with the fox and the owl, the fox speaking).
)";

// Also used when the scene cannot be opened, so an unknown scene name gives status 2 like any
// other wrong command line, with the list of scenes printed below the reason.
int Refuse(const std::string& reason) {
    std::cerr << "pindlewood_ui_preview: " << reason << "\n" << Usage << Pindlewood::WindowCommandLine::Usage;
    return 2;
}

// The window's view of the preview.
class PreviewClient final : public Platform::IWindowClient {
public:
    // Keeps a reference only: the preview must be declared before the client, as main does, so
    // that it is destroyed after it.
    explicit PreviewClient(Pindlewood::UIPreview& preview) : preview(preview) {}
    void Step(float deltaSeconds) override { preview.Step(deltaSeconds); }
    Platform::ViewCamera& Camera() override { return preview.Camera(); }
    Platform::TouchTracker* Touches() override { return &preview.Touches(); }
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() override { return preview.Roots(); }

private:
    Pindlewood::UIPreview& preview;
};

} // namespace

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    Pindlewood::WindowCommandLine options(30);
    std::string scene;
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
        if (arg.starts_with("-"))
            return Refuse("unknown option \"" + arg + "\"");
        // An empty string stands for "no scene yet", so a second name is refused instead of
        // replacing the first.
        if (!scene.empty())
            return Refuse("one scene at a time");
        scene = arg;
    }
    // Tested before the missing scene, so that --help works alone.
    if (options.help) {
        std::cout << Usage << Pindlewood::WindowCommandLine::Usage;
        return 0;
    }
    if (scene.empty())
        return Refuse("which scene?");
    options.Finish();
    options.window.title = "Pindlewood UI";

    Pindlewood::RegisterApplicationTypes();
    // Set before the preview exists, so its templates come from the chosen catalogue; otherwise
    // the default root stays.
    if (options.data)
        Platform::CatalogText::SetRoot(*options.data);
    try {
        Platform::Window window(options.window);
        Pindlewood::UIPreview preview;
        // The size is in pixels and is read once here. A false result does not tell an unknown
        // scene from missing templates, so the message names both. Returning from inside the block
        // still destroys the preview and the window in order.
        if (!preview.Open(scene, static_cast<float>(window.PixelWidth()), static_cast<float>(window.PixelHeight())))
            return Refuse("no scene \"" + scene + "\", or the catalogue lacks the UI's templates");
        PreviewClient client(preview);
        return window.Run(client);
    } catch (const std::exception& e) {
        std::cerr << "pindlewood_ui_preview: " << e.what() << "\n";
        return 1;
    }
}
