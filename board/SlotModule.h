#pragma once

#include "board/Slot.h"
#include "platform/EntityModule.h"
#include "utility/GridPoint.h"
#include "utility/Vector.h"

#include <memory>
#include <vector>

// The binding of a slot content to its slot, or for a big content to the slots of its shape. A
// content attaches its module when it joins the field (a multiple one when it is big); slots
// evict, link and release contents through it. A bare slot offers a fixed module over itself, so
// bombs and boosters can treat it like a content's module.
//
// Modules refer to their slots weakly: the slot map holds the slots, and a slot holds its
// contents. (Inside these classes the slot and slot-map types are written Core::Slot and
// Core::Slots, since the modules have operations of those names.)
namespace KMatchThree::Core {

class SlotModule : public Platform::EntityModule {
public:
    virtual Platform::GridPoint Center() const = 0;
    virtual Platform::Vector2 Position() const = 0;
    // The module's slots, the centre first.
    virtual std::vector<std::shared_ptr<Core::Slot>> Slots() const = 0;
    virtual bool HasSlot() const { return !Slots().empty(); }
    virtual bool Has(const std::shared_ptr<Core::Slot>& slot) const;
    virtual void SetCenterSlot(const std::shared_ptr<Core::Slot>& slot) = 0;
    virtual void Remove(const std::shared_ptr<Core::Slot>& slot) = 0;
    // The first slot, or none.
    virtual std::shared_ptr<Core::Slot> Slot() const;

    // For each slot, in order, the contents of its list keyed by C itself; a single module gives
    // its slot's first content of C's kind when it is a live C.
    template <class C> std::vector<std::shared_ptr<C>> GetContent() const;
    // Slot::AddContent on each slot, in order.
    void AddContent(const std::shared_ptr<SlotContent>& content) const;
    template <class C> bool HasBaseContent() const {
        for (auto& slot : Slots())
            if (slot->HasBaseContent<C>())
                return true;
        return false;
    }
    template <class C> bool HasContent() const {
        for (auto& slot : Slots())
            if (slot->HasContent<C>())
                return true;
        return false;
    }
};

// The module of an ordinary content: one slot or none.
class SingleSlotModule final : public SlotModule {
public:
    // The slot's coordinate; a module without a slot has none (a null-reference error).
    Platform::GridPoint Center() const override;
    // The zero vector without a slot.
    Platform::Vector2 Position() const override;
    // The slot while it is alive.
    std::vector<std::shared_ptr<Core::Slot>> Slots() const override;
    // Asked by every falling chip in every frame; no reference is taken for the answer.
    bool HasSlot() const override { return !slotRef.expired(); }
    bool Has(const std::shared_ptr<Core::Slot>& slot) const override;
    void SetCenterSlot(const std::shared_ptr<Core::Slot>& slot) override { slotRef = slot; }
    void Remove(const std::shared_ptr<Core::Slot>& slot) override;
    // The slot, alive or not.
    std::shared_ptr<Core::Slot> Slot() const override { return slotRef.lock(); }

private:
    std::weak_ptr<Core::Slot> slotRef;
};

// The module of a big content: the centre slot first, then the covered slots of its shape that
// the board has.
class MultipleSlotModule final : public SlotModule {
public:
    // The first slot's coordinate; the null point without slots.
    Platform::GridPoint Center() const override;
    Platform::Vector2 Position() const override;
    std::vector<std::shared_ptr<Core::Slot>> Slots() const override;
    // The slot becomes the only one and the centre; a big owner is then linked into every slot of
    // the slot map at the centre plus an offset of its shape (offsets off the board are skipped).
    void SetCenterSlot(const std::shared_ptr<Core::Slot>& slot) override;
    void Remove(const std::shared_ptr<Core::Slot>& slot) override;
    std::shared_ptr<Core::Slot> Slot() const override;

private:
    std::vector<std::weak_ptr<Core::Slot>> slots;
};

// A slot's own module over itself; it never follows contents.
class TempSlotModule final : public SlotModule {
public:
    explicit TempSlotModule(const std::shared_ptr<Core::Slot>& slot) : slotRef(slot) {}

    Platform::GridPoint Center() const override;
    Platform::Vector2 Position() const override;
    std::vector<std::shared_ptr<Core::Slot>> Slots() const override;
    // Refused: the engine log gets "It is not supported!" and nothing changes.
    void SetCenterSlot(const std::shared_ptr<Core::Slot>& slot) override;
    void Remove(const std::shared_ptr<Core::Slot>& slot) override;

private:
    std::weak_ptr<Core::Slot> slotRef;
};

template <class C> std::vector<std::shared_ptr<C>> SlotModule::GetContent() const {
    std::vector<std::shared_ptr<C>> found;
    // A template cannot be overridden, so the single module's own rule is chosen here.
    if (dynamic_cast<const SingleSlotModule*>(this)) {
        if (auto slot = Slot())
            if (auto item = slot->template GetContent<C>())
                if (auto* entity = dynamic_cast<const Platform::SpaceEntity*>(item.get());
                    entity && entity->IsAlive())
                    found.push_back(std::move(item));
        return found;
    }
    for (auto& slot : Slots())
        if (auto list = slot->template GetAllContent<C>())
            found.insert(found.end(), list->begin(), list->end());
    return found;
}

} // namespace KMatchThree::Core
