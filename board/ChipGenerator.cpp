/*
 * Turns design records into chips in the generator's slot. IsActual and IsEmpty tell whether the
 * generator may act, GetNext picks a record, and Generate copies that record, converts its colour
 * and puts the chip into the field and the slot. The two checks belong before GetNext, because a
 * record taken from a charge is not put back if Generate then refuses. Joining the field fetches
 * the colour settings and enters the controller's list, and each slot change renews the random
 * stream that new chips draw from.
 */
#include "board/ChipGenerator.h"

#include "board/Chip.h"
#include "board/ChipGeneratorBody.h"
#include "board/ChipGeneratorCharge.h"
#include "board/ChipGeneratorController.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/LevelColorSettings.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/KDebug.h"
#include "utility/KRandom.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeInfo;
using Kovrel::Utilities::TypeOf;

const TypeInfo& ChipGenerator::GetContentBaseType() const { return TypeOf<ChipGenerator>(); }

std::shared_ptr<Platform::EntityBody> ChipGenerator::CreateBodyComponent() const {
    return std::make_shared<ChipGeneratorBody>();
}

// Joining and leaving the field.

void ChipGenerator::OnAddToSpace(Platform::PlaySpace& space) {
    SlotContent::OnAddToSpace(space);
    auto context = Context();
    if (!context)
        return;
    colorSettings = context->GetArgument<LevelColorSettings>();
    auto found = context->GetMember<ChipGeneratorController>();
    controllerRef = found;
    if (!found)
        return;
    auto self = SharedAs<ChipGenerator>();
    // The search keeps a generator that joins twice from being listed twice, which would give it
    // two turns in the controller's walk.
    if (std::find(found->generators.begin(), found->generators.end(), self) == found->generators.end())
        found->generators.push_back(self);
}

void ChipGenerator::OnRemoveFromSpace(Platform::PlaySpace& space) {
    if (auto registered = controller()) {
        auto& list = registered->generators;
        list.erase(std::remove_if(list.begin(), list.end(), [this](auto& item) { return item.get() == this; }),
                   list.end());
    }
    controllerRef.reset();
    SlotContent::OnRemoveFromSpace(space);
}

void ChipGenerator::OnChangeSlot() {
    SlotContent::OnChangeSlot();
    auto owner = field();
    // Without a field or a slot there is no coordinate to key by, so the generator keeps the
    // stream it had.
    if (!owner || !slotModule || !slotModule->HasSlot())
        return;
    // Keyed, so the field's own sequence is not advanced and every generator's stream depends
    // only on the level's seed and the generator's place.
    SetRandom(owner->Random().NewRandom("Generator_" + slotModule->Center().ToString()));
}

// The steps of one generation.

bool ChipGenerator::IsActual() const {
    if (!IsAlive() || !IsEnabled() || !slotModule)
        return false;
    auto slot = slotModule->Slot();
    if (!slot || !slot->IsAlive() || !slot->IsEnabled())
        return false;
    for (auto& [side, weakNear] : slot->nearSlot) {
        auto near = weakNear.lock();
        if (!near)
            continue;
        // A neighbour matters only if one of its falling targets is this very slot; lying next to
        // it is not enough.
        bool feedsThisSlot = false;
        for (auto& [direction, target] : near->falling)
            if (target.lock() == slot) {
                feedsThisSlot = true;
                break;
            }
        if (!feedsThisSlot)
            continue;
        // The value is read only after IsBlocked has answered true, so it can start unset.
        Block::BlockingType blocking;
        if (near->IsBlocked(blocking) && blocking == Block::BlockingType::Obstacle)
            continue;
        // One open feeder is enough. With feeders on the left and right and an Obstacle block only
        // on the left, the loop skips the left one and answers false at the right one.
        return false;
    }
    return true;
}

bool ChipGenerator::IsEmpty() const {
    // A missing slot module counts as empty here, which is why Generate tests slotModule again
    // before using it.
    return !slotModule || (!slotModule->HasContent<Chip>() && !slotModule->HasContent<Block>());
}

std::shared_ptr<ContentInfo> ChipGenerator::GetNext() {
    if (auto slot = slotModule ? slotModule->Slot() : nullptr)
        for (auto& item : slot->GetAllContent())
            if (auto charge = std::dynamic_pointer_cast<ChipGeneratorCharge>(item)) {
                // With two records queued, requests one and two return them. Request three finds
                // the charge empty, which makes it remove itself, and the generator's own rule
                // answers that same request.
                if (auto record = charge->GetNext())
                    return record;
                // Only the first charge found is asked. Leaving the loop at once also avoids
                // walking on through the slot's contents after the charge has taken itself out.
                break;
            }
    return GetNextChipInfo();
}

std::shared_ptr<Chip> ChipGenerator::Generate(const std::shared_ptr<ContentInfo>& chipInfo) {
    if (!IsEmpty() || !chipInfo || !chipInfo->Reference)
        return nullptr;
    auto owner = field();
    if (!owner || !slotModule)
        return nullptr;
    // Only chips fall out of a generator; anything else would sit in its slot for ever.
    if (!std::dynamic_pointer_cast<Chip>(chipInfo->Reference)) {
        Kovrel::KDebug::Log::Error("ChipGenerator: the design '" + chipInfo->ID().value_or("") +
                                   "' is not a chip and is not generated.");
        return nullptr;
    }

    // The colour is converted in this copy. Written into the given record, it would be converted a
    // second time, from an ID that is already a level colour, whenever that record came up again.
    auto info = Kovrel::Serialization::ISerializableExtensions::Clone(chipInfo);
    if (!info || !info->Reference)
        return nullptr;
    // Design colours are colour slots of the level's settings. A universal colour is no slot: it
    // stays universal, as in the initial colour bake.
    if (auto colored = info->GetVariable<ColoredVariable>();
        colored && colored->info.type == ItemColor::Known && colorSettings)
        colored->info = ItemColorInfo::ByID(colorSettings->Convert(colored->info.ID));

    // The prototype is cloned too, so that each generated chip is an object of its own.
    auto content =
        std::dynamic_pointer_cast<LevelContent>(Kovrel::Serialization::ISerializableExtensions::Clone(info->Reference));
    auto chip = std::dynamic_pointer_cast<Chip>(content);
    if (!chip)
        return nullptr;
    // The field replaces it when the chip registers; drawing it still advances this generator.
    chip->SetRandom(Random().NewRandom());
    // The design and the emit type are set before the field receives the chip, so whatever runs on
    // joining finds them in place.
    chip->ApplyDesign(*info);
    chip->emitType = EmitType::Generated;
    owner->AddContent(chip);
    chip->SetPosition(Position());
    slotModule->AddContent(chip);
    return chip;
}

} // namespace KMatchThree::Core
