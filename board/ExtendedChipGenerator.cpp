#include "board/ExtendedChipGenerator.h"

#include "board/Chip.h"
#include "board/ChipGeneratorController.h"
#include "board/ChipLimiter.h"
#include "board/ContentInfo.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/AssetCatalog.h"
#include "platform/EntityBody.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/StorageMarks.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::SideFlags;
using Kovrel::Utilities::TypeOf;

namespace {

bool HasName(const std::optional<std::string>& name) { return name && !name->empty(); }

// Puts the object's pivot on the bottom edge of its parent's layout area, at the fraction x of
// its width (an anchor at (x, 0) with no offsets). A parent without a layout area counts as a
// point at its origin.
void AnchorToBottomEdge(Platform::SceneObject& object, float x) {
    auto parent = object.Parent();
    auto layout = parent ? parent->GetComponent<Platform::UIRect>() : nullptr;
    const Platform::Rect area = layout ? layout->LocalRect() : Platform::Rect();
    const Platform::Vector3 current = object.LocalPosition();
    object.SetLocalPosition({area.xMin() + x * area.width, area.yMin(), current.z});
}

} // namespace

// Cases and their variable.

void ExtendedChipGenerator::ECGCase::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("info", info);
    writer.Write("weight", weight);
}

void ExtendedChipGenerator::ECGCase::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("info", info);
    reader.Read("weight", weight);
}

void ECGCasesVariable::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("ECGCases", *value); }

void ECGCasesVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    // The list object stays: a content may hold it already.
    value->clear();
    for (auto& item : reader.ReadCollection<std::shared_ptr<ExtendedChipGenerator::ECGCase>>("ECGCases"))
        if (item)
            value->push_back(std::move(item));
}

// The rule.

std::shared_ptr<ContentInfo> ExtendedChipGenerator::GetNextChipInfo() {
    if (!cases)
        return nullptr;
    auto registered = controller();
    // A case takes part in the draw when every limiter allows its chip and it has a weight above
    // zero: the draw can land on 0 itself, where a case without weight would win the walk.
    auto inDraw = [](const ECGCase& item) { return item.enabled && item.weight > 0; };
    float total = 0;
    for (auto& item : *cases) {
        if (!item)
            continue;
        // A case whose design lost its prototype can make nothing; it takes no share of the draw.
        item->enabled = item->info && item->info->Reference;
        if (item->enabled && registered)
            for (auto& limiter : registered->limiters)
                if (limiter && !limiter->IsAllowed(*item->info->Reference)) {
                    item->enabled = false;
                    break;
                }
        if (inDraw(*item))
            total += item->weight;
    }
    if (total <= 0)
        return nullptr;
    float r = Random().Range(0.0f, total);
    std::shared_ptr<ECGCase> last;
    for (auto& item : *cases) {
        if (!item || !inDraw(*item))
            continue;
        r -= item->weight;
        if (r <= 0)
            return item->info;
        last = item;
    }
    // A draw at the very top of the range can outlast the rounded sum of the weights.
    return last ? last->info : nullptr;
}

Platform::Rect ExtendedChipGenerator::ModifySlotRect(Platform::Rect rect) const {
    const Platform::Vector2 p = Position();
    float xMin = rect.xMin(), yMin = rect.yMin(), xMax = rect.xMax(), yMax = rect.yMax();
    switch (orientationSide) {
    case SideFlags::Right:
        xMin = std::min(xMin, p.x - Slot::Offset);
        break;
    case SideFlags::Left:
        xMax = std::max(xMax, p.x + Slot::Offset);
        break;
    case SideFlags::Top:
        yMin = std::min(yMin, p.y - Slot::Offset);
        break;
    case SideFlags::Bottom:
        yMax = std::max(yMax, p.y + Slot::Offset);
        break;
    default:
        return rect;
    }
    return Platform::Rect::MinMax(xMin, yMin, xMax, yMax);
}

// Design variables.

