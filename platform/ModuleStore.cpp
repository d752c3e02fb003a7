/*
 * Keeps the save modules of one file as slots, each holding a stored text, a live module or both.
 * ReadText fills the slots with texts, Get makes a module from its text on first request, and
 * SetDirty on a module leads back through its store pointer to OnModuleDirty, which drops the text
 * so that ToText serializes the module instead. ReadFile and WriteFile wrap this in the sealed
 * envelope. The modules point at their store without owning it, so the store detaches them before
 * it lets them go.
 */
#include "platform/ModuleStore.h"

#include "platform/AtomicFile.h"
#include "platform/KeyedDocument.h"
#include "platform/SealedText.h"
#include "serialization/Reader.h"
#include "serialization/Serializator.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"
#include "utility/OrderedMap.h"

#include <algorithm>
#include <cctype>

namespace Platform {

SaveModule::~SaveModule() = default;

void SaveModule::SetDirty() {
    // A module that was detached, or was not made by a store, has no store, and the call does
    // nothing.
    if (store)
        store->OnModuleDirty(*this);
}

ModuleStore::ModuleStore(std::string name) : name(std::move(name)) {}

ModuleStore::~ModuleStore() { Detach(); }

// Callers may still hold these modules, so the pointer back is cut: a later SetDirty then does
// nothing instead of reaching a store that is gone or has dropped them.
void ModuleStore::Detach() {
    for (auto& slot : slots)
        if (slot.module) {
            slot.module->store = nullptr;
            slot.module->dirty = false;
        }
}

std::string ModuleStore::KeyOf(std::type_index type) {
    const auto* info = Kovrel::Utilities::TypeCatalog::Application().Find(type);
    if (!info)
        throw Kovrel::InvalidOperationError(std::string("A save module must be a registered stored class: ") + type.name());
    std::string key = info->Name();
    // The unsigned char matters: tolower is undefined for negative values, which a plain char can
    // hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

ModuleStore::Slot* ModuleStore::Find(const std::string& key) {
    for (auto& slot : slots)
        if (slot.key == key)
            return &slot;
    return nullptr;
}

const ModuleStore::Slot* ModuleStore::Find(const std::string& key) const {
    return const_cast<ModuleStore*>(this)->Find(key);
}

std::shared_ptr<SaveModule> ModuleStore::Get(const std::string& key, std::type_index type,
                                             const std::function<std::shared_ptr<SaveModule>()>& make) {
    Slot* slot = Find(key);
    if (slot && slot->module) {
        // Compares the exact class, so a module of a derived class is refused as well.
        if (std::type_index(typeid(*slot->module)) != type)
            throw Kovrel::InvalidCastError("The module \"" + key + "\" of store \"" + name + "\" is of another type");
        return slot->module;
    }
    auto module = make();
    module->store = this;
    // The slot gets its module only after the read, so a SetDirty call made during it matches no
    // slot and the stored text is kept.
    if (slot && slot->text)
        Kovrel::Serialization::Serializator::FromTextData(*module, *slot->text);
    // Adding a module does not make the store dirty, though ToText includes it from now on.
    if (!slot) {
        slots.push_back(Slot{key, std::nullopt, nullptr});
        slot = &slots.back();
    }
    slot->module = module;
    return module;
}

bool ModuleStore::Has(const std::string& key) const { return Find(key) != nullptr; }

std::vector<std::string> ModuleStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& slot : slots)
        keys.push_back(slot.key);
    return keys;
}

void ModuleStore::Clear() {
    Detach();
    slots.clear();
    ClearEntries();
    // The emptied store still has to reach the file, so it counts as a change.
    dirty = true;
}

void ModuleStore::OnModuleDirty(SaveModule& module) {
    for (auto& slot : slots)
        if (slot.module.get() == &module) {
            // From now on the module's own text is what gets written.
            slot.text.reset();
            module.dirty = true;
            dirty = true;
            return;
        }
}

