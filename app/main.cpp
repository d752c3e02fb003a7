#include "app/ApplicationTypes.h"
#include "app/Catalogue.h"
#include "app/GameLaunch.h"
#include "platform/CatalogText.h"
#include "utility/KDebug.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::filesystem::path DefaultDataFolder(const char* argv0) {
    // The shipped catalogue sits beside the sources; the build records where.
#ifdef PINDLEWOOD_DATA_DIR
    (void)argv0;
    return PINDLEWOOD_DATA_DIR;
#else
    return std::filesystem::path(argv0).parent_path() / "data";
#endif
}

} // namespace

int main(int argc, char** argv) {
    // No error of the game goes unseen: every message of the log hub goes to standard error.
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    Pindlewood::RegisterApplicationTypes();

    std::filesystem::path data = DefaultDataFolder(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc)
            data = argv[++i];
    }
    Platform::CatalogText::SetRoot(data);
    // The game starts up headless: settings and save data are read, the launch steps run and the
    // level catalogue loads; it quits once it has reported what it found.
    Pindlewood::GameLaunch game;
    if (!game.RunUntilReady())
        std::cerr << "The start-up did not finish\n";
    bool found = Pindlewood::ReportCatalogue(data, std::cout);
    game.Quit();
    return found ? 0 : 1;
}
