#pragma once

#include "serialization/ISerializable.h"
#include "serialization/ReaderCore.h"

#include <functional>
#include <memory>
#include <string>

// Reads a list document of the data catalogue: one stored object per block, as the storages and
// the asset documents hold them. The loaders that keep the objects drive it and decide which ones
// they take. Reading never throws: a keyed entry, a block that cannot be read and an object the
// loader does not take are each logged, naming the item by its place, and skipped, while the
// rest of the document is read. A document cut off before its end keeps the items finished
// before the cut and is reported as cut off; one that holds no block has no items and is
// reported too. Main thread only.
namespace Platform {

class ListDocument {
public:
    // How the log messages speak of the document and its items.
    struct Wording {
        // The document, as its messages name it ("Data/LevelContent.ks").
        std::string document;
        // Names an item; its place in the document (from 1) follows.
        std::string item;
        // What a keyed entry is not ("an asset").
        std::string keyedIsNot;
        // What an object that the loader does not take is not.
        std::string refusedIsNot;
    };
    // Answers whether the loader keeps the object.
    using Take = std::function<bool(const std::shared_ptr<Kovrel::Serialization::ISerializable>& item)>;

    // Hands every stored object of the document to `take`, in document order. Answers how the
    // document ended (closed, cut off, or without a block).
    static Kovrel::Serialization::Reader::DocumentState ReadItems(const std::string& text, const Wording& wording,
                                                                   const Take& take);
};

} // namespace Platform
