// Seals the plain source of an enciphered storage of the data catalogue ("Integrations") with
// the catalogue's key, after checking that every item of it reads. tools/seal_storage.sh runs it.
#include "app/ApplicationTypes.h"
#include "platform/AtomicFile.h"
#include "platform/CatalogCipher.h"
#include "platform/CatalogText.h"
#include "platform/PrototypeStorage.h"
#include "platform/StorageElement.h"
#include "utility/KDebug.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char* Usage = R"(Usage: pindlewood_seal_storage [--data DIR] SOURCE NAME
Seals the plain storage document SOURCE with the key of the data catalogue DIR (default: the
shipped one) into DIR/Data/NAME.ks. Nothing is written when an item of SOURCE does not read.
)";

// Status 1 is for work that failed; a wrong number of arguments prints the usage and gives 2
// instead.
int Refuse(const std::string& reason) {
    std::cerr << "pindlewood_seal_storage: " << reason << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path data;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--data" && i + 1 < argc)
            data = argv[++i];
        else
            arguments.push_back(arg);
    }
    if (arguments.size() != 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::filesystem::path source = arguments[0];
    const std::string name = arguments[1];
    // Must happen before sealing, since both the key and the target folder come from the
    // catalogue's root. Without --data the root stays at its default.
    if (!data.empty())
        Platform::CatalogText::SetRoot(data);
    // This logger keeps the messages so that they can be counted later, while the second one shows
    // them to the user. It is added before the types are registered, so a message from
    // registration also stops the sealing.
    auto errors = std::make_shared<Kovrel::KDebug::MemoryLogger>();
    Kovrel::KDebug::Log::AddLogger(errors);
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    Pindlewood::RegisterApplicationTypes();

    // The second argument caps the source at 16 MiB (16 times 2 to the 20th bytes).
    auto plain = Platform::AtomicFile::Read(source, 16u << 20);
    if (!plain)
        return Refuse("cannot read " + source.string());
    // A trial storage that is never written out: it parses the same text that is sealed below, so
    // the check and the output cannot differ.
    Platform::PrototypeStorage<Platform::IStorageElement> check(name);
    check.LoadText(*plain);
    // The empty test is needed as well, because a document without items may load without a
    // message.
    if (errors->Count() > 0 || check.GetItems().empty())
        return Refuse(source.string() + " does not read cleanly; nothing is sealed");
    // The original text is sealed byte for byte, not a new serialization of the parsed items.
    auto sealed = Platform::CatalogCipher::Seal(*plain);
    if (!sealed)
        return Refuse("the catalogue has no key");
    // The name "Integrations" gives the file Integrations.ks in the root's data folder.
    auto target = Platform::CatalogText::Root() / Platform::CatalogText::DataFolder / (name + ".ks");
    if (!Platform::AtomicFile::Write(target, *sealed, 0644))
        return Refuse("cannot write " + target.string());
    std::cout << "sealed " << check.GetItems().size() << " items of " << source.string() << " into "
              << target.string() << "\n";
    return 0;
}
