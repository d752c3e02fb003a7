#include "board/LayoutBlock.h"

#include "board/Field.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/AssetCatalog.h"
#include "platform/PlacedEntity.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

namespace {

std::shared_ptr<SlotsBody> Named(const std::shared_ptr<SlotsBody>& body, const std::string& name) {
    if (!body || body->IsDestroyed())
        return nullptr;
    auto object = body->Owner();
    return object && !object->IsDestroyed() && object->Name() == name ? body : nullptr;
}

bool IsLive(const std::shared_ptr<SlotsBody>& body) {
    return body && !body->IsDestroyed() && body->Owner() && !body->Owner()->IsDestroyed();
}

} // namespace

std::shared_ptr<SlotsBody> LayoutBlock::slotsBody() const {
    auto body = slotsBodyRef.lock();
    return IsLive(body) ? body : nullptr;
}

std::shared_ptr<SlotsBody> LayoutBlock::Find(const Platform::SpaceContext& context, const std::string& name) {
    for (auto& member : context.Members())
        if (auto placed = std::dynamic_pointer_cast<Platform::PlacedEntity>(member))
            if (auto body = Named(std::dynamic_pointer_cast<SlotsBody>(placed->Body()), name))
                return body;
    if (auto made = context.GetArgument<SlotBodies>())
        for (auto& root : made->roots)
            if (auto body = Named(root ? root->GetComponent<SlotsBody>() : nullptr, name))
                return body;
    return nullptr;
}

std::shared_ptr<SlotsBody> LayoutBlock::Emit(Platform::SpaceContext& context) const {
    auto owner = field();
    auto parent = owner ? owner->root : nullptr;
    auto body = Platform::AssetCatalog::Main().InstantiateBody<SlotsBody>(slotRenderer, parent);
    if (!body) {
        Kovrel::KDebug::Log::Error("LayoutBlock '" + GetID().value_or("") +
                                   "': no slot body template named '" + slotRenderer + "'");
        return nullptr;
    }
    auto object = body->Owner();
    // Found again by this name, whatever the template calls its root.
    object->SetName(slotRenderer);
    object->ResetLocal();
    auto made = context.GetArgument<SlotBodies>();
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
        slotsBodyRef = body;
    }
    auto renderer = body->slotRenderer();
    if (!renderer) {
        Kovrel::KDebug::Log::Error("LayoutBlock '" + GetID().value_or("") + "': the slot body '" +
                                   slotRenderer + "' has no slot renderer");
        return;
    }
    std::vector<Platform::GridPoint> coordinates;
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
