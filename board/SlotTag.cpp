/*
 * Turns the tag text of a design into a list of trimmed tags and answers exact lookups in it.
 * SetupVariable passes each variable to the base first and then acts on a TagsVariable alone, so
 * other kinds leave the tags as they were. A later TagsVariable replaces the whole list.
 */
#include "board/SlotTag.h"

#include "board/TagsVariable.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trimmed(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    // The backward search stops at first, so a text of nothing but blanks gives an empty range
    // instead of a reversed one.
    auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), IsSpace).base();
    return std::string(first, last);
}

bool IsSeparator(char c) {
    return std::find(SlotTag::tagSeparators.begin(), SlotTag::tagSeparators.end(), c) !=
           SlotTag::tagSeparators.end();
}

} // namespace

bool SlotTag::HasTag(const std::string& tag) const {
    return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

Kovrel::Routine SlotTag::GetVariblesTypes() const {
    co_yield SlotModifier::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<TagsVariable>();
}

void SlotTag::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    SlotModifier::SetupVariable(variable);
    auto design = std::dynamic_pointer_cast<TagsVariable>(variable);
    if (!design) return;
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : design->tags) {
        if (IsSeparator(c)) {
            pieces.push_back(Trimmed(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // No separator follows the last piece, so it is added here. The text "a; b,,c" gives "a", "b",
    // an empty tag and "c".
    pieces.push_back(Trimmed(piece));
    tags = std::move(pieces);
}

} // namespace KMatchThree::Core
