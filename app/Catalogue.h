#pragma once

#include "utility/KDebug.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>

namespace Pindlewood {

// Counts the errors the log hub hands on while it lives (messages the hub held from before are
// not counted).
class ErrorCount {
public:
    ErrorCount();
    ~ErrorCount();
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;
    std::size_t Count() const;

private:
    class Counter;
    std::shared_ptr<Counter> counter;
};

struct CatalogueReport {
    // Whether the folder exists.
    bool found = false;
    // How many errors reading it logged (a missing, cut-off or damaged file, a design naming an
    // unknown prototype, ...): each is on the log hub, naming its file.
    std::size_t problems = 0;
};

// Reads every document of the data catalogue afresh (the content storage, the body templates, the
// integrations, the store catalogue and its product listings, the UI colour scheme, every
// language's texts, the level catalogue and every level file) and writes what it holds to `out`.
// The body templates go into the game's own catalogue while that is still unread, else into one of
// the report's own, so each body file is read, logged and counted once. The game checks its
// catalogue with it before it starts.
CatalogueReport ReportCatalogue(const std::filesystem::path& folder, std::ostream& out);

} // namespace Pindlewood
