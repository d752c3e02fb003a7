#pragma once

#include "board/ChipGenerator.h"
#include "board/ContentInfoVariable.h"
#include "board/SlotContentInterfaces.h"
#include "platform/SideFlags.h"
#include "utility/Event.h"

#include <memory>
#include <optional>
#include <vector>

// A generator that picks each chip from weighted cases of its design, leaving out the cases whose
// chip a chip limiter of the field caps at the moment. It turns its body toward the side where
// chips leave its slot, reaches its slot's rectangle one slot back from there (so the board's
// edge covers where chips come from), and shows the icons of its special chips, most likely
// first.
namespace KMatchThree::Core {

class ContentInfo;
class Slot;

class ExtendedChipGenerator : public ChipGenerator, public ISlotRectModifier {
public:
    // One weighted choice: a design record and its weight. Stored as "info", then "weight".
    class ECGCase final : public Kovrel::Serialization::ISerializable {
    public:
        float weight = 1;
        std::shared_ptr<ContentInfo> info;
        // Recomputed before every pick; not stored.
        bool enabled = true;

        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };
    using CaseList = std::vector<std::shared_ptr<ECGCase>>;

    // The side toward which chips leave the slot: the first falling direction with a target, or
    // Null. Follows every recalculation of the slot's falling targets.
    Platform::SideFlags orientationSide = Platform::SideFlags::Null;
    // Shared with the design variable.
    std::shared_ptr<CaseList> cases = std::make_shared<CaseList>();

    // Widens the rectangle to one slot (0.7 units) beyond the generator's centre on the side
    // opposite the chips' exit; a Null or slanted side leaves it.
    Platform::Rect ModifySlotRect(Platform::Rect rect) const override;

    // A weighted pick among the cases that every limiter of the controller allows and that name
    // a prototype, drawn unkeyed from the generator's own generator; none when their weights add
    // up to nothing.
    std::shared_ptr<ContentInfo> GetNextChipInfo() override;
    // The slot content kinds, then ECGCasesVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // The slot content steps, then a cases variable hands over its list.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The generator steps, then it follows the falling targets of its new slot (and no longer
    // those of the slot it left).
    void OnChangeSlot() override;
    // Stops following its slot, then the generator steps.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    // No body at all without icons to show. Otherwise the slot content body, whose sprite
    // renderers under its "Icons" child show the icons, spread along that area's bottom edge.
    std::shared_ptr<Platform::EntityBody> EmitBody() override;

private:
    void OnCalculateFallingSlot();
    void StopWatchingSlot();
    // The sprites of the cases' chips, by weight, highest first.
    std::vector<std::shared_ptr<Platform::Sprite>> Icons() const;

    std::weak_ptr<Slot> watchedSlot;
    std::optional<Kovrel::EventToken> fallingToken;
};

// The cases of an extended generator's design. Key "ECGCases": the list of cases.
class ECGCasesVariable final : public ContentInfoVariable {
public:
    std::shared_ptr<ExtendedChipGenerator::CaseList> value = std::make_shared<ExtendedChipGenerator::CaseList>();

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // Empties the list (the same list object) and appends the cases read; cases that cannot be
    // read are skipped.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
