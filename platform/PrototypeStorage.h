#pragma once

#include "platform/StorageElement.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A named storage of stored prototypes, read from the data catalogue's file "Data/{name}.ks" on
// first use (or by Load at launch for storages marked for preloading). The file is a list
// document: one stored object per block, in the order the storage keeps them. Reading never
// throws: a missing or empty file gives no items, an item that cannot be read or is not of the
// storage's kind is skipped, and each case is logged with the storage's name, while the good
// items are kept. Enciphered storages are given the decoder that turns the file's text into the
// document. Main thread only.
namespace Platform {

class PrototypeStorageBase {
public:
    using Decoder = std::function<std::optional<std::string>(const std::string& text)>;

    explicit PrototypeStorageBase(std::string name) : name(std::move(name)) {}
    virtual ~PrototypeStorageBase() = default;
    PrototypeStorageBase(const PrototypeStorageBase&) = delete;
    PrototypeStorageBase& operator=(const PrototypeStorageBase&) = delete;

    const std::string& Name() const { return name; }
    std::string FileName() const { return name + ".ks"; }
    void SetDecoder(Decoder value) { decoder = std::move(value); }

    bool IsLoaded() const { return loaded; }
    // Reads the file when the storage has not read it yet.
    void Load() const;
    // Reads the file again, replacing the items.
    void Reload() const;
    // Reads the items from a document text instead of the catalogue file (tools and tests).
    void LoadText(const std::string& text) const;

protected:
    virtual bool Accepts(const Kovrel::Serialization::ISerializable& item) const = 0;
    const std::vector<std::shared_ptr<IStorageElement>>& Elements() const {
        Load();
        return elements;
    }

private:
    void Parse(const std::string& text, const std::string& document) const;

    std::string name;
    Decoder decoder;
    mutable bool loaded = false;
    mutable std::vector<std::shared_ptr<IStorageElement>> elements;
};

// The storage of items of kind T (which implements IStorageElement).
template <class T> class PrototypeStorage final : public PrototypeStorageBase {
public:
    using PrototypeStorageBase::PrototypeStorageBase;

    // Every item in file order.
    std::vector<std::shared_ptr<T>> GetItems() const { return GetItems<T>(); }
    // Every item that is a C, in file order.
    template <class C> std::vector<std::shared_ptr<C>> GetItems() const {
        std::vector<std::shared_ptr<C>> found;
        for (auto& element : Elements())
            if (auto typed = std::dynamic_pointer_cast<C>(element))
                found.push_back(std::move(typed));
        return found;
    }
    // The first item that is a C, or none.
    template <class C = T> std::shared_ptr<C> GetItem() const {
        for (auto& element : Elements())
            if (auto typed = std::dynamic_pointer_cast<C>(element))
                return typed;
        return nullptr;
    }
    // The first item that is a C and whose ID equals `id` exactly, or none.
    template <class C = T> std::shared_ptr<C> GetItem(const std::string& id) const {
        for (auto& element : Elements())
            if (auto typed = std::dynamic_pointer_cast<C>(element))
                if (auto itemID = element->GetID(); itemID && *itemID == id)
                    return typed;
        return nullptr;
    }
    // The first item that is a C and carries the DefaultElement mark, or none.
    template <class C = T> std::shared_ptr<C> GetDefaultItem() const {
        for (auto& element : Elements())
            if (auto typed = std::dynamic_pointer_cast<C>(element))
                if (HasMark(element->GetStorageMarks(), StorageMarks::DefaultElement))
                    return typed;
        return nullptr;
    }

protected:
    bool Accepts(const Kovrel::Serialization::ISerializable& item) const override {
        return dynamic_cast<const T*>(&item) != nullptr;
    }
};

} // namespace Platform
