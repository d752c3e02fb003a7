#pragma once

#include "board/SlotContent.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
class SpaceContext;
} // namespace Platform

// A block without a body that draws the outline of a field area over its slots. All layout
// blocks of one field that name the same slot-body template share one slot body, found in the
// field context by the name of its scene object or made from the template the first time, and the
// outline is the union of their slots. It is not destroyable: hits on its slot reach it and do
// nothing, and it lives as long as the field. Its blocking type applies to falling like any
// block's. The slot calls OnChangeSlot whenever the block is put into a slot.
namespace KMatchThree::Core {

class ISlotsBody;

class LayoutBlock : public Block {
public:
    // The slot bodies that layout blocks made, kept as an argument of the field context so that
    // they end with it. Their scene objects hang under the field's root; the list holds them as
    // well, so a body made for a field without a root is not lost at once.
    class SlotBodies final {
    public:
        std::vector<std::shared_ptr<Platform::SceneObject>> roots;
    };

    // The name of the slot-body template in the asset catalogue, and of its scene object.
    std::string slotRenderer;

    // The shared slot body this block draws into, while it is live.
    std::shared_ptr<ISlotsBody> slotsBody() const;

    // No body is taken from the pool.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    // Adds the coordinates of the block's slots to the field-area renderer of the shared slot
    // body. A catalogue without the template, or a template without a slot body, is logged and
    // nothing is drawn.
    void OnChangeSlot() override;

    // The block keys, then "slotRenderer".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    // The first live slot body of the context whose scene object carries the name: the bodies of
    // the context's members in registration order, then those that layout blocks made.
    static std::shared_ptr<ISlotsBody> Find(const Platform::SpaceContext& context, const std::string& name);
    std::shared_ptr<ISlotsBody> Emit(Platform::SpaceContext& context) const;

    std::weak_ptr<ISlotsBody> slotsBodyRef;
};

} // namespace KMatchThree::Core