std::string ModuleStore::ToText() const {
    Kovrel::OrderedMap<std::string, std::string> modules;
    // Every slot has a text or a module: ReadText makes slots with a text, Get sets the module,
    // and a text is dropped only where a module is present. While a text remains it wins over the
    // module.
    for (auto& slot : slots)
        modules.Set(slot.key, slot.text ? *slot.text : Kovrel::Serialization::Serializator::ToRaw(slot.module.get()));
    return KeyedDocument([&](Kovrel::Serialization::Writer& block) {
        block.Write("store", name);
        block.Write("modules", modules);
        WriteEntries(block);
    });
}

bool ModuleStore::IsOwnDocument(Kovrel::Serialization::Reader reader) const {
    std::string storeName;
    // The name is compared too, so the document of another store is refused even though it has the
    // same shape.
    return reader.FindEntry("modules") && reader.Read("store", storeName) && storeName == name;
}

bool ModuleStore::ReadText(std::string_view text) {
    Kovrel::Serialization::Reader reader(text);
    if (!IsOwnDocument(reader))
        return false;
    const auto* modules = reader.FindEntry("modules");
    // Built apart from the live slots, which are replaced only once the whole list is read.
    std::vector<Slot> read;
    for (auto& entry : modules->childs) {
        if (!entry.key || !entry.value || !entry.childs.empty()) {
            Kovrel::KDebug::Log::Error("Store \"" + name + "\": an entry of \"modules\" is not a module text; skipped");
            continue;
        }
        // The first entry of a repeated key wins; later ones are dropped without a message.
        bool repeated = std::any_of(read.begin(), read.end(), [&](const Slot& s) { return s.key == *entry.key; });
        if (!repeated)
            read.push_back(Slot{std::string(*entry.key), std::string(*entry.value), nullptr});
    }
    // Modules handed out before this read no longer belong to the store; the next Get makes new
    // ones from the new texts.
    Detach();
    slots = std::move(read);
    ClearEntries();
    ReadEntries(reader);
    dirty = false;
    return true;
}

ModuleStore::FileState ModuleStore::ReadFile(const std::filesystem::path& path, const std::optional<std::string>& key,
                                             std::string* bytes, bool takeIn) {
    AtomicFile::RemoveTemporaries(path);
    std::error_code error;
    // symlink_status does not follow a link, so a link whose target is gone counts as present and
    // goes on to the read instead of being reported as Missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return FileState::Missing;
    auto file = AtomicFile::Read(path);
    if (!file) {
        Kovrel::KDebug::Log::Error("Store \"" + name + "\": " + path.string() + " cannot be read");
        return FileState::Damaged;
    }
    auto opened = SealedText::Open(*file, key);
    if (!opened.text) {
        Kovrel::KDebug::Log::Error("Store \"" + name + "\": " + path.string() + " is damaged: " + opened.problem);
        return FileState::Damaged;
    }
    // Without takeIn only the store name and the "modules" entry are checked, and the slots stay
    // as they are.
    bool whole = takeIn ? ReadText(*opened.text) : IsOwnDocument(Kovrel::Serialization::Reader(*opened.text));
    if (!whole) {
        Kovrel::KDebug::Log::Error("Store \"" + name + "\": " + path.string() + " does not hold this store's document");
        return FileState::Damaged;
    }
    // Filled only for a whole file, with the bytes as they were on disk, still sealed.
    if (bytes)
        *bytes = std::move(*file);
    return FileState::Whole;
}

bool ModuleStore::WriteFile(const std::filesystem::path& path, const std::optional<std::string>& key) {
    std::error_code error;
    // The error is not looked at here: without the directory the write below fails and answers for
    // it. Mode 0600 lets only the owner read and write the file.
    std::filesystem::create_directories(path.parent_path(), error);
    if (!AtomicFile::Write(path, SealedText::Seal(ToText(), key), 0600))
        return false;
    // Reached only after a successful write, so after a failed one the store stays dirty and can
    // be written again.
    MarkClean();
    return true;
}

// Dropped texts do not come back: a module that was once dirty is serialized anew on every later
// write.
void ModuleStore::MarkClean() {
    for (auto& slot : slots)
        if (slot.module)
            slot.module->dirty = false;
    dirty = false;
}

bool ModuleStore::SetAside(const std::filesystem::path& path) { return AtomicFile::SetAside(path).has_value(); }

} // namespace Platform
