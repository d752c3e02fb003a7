/*
 * Gets hold of a slot body shared by name and adds the block's slot coordinates to its field-area
 * renderer. OnChangeSlot drives it: the cached weak reference is tried first, then a search of the
 * context, then a new body from the template. Blocks meet through the context alone, since a body
 * made by one is listed there under the template name and the next block's search finds it.
 */
#include "board/LayoutBlock.h"

#include "board/Field.h"
#include "board/ISlotsBody.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/AssetCatalog.h"
#include "platform/Component.h"
#include "platform/EntityBody.h"
#include "platform/PlacedEntity.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

namespace {

// The scene object of a live body; none when the body or its object is destroyed.
std::shared_ptr<Platform::SceneObject> LiveObject(const std::shared_ptr<ISlotsBody>& body) {
    // The interface is cast sideways to the component that implements it, as the destroyed flag
    // and the owner belong to the component. A null body casts to null and gives none.
    auto component = std::dynamic_pointer_cast<Platform::Component>(body);
    if (!component || component->IsDestroyed())
        return nullptr;
    auto object = component->Owner();
    return object && !object->IsDestroyed() ? object : nullptr;
}

std::shared_ptr<ISlotsBody> Named(const std::shared_ptr<ISlotsBody>& body, const std::string& name) {
    auto object = LiveObject(body);
    return object && object->Name() == name ? body : nullptr;
}

bool IsLive(const std::shared_ptr<ISlotsBody>& body) { return LiveObject(body) != nullptr; }

} // namespace

std::shared_ptr<ISlotsBody> LayoutBlock::slotsBody() const {
    // A body can still be held by someone after its scene object was destroyed, so a successful
    // lock is not enough and the liveness is tested as well.
    auto body = slotsBodyRef.lock();
    return IsLive(body) ? body : nullptr;
}

std::shared_ptr<ISlotsBody> LayoutBlock::Find(const Platform::SpaceContext& context, const std::string& name) {
    for (auto& member : context.Members())
        if (auto placed = std::dynamic_pointer_cast<Platform::PlacedEntity>(member))
            if (auto body = Named(std::dynamic_pointer_cast<ISlotsBody>(placed->Body()), name))
                return body;
    // A null root yields a null body, which Named turns down like a dead one, so the search simply
    // goes on.
    if (auto made = context.GetArgument<SlotBodies>())
        for (auto& root : made->roots)
            if (auto body = Named(root ? root->GetComponent<ISlotsBody>() : nullptr, name))
                return body;
    return nullptr;
}

std::shared_ptr<ISlotsBody> LayoutBlock::Emit(Platform::SpaceContext& context) const {
    auto owner = field();
    auto parent = owner ? owner->root : nullptr;
    auto body = Platform::AssetCatalog::Main().InstantiateBody<ISlotsBody>(slotRenderer, parent);
    if (!body) {
        Kovrel::KDebug::Log::Error("LayoutBlock '" + GetID().value_or("") +
                                   "': no slot body template named '" + slotRenderer + "'");
        return nullptr;
    }
    auto object = LiveObject(body);
    // Found again by this name, whatever the template calls its root.
    object->SetName(slotRenderer);
    object->ResetLocal();
    auto made = context.GetArgument<SlotBodies>();
    // The first block to make a body also creates the list and puts it into the context; later
    // blocks append to that same list.
    if (!made) {
        made = std::make_shared<SlotBodies>();
        context.SetArgument<SlotBodies>(made);
    }
    made->roots.push_back(object);
    return body;
}

void LayoutBlock::OnChangeSlot() {
    Block::OnChangeSlot();
    auto body = slotsBody();
    if (!body) {
        auto context = Context();
        if (!context)
            return;
        body = Find(*context, slotRenderer);
        if (!body)
            body = Emit(*context);
        if (!body)
            return;
        // Stored weakly, so the block does not keep the body alive. Once the body is gone, the
        // next slot change searches or makes one again.
        slotsBodyRef = body;
    }
    auto renderer = body->FieldAreaRenderer();
    if (!renderer) {
        Kovrel::KDebug::Log::Error("LayoutBlock '" + GetID().value_or("") + "': the slot body '" +
                                   slotRenderer + "' has no slot renderer");
        return;
    }
    std::vector<Platform::GridPoint> coordinates;
    // A block without a slot module passes an empty list, which adds no points.
    if (slotModule)
        for (auto& slot : slotModule->Slots())
            coordinates.push_back(slot->coordinate);
    renderer->AddPoints(coordinates);
}

void LayoutBlock::Serialize(Kovrel::Serialization::Writer& writer) const {
    Block::Serialize(writer);
    writer.Write("slotRenderer", slotRenderer);
}

void LayoutBlock::Deserialize(Kovrel::Serialization::Reader& reader) {
    Block::Deserialize(reader);
    reader.Read("slotRenderer", slotRenderer);
}

} // namespace KMatchThree::Core
