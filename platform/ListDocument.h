#pragma once

#include "serialization/ISerializable.h"

#include <functional>
#include <memory>
#include <string>

// Reads a list document of the data catalogue: one stored object per block, as the storages and
// the asset documents hold them. The loaders that keep the objects drive it and decide which ones
// they take. Reading never throws: a keyed entry, a block that cannot be read and an object the
// loader does not take are each logged, naming the item by its place, and skipped, while the
// rest of the document is read. Main thread only.
namespace Platform {

class ListDocument {
public:
    // How the log messages speak of the items.
    struct Wording {
        // Names an item; its place in the document (from 1) follows.
        std::string item;
        // What a keyed entry is not ("an asset").
        std::string keyedIsNot;
        // What an object that the loader does not take is not.
        std::string refusedIsNot;
    };
    // Answers whether the loader keeps the object.
    using Take = std::function<bool(const std::shared_ptr<Kovrel::Serialization::ISerializable>& item)>;

    // Hands every stored object of the document to `take`, in document order.
    static void ReadItems(const std::string& text, const Wording& wording, const Take& take);
};

} // namespace Platform
