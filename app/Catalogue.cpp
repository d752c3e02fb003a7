#include "app/Catalogue.h"

#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/SlotInfo.h"
#include "level/BuildLevelNode.h"
#include "meta/InitialPoint.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "utility/KDebug.h"

#include <exception>

namespace Pindlewood {

namespace {

std::size_t CountDesigns(const KMatchThree::Core::Level& level) {
    std::size_t count = 0;
    for (auto& slot : level.slots)
        for ([[maybe_unused]] auto& design : slot->Content())
            ++count;
    return count;
}

} // namespace

bool ReportCatalogue(const std::filesystem::path& folder, std::ostream& out) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        out << "No data catalogue at " << folder.string() << "\n";
        return false;
    }
    Platform::CatalogText::SetRoot(folder);
    out << "Data catalogue " << folder.string() << "\n";

    auto prototypes = KMatchThree::Core::LevelContent::storage().GetItems();
    out << "  content prototypes: " << prototypes.size() << "\n";
    for (auto& prototype : prototypes)
        out << "    " << prototype->GetID().value_or("(no ID)") << "\n";

    KMatchThree::InitialPoint::LoadLevels();
    auto& worlds = KMatchThree::Core::LevelWorld::all();
    out << "  worlds: " << worlds.size() << "\n";
    for (auto& world : worlds) {
        out << "    " << world->name << ": " << world->levels.size() << " levels\n";
        for (auto& script : world->levels) {
            out << "      " << script->ToString();
            try {
                script->LoadCompletely().RunToEnd();
                for (auto& node : script->Nodes())
                    if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node); build && build->level)
                        out << " (" << build->level->width() << "x" << build->level->height() << ", "
                            << build->level->slots.size() << " slots, " << CountDesigns(*build->level)
                            << " content designs)";
            } catch (const std::exception& e) {
                out << " (cannot be loaded: " << e.what() << ")";
            }
            out << "\n";
        }
    }
    return true;
}

} // namespace Pindlewood
