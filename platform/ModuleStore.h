#pragma once

#include "platform/SaveModule.h"
#include "utility/Errors.h"
#include "utility/TypeCatalog.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Kovrel::Serialization {
class Reader;
class Writer;
} // namespace Kovrel::Serialization

// The modules of one stored file, in file order, under their keys (the type's short name in lower
// case, "levelprogressmodule"). A module is made from its stored text the first time it is asked
// for ("materialised"); until then, and until it is first marked dirty, the store keeps the text
// it read and writes it back byte for byte, so a module of a later version, or one whose class
// this run never touches, loses nothing. The store's text is a document of the keyed text format:
//
//   "store": the store's name;
//   "modules": one entry per module key, its value the module's own document text;
//   what a derived store adds after them (the settings' key-value entries).
//
// It reads and writes its file through the sealed envelope (digest, cipher), set-aside of files
// that do not read whole, and crash-safe replacement. Main thread only.
namespace Platform {

class ModuleStore {
public:
    // Where a file read came from.
    enum class FileState { Missing, Whole, Damaged };

    explicit ModuleStore(std::string name);
    virtual ~ModuleStore();
    ModuleStore(const ModuleStore&) = delete;
    ModuleStore& operator=(const ModuleStore&) = delete;

    const std::string& Name() const { return name; }

    // The module of type T, made (from its stored text when there is one) and added when missing.
    template <class T> std::shared_ptr<T> Get() {
        static_assert(std::is_base_of_v<SaveModule, T>, "a store holds save modules");
        auto module = Get(KeyOf<T>(), typeid(T), [] { return std::make_shared<T>(); });
        auto typed = std::dynamic_pointer_cast<T>(module);
        if (!typed)
            throw Kovrel::InvalidCastError("The module \"" + KeyOf<T>() + "\" of store \"" + name + "\" is of another type");
        return typed;
    }
    // True when the key has a module or a stored text.
    bool Has(const std::string& key) const;
    // Every key, in file order, then the keys added this run.
    std::vector<std::string> Keys() const;
    // Drops every module and text; the next write stores an empty file.
    void Clear();

    // Whether something waits to be written.
    bool IsDirty() const { return dirty; }
    // Marks the store itself (its own entries) for the next write.
    void MarkDirty() { dirty = true; }

    // The store's document as it would be written now.
    std::string ToText() const;

    // A module's key: its registered class's short name in lower case. An unregistered class is
    // an invalid-operation error.
    static std::string KeyOf(std::type_index type);
    template <class T> static std::string KeyOf() { return KeyOf(typeid(T)); }
    static std::string KeyOf(const SaveModule& module) { return KeyOf(typeid(module)); }

protected:
    // Reads a document into the store; false (nothing changed) when it is not this store's
    // document. Text of a module that fails to read inside is the module's affair: it is kept.
    bool ReadText(std::string_view text);
    // Reads the file and, when it is whole, takes it in (or only checks it). Damaged files are
    // logged.
    FileState ReadFile(const std::filesystem::path& path, const std::optional<std::string>& key,
                       std::string* bytes = nullptr, bool takeIn = true);
    // Seals the current text and replaces the file; false when the write failed (logged).
    bool WriteFile(const std::filesystem::path& path, const std::optional<std::string>& key);
    // Moves a damaged file aside; false when it stays in place (logged), and then the store must
    // not write over it.
    static bool SetAside(const std::filesystem::path& path);
    // Forgets that something waits to be written.
    void MarkClean();

    // What a derived store writes after the modules and reads back.
    virtual void WriteEntries(Kovrel::Serialization::Writer&) const {}
    virtual void ReadEntries(const Kovrel::Serialization::Reader&) {}
    virtual void ClearEntries() {}

private:
    friend class SaveModule;

    struct Slot {
        std::string key;
        // The stored text, while the module has not been marked dirty.
        std::optional<std::string> text;
        std::shared_ptr<SaveModule> module;
    };

    bool IsOwnDocument(Kovrel::Serialization::Reader reader) const;
    std::shared_ptr<SaveModule> Get(const std::string& key, std::type_index type,
                                    const std::function<std::shared_ptr<SaveModule>()>& make);
    void OnModuleDirty(SaveModule& module);
    void Detach();
    Slot* Find(const std::string& key);
    const Slot* Find(const std::string& key) const;

    std::string name;
    std::vector<Slot> slots;
    bool dirty = false;
};

} // namespace Platform
