/*
 * Gives out queued design records from the front and retires when asked while empty. The list
 * passes by shared pointer from the design variable to the content, so both see every removal.
 */
#include "board/ChipGeneratorCharge.h"

#include "board/ContentInfo.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;

std::shared_ptr<ContentInfo> ChipGeneratorCharge::GetNext() {
    if (chips && !chips->empty()) {
        auto first = chips->front();
        chips->erase(chips->begin());
        return first;
    }
    BreakParent();
    Kill();
    return nullptr;
}

const Kovrel::Utilities::TypeInfo& ChipGeneratorCharge::GetContentBaseType() const {
    return TypeOf<SlotModifier>();
}

Kovrel::Routine ChipGeneratorCharge::GetVariblesTypes() const {
    co_yield SlotContent::GetVariblesTypes();
    co_yield &TypeOf<ChipGeneratorChargeVariable>();
}

void ChipGeneratorCharge::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    SlotContent::SetupVariable(variable);
    // A variable without a list is passed over, so the charge keeps its own list and chips does
    // not become null here.
    if (auto charge = std::dynamic_pointer_cast<ChipGeneratorChargeVariable>(variable); charge && charge->chips)
        chips = charge->chips;
}

void ChipGeneratorChargeVariable::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("chipsCharge", *chips);
}

void ChipGeneratorChargeVariable::Deserialize(Kovrel::Serialization::Reader& reader) {
    // The list object stays: a content may hold it already.
    chips->clear();
    // Null records are dropped because ChipGenerator::GetNext would take a null answer for a
    // charge that has run dry.
    for (auto& record : reader.ReadCollection<std::shared_ptr<ContentInfo>>("chipsCharge"))
        if (record)
            chips->push_back(std::move(record));
}

} // namespace KMatchThree::Core
