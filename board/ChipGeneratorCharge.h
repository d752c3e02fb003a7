#pragma once

#include "board/ContentInfoVariable.h"
#include "board/SlotContent.h"

#include <memory>
#include <vector>

// A charge queue: the design records of the first chips that the generator of its slot makes, in
// order, before the generator's own rule takes over. It lies in its slot's slot-modifier list
// (without being a modifier that hits reach) and takes over the very list of its design
// variable, so every record it gives is gone from the field's copy of the design as well. It
// removes itself at the first request after its last record.
namespace KMatchThree::Core {

class ContentInfo;

class ChipGeneratorCharge : public SlotContent {
public:
    using ChipList = std::vector<std::shared_ptr<ContentInfo>>;

    // The records still to give, first first; shared with the design variable.
    std::shared_ptr<ChipList> chips = std::make_shared<ChipList>();

    // Takes the first record out and answers it; with none left, leaves its slots, dies and
    // answers none.
    std::shared_ptr<ContentInfo> GetNext();

    // Listed with the slot modifiers (content order 3).
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    bool IsUniqueContent() const override { return false; }
    // The slot content kinds, then ChipGeneratorChargeVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // The slot content steps, then a charge variable hands over its list.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
};

// The charge queue of a design. Key "chipsCharge": the list of design records.
class ChipGeneratorChargeVariable final : public ContentInfoVariable {
public:
    std::shared_ptr<ChipGeneratorCharge::ChipList> chips = std::make_shared<ChipGeneratorCharge::ChipList>();

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // Empties the list (the same list object) and appends the records read; records that cannot
    // be read are skipped.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
