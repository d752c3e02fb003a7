#pragma once

#include "serialization/ISerializable.h"

// One typed part of the player's save data or of the game settings (level progress, inventory,
// lives, recorded purchases). It lives in a module store (the save container or the settings
// store) for the whole run, under its type's short name in lower case. Changing a module does
// not write it: the owner marks it dirty, and the store writes its file at the end of the frame.
namespace Platform {

class ModuleStore;

class SaveModule : public Kovrel::Serialization::ISerializable {
public:
    SaveModule() = default;
    // A copy (a cloud copy, a clone) belongs to no store and is clean.
    SaveModule(const SaveModule&) : Object(), ISerializable() {}
    SaveModule& operator=(const SaveModule&) { return *this; }
    ~SaveModule() override;

    // Asks the store to write this module with its next write; nothing for a module in no store.
    void SetDirty();
    bool IsDirty() const { return dirty; }
    ModuleStore* Store() const { return store; }

private:
    friend class ModuleStore;

    ModuleStore* store = nullptr;
    bool dirty = false;
};

} // namespace Platform
