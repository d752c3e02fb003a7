#pragma once

#include "board/SlotContent.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A slot modifier that marks its slot with free-text tags, so that level script nodes can pick
// slots by tag (the bomb-emitting node puts its bombs only on slots whose tag it names). It plays
// no rule of its own and hits never reach it.
namespace KMatchThree::Core {

class SlotTag : public SlotModifier {
public:
    static constexpr std::array<char, 2> tagSeparators{';', ','};

    // The tags, none until a design's TagsVariable was applied.
    std::optional<std::vector<std::string>> tags;

    // Whether one of the tags is exactly `tag` (case and all); false without tags.
    bool HasTag(const std::string& tag) const;

    // The slot content's variables, then TagsVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // The tags text split at every separator, each piece trimmed; empty pieces stay tags.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
};

} // namespace KMatchThree::Core
