#pragma once

#include "board/SlotContent.h"

#include <memory>

// Chip generators (content order 5): the slot contents through which new chips enter the field.
// A generator stands in its slot and, whenever that slot is empty and no neighbour feeds it,
// makes one chip there from a design record: first from a charge queue in its slot, otherwise by
// its own rule. It never acts by itself: the field's ChipGeneratorController, which every
// generator joins when it is added to the field, picks the one generator that makes the next chip.
//
// Each generator draws from a generator of its own, keyed by its slot's coordinate, so its picks
// do not depend on when the other generators act.
namespace KMatchThree::Core {

class Chip;
class ChipGeneratorController;
class ContentInfo;
class LevelColorSettings;

class ChipGenerator : public SlotContent {
public:
    // The field context's colour settings, taken when the generator joined the field; design
    // colours of generated chips are mapped through them.
    std::shared_ptr<LevelColorSettings> colorSettings;

    // The field's controller that the generator registered with; none off a field. Held weakly:
    // the field owns the controller, and the controller lists the generator.
    std::shared_ptr<ChipGeneratorController> controller() const { return controllerRef.lock(); }

    // May make a chip now: the generator and its slot are enabled, and no neighbour slot can drop
    // chips into that slot (a neighbour behind an obstacle block cannot; one behind a hole can).
    bool IsActual() const;
    // The slot module holds neither a chip nor a block.
    bool IsEmpty() const;
    // The next record of the charge in the generator's slot, or else the generator's own rule.
    // A charge that has run dry leaves the slot on this request.
    std::shared_ptr<ContentInfo> GetNext();
    // Makes a chip of the record in the generator's slot (registered with the field, emitted as
    // Generated) and answers it; none when the generator is not empty, has no field, or the
    // record has no chip prototype.
    std::shared_ptr<Chip> Generate(const std::shared_ptr<ContentInfo>& chipInfo);
    // The generator's own rule: the record of the next chip, or none.
    virtual std::shared_ptr<ContentInfo> GetNextChipInfo() = 0;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    bool IsUniqueContent() const override { return true; }
    // Takes the generator keyed "Generator_(x, y)" by the slot's coordinate from the field's.
    void OnChangeSlot() override;
    // The slot content steps, then the colour settings and the controller's list.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Leaves the controller's list, then the slot content steps.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

protected:
    ChipGenerator() = default;

    // Generators' bodies are pooled as ChipGeneratorBody.
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    std::weak_ptr<ChipGeneratorController> controllerRef;
};

} // namespace KMatchThree::Core
