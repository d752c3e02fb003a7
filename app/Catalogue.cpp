#include "app/Catalogue.h"

#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/SlotInfo.h"
#include "level/BuildLevelNode.h"
#include "meta/InitialPoint.h"
#include "meta/LevelMap.h"
#include "meta/StoreItem.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "platform/FakePurchaseService.h"
#include "platform/ProjectParameters.h"
#include "platform/PropertyFile.h"
#include "platform/ServiceIntegration.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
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

// Messages the hub held from before (delivered first, in order) are skipped.
class ErrorCount::Counter final : public Kovrel::KDebug::ILogger {
public:
    Counter() : backlog(Kovrel::KDebug::Log::HeldMessages().size()) {}
    void OnLogMessage(const Kovrel::KDebug::IMessage& message) override {
        if (backlog > 0) {
            --backlog;
            return;
        }
        if (message.Kind() != Kovrel::KDebug::MessageKind::Plain)
            ++errors;
    }
    std::size_t errors = 0;

private:
    std::size_t backlog;
};

ErrorCount::ErrorCount() : counter(std::make_shared<Counter>()) { Kovrel::KDebug::Log::AddLogger(counter); }

ErrorCount::~ErrorCount() { Kovrel::KDebug::Log::RemoveLogger(counter); }

std::size_t ErrorCount::Count() const { return counter->errors; }

CatalogueReport ReportCatalogue(const std::filesystem::path& folder, std::ostream& out) {
    CatalogueReport report;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        out << "No data catalogue at " << folder.string() << "\n";
        return report;
    }
    report.found = true;
    ErrorCount errors;
    Platform::CatalogText::SetRoot(folder);
    out << "Data catalogue " << folder.string() << "\n";

    // The body templates are read once: into the game's catalogue when nothing has filled it yet
    // (the content prototypes look their sprites up in it, so it is filled first), else afresh
    // into a catalogue of the report's own. A damaged body file is thus logged and counted once.
    Platform::AssetCatalog afresh;
    const Platform::AssetCatalog* bodies = &afresh;
    if (!Platform::AssetCatalog::IsMainFilled())
        bodies = &Platform::AssetCatalog::Main();
    else
        afresh.LoadFolder(Platform::CatalogText::BodiesFolder);

    KMatchThree::Core::LevelContent::storage().Reload();
    auto prototypes = KMatchThree::Core::LevelContent::storage().GetItems();
    out << "  content prototypes: " << prototypes.size() << "\n";
    for (auto& prototype : prototypes)
        out << "    " << prototype->GetID().value_or("(no ID)") << "\n";

    out << "  body templates: " << bodies->Names(Platform::BodyTemplate::KindName).size() << ", sounds: "
        << bodies->Names(Platform::Sound::KindName).size() << "\n";

    Platform::ServiceIntegration::storage().Reload();
    out << "  service integrations: " << Platform::ServiceIntegration::storage().GetItems().size() << "\n";
    Kovrel::Store::StoreItem::storage().Reload();
    out << "  store items: " << Kovrel::Store::StoreItem::storage().GetItems().size()
        << ", store products: " << Platform::Purchasing::FakePurchaseService::ReadProducts().size() << "\n";
    KMatchThree::Seasons::LevelMap::storage().Reload();
    out << "  level maps: " << KMatchThree::Seasons::LevelMap::storage().GetItems().size() << "\n";
    // The property documents are read on first use; the game reads them afresh after the check.
    Platform::PropertyFile::Reset();
    for (const std::string& name : {Platform::PropertyFile::ProjectSettings, Platform::ProjectParameters::DocumentName})
        out << "  " << name << ": " << Platform::PropertyFile::Named(name).Values().size() << " properties\n";
    Platform::PropertyFile::Reset();
    Platform::TintScheme::ReloadMain();
    // Every language's texts, each read once (the list reads the default language's); the game
    // reads its own afresh when it first needs them.
    Platform::TextTable::Reset();
    auto languages = Platform::TextTable::Languages();
    out << "  languages:";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (i > 0)
            Platform::TextTable::Learn(languages[i].name);
        out << " " << languages[i].name;
    }
    out << "\n";
    Platform::TextTable::Reset();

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
    report.problems = errors.Count();
    return report;
}

} // namespace Pindlewood
