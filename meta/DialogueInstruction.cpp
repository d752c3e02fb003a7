/*
 * Turns the stored steps of a dialogue node into routines on the dialogue that the node passes to
 * Logic, and reads and writes their fields. Clearing is a coroutine of its own that chains two
 * phases, while a spoken line is looked up first and then handed to the dialogue. The character
 * instructions store the shared side through their base class before their own entries, in reading
 * as in writing.
 */
#include "meta/DialogueInstruction.h"

#include "board/LevelScriptBase.h"
#include "platform/RichTextTags.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceContext.h"
#include "platform/TextTable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Dialogues {

namespace {

// The pointer is taken by value so that the coroutine's frame owns a share of the dialogue across
// its suspensions.
Kovrel::Routine Clearing(std::shared_ptr<Dialogue> self) {
    auto bubble = self->HideBubble();
    co_yield bubble;
    std::vector<Kovrel::Routine> sides;
    for (Dialogue::Side side : Dialogue::AllSides)
        sides.push_back(self->Hide(side));
    // The sides start only after the bubble's routine has been yielded, and then leave together
    // rather than one by one.
    auto all = Platform::RoutineScheduler::Parallel(std::move(sides));
    co_yield all;
}

} // namespace

Kovrel::Routine ClearInstruction::Logic(std::shared_ptr<Dialogue> dialogue) { return Clearing(std::move(dialogue)); }

void CharacterInstruction::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("side", static_cast<int>(side));
}

void CharacterInstruction::Deserialize(Kovrel::Serialization::Reader& reader) {
    int value = static_cast<int>(side);
    reader.Read("side", value);
    // A number outside the range of AllSides is dropped and side keeps its earlier value: a stored
    // -1 read into a new instruction leaves Left.
    if (value >= 0 && value < static_cast<int>(Dialogue::AllSides.size()))
        side = static_cast<Dialogue::Side>(value);
}

std::string CharacterShowInstruction::GetShortDetails() const {
    return "Show " + characterName + " (" + Dialogue::SideName(side) + ")";
}

void CharacterShowInstruction::Serialize(Kovrel::Serialization::Writer& writer) const {
    CharacterInstruction::Serialize(writer);
    writer.Write("characterName", characterName);
}

void CharacterShowInstruction::Deserialize(Kovrel::Serialization::Reader& reader) {
    CharacterInstruction::Deserialize(reader);
    reader.Read("characterName", characterName);
}

std::string SayInstruction::Text(const Dialogue& dialogue) const {
    if (!localized)
        return text;
    auto context = dialogue.Context();
    // Without a context or a level in it, the short key itself is looked up.
    auto level = context ? context->GetArgument<KMatchThree::Core::LevelScriptBase>() : nullptr;
    return Platform::TextTable::Get(level ? level->GetFullLocalizationKey(localizationKey) : localizationKey);
}

Kovrel::Routine SayInstruction::Logic(std::shared_ptr<Dialogue> dialogue) {
    // This is a plain function, not a coroutine, so the text is fixed when Logic is called.
    auto line = Text(*dialogue);
    return dialogue->Say(side, std::move(line));
}

std::string SayInstruction::GetShortDetails() const {
    // A summary has no dialogue to find the level by, so it shows the key: "intro" gives
    // "{intro}", and the braces count towards SummaryLength.
    std::string line = localized ? "{" + localizationKey + "}" : text;
    return "Say " + Dialogue::SideName(side) + ": " + Platform::RichTextTags::Ellipsis(line, SummaryLength);
}

std::vector<std::string> SayInstruction::GetLocalizationKeys() const {
    if (localized)
        return {localizationKey};
    return {};
}

void SayInstruction::Serialize(Kovrel::Serialization::Writer& writer) const {
    CharacterInstruction::Serialize(writer);
    writer.Write("localized", localized);
    if (localized)
        writer.Write("localizationKey", localizationKey);
    else
        writer.Write("text", text);
}

void SayInstruction::Deserialize(Kovrel::Serialization::Reader& reader) {
    CharacterInstruction::Deserialize(reader);
    reader.Read("localized", localized);
    // The flag has to be read before this choice; the field not chosen keeps what it held.
    if (localized)
        reader.Read("localizationKey", localizationKey);
    else
        reader.Read("text", text);
}

} // namespace Kovrel::Dialogues