Kovrel::Routine ExtendedChipGenerator::GetVariblesTypes() const {
    co_yield ChipGenerator::GetVariblesTypes();
    co_yield &TypeOf<ECGCasesVariable>();
}

void ExtendedChipGenerator::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    ChipGenerator::SetupVariable(variable);
    if (auto casesVariable = std::dynamic_pointer_cast<ECGCasesVariable>(variable); casesVariable && casesVariable->value)
        cases = casesVariable->value;
}

// The slot and the orientation.

void ExtendedChipGenerator::OnChangeSlot() {
    ChipGenerator::OnChangeSlot();
    auto slot = slotModule ? slotModule->Slot() : nullptr;
    if (fallingToken && slot == watchedSlot.lock())
        return;
    StopWatchingSlot();
    if (!slot)
        return;
    std::weak_ptr<ExtendedChipGenerator> weak = SharedAs<ExtendedChipGenerator>();
    fallingToken = slot->onCalculateFallingSlot.Add([weak] {
        if (auto self = weak.lock())
            self->OnCalculateFallingSlot();
    });
    watchedSlot = slot;
}

void ExtendedChipGenerator::OnRemoveFromSpace(Platform::PlaySpace& space) {
    StopWatchingSlot();
    ChipGenerator::OnRemoveFromSpace(space);
}

void ExtendedChipGenerator::StopWatchingSlot() {
    if (auto slot = watchedSlot.lock(); slot && fallingToken)
        slot->onCalculateFallingSlot.Remove(*fallingToken);
    fallingToken.reset();
    watchedSlot.reset();
}

void ExtendedChipGenerator::OnCalculateFallingSlot() {
    orientationSide = SideFlags::Null;
    if (auto slot = slotModule ? slotModule->Slot() : nullptr)
        for (auto& [side, target] : slot->falling)
            if (target.lock()) {
                orientationSide = side;
                break;
            }
    // The body's rest pose points down, the usual exit.
    const float angle = orientationSide == SideFlags::Null ? 0.0f : Platform::Sides::Angle(orientationSide) - 270.0f;
    SetDirection(angle);
    if (auto body = BodyObject())
        body->SetLocalRotation(Platform::Quaternion::AngleZ(angle));
}

// The body.

std::vector<std::shared_ptr<Platform::Sprite>> ExtendedChipGenerator::Icons() const {
    std::vector<std::shared_ptr<ECGCase>> ordered;
    if (cases)
        for (auto& item : *cases)
            if (item)
                ordered.push_back(item);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->weight > b->weight; });

    std::vector<std::shared_ptr<Platform::Sprite>> icons;
    for (auto& item : ordered) {
        auto prototype = item->info ? std::dynamic_pointer_cast<Chip>(item->info->Reference) : nullptr;
        if (!prototype || Platform::HasMark(prototype->GetStorageMarks(), Platform::StorageMarks::DefaultElement) ||
            !HasName(prototype->miniIcon))
            continue;
        if (auto sprite = Platform::AssetCatalog::Main().FindSprite(*prototype->miniIcon))
            icons.push_back(std::move(sprite));
    }
    return icons;
}

std::shared_ptr<Platform::EntityBody> ExtendedChipGenerator::EmitBody() {
    auto icons = Icons();
    if (icons.empty())
        return nullptr;
    auto body = ChipGenerator::EmitBody();
    auto root = body ? body->Owner() : nullptr;
    auto area = root ? root->Find("Icons") : nullptr;
    if (!area)
        return body;
    auto renderers = area->GetComponentsInChildren<Platform::SpriteRenderer>(true);
    const std::size_t n = icons.size();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        auto object = renderers[i]->Owner();
        if (!object)
            continue;
        const bool active = i < n;
        object->SetActive(active);
        if (!active)
            continue;
        renderers[i]->SetSprite(icons[i]);
        AnchorToBottomEdge(*object, n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1));
    }
    return body;
}

} // namespace KMatchThree::Core
