/*
 * Swaps randomly drawn chips for cloned bombs in a routine that pauses between the swaps. It first
 * takes the gameplay and a generator from the field and gathers the bomb prototypes, then waits
 * for its external task to get access, lists the target slots and replaces their chips one by one.
 * The field is held weakly and locked again after a wait, so a suspended run does not keep it
 * alive and notices when it is gone.
 */
#include "level/EmitBombsNode.h"

#include "board/Chip.h"
#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotTag.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/MatchingTask.h"
#include "platform/SpaceClock.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/ExtensionString.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

// A plain chip as the slot's current content, on a slot that carries the tag when one is asked.
bool IsTarget(const Slot& slot, const std::string& tag) {
    auto content = std::dynamic_pointer_cast<Chip>(slot.GetCurrentContent());
    if (!content || !Platform::HasMark(content->GetStorageMarks(), Platform::StorageMarks::DefaultElement))
        return false;
    if (tag.empty())
        return true;
    auto tags = slot.GetContent<SlotTag>();
    return tags && tags->HasTag(tag);
}

} // namespace

Kovrel::Routine EmitBombsNode::Logic(const Platform::PortValues& args) {
    // The routine gets an owning pointer to the node, so the node lives as long as the run does; a
    // null one is caught by the first check in Run.
    return Run(std::static_pointer_cast<EmitBombsNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine EmitBombsNode::Run(std::shared_ptr<EmitBombsNode> self, std::weak_ptr<Field> fieldRef) {
    std::shared_ptr<LevelGameplay> gameplay;
    std::shared_ptr<Kovrel::KRandom> generator;
    {
        auto field = fieldRef.lock();
        if (!self || !IsAlive(field) || field->complete || !field->gameplay)
            co_return;
        gameplay = field->gameplay;
        generator = field->Random().NewRandom(
            Kovrel::Extensions::ExtensionString::FormatText("Node{0}", std::to_string(self->ID())));
    }

    std::vector<std::shared_ptr<BombChipBase>> prototypes;
    // Walks the storage rather than bombIDs, so an ID listed twice still adds its stored bomb once
    // and does not raise its chance of being drawn.
    for (auto& bomb : LevelContent::storage().GetItems<BombChipBase>())
        if (auto id = bomb->GetID();
            id && std::find(self->bombIDs.begin(), self->bombIDs.end(), *id) != self->bombIDs.end())
            prototypes.push_back(bomb);
    // With no matching kind nothing is replaced and no external task is taken, but the output is
    // still pushed, after one step, so the script goes on.
    if (prototypes.empty()) {
        co_yield nullptr;
        if (auto field = fieldRef.lock(); IsAlive(field))
            self->PushOutput(With(field));
        co_return;
    }

    ExternalTask::Hold hold(gameplay->NewExternalTask());
    {
        auto access = hold.Task()->WaitAccess();
        co_yield access;
    }

    // Listed only after access is granted, so the slots reflect the board as it is then and not as
    // it was when the node was triggered.
    std::vector<std::shared_ptr<Slot>> targets;
    if (auto field = fieldRef.lock(); IsAlive(field) && field->slots)
        for (auto& entry : field->slots->all)
            if (entry.second && IsTarget(*entry.second, self->slotTag))
                targets.push_back(entry.second);

    // Ends after `count` bombs or once no target is left. A count of zero makes none, yet the
    // matching pass and the push below still follow.
    for (int made = 0; made < self->count && !targets.empty(); ++made) {
        auto field = fieldRef.lock();
        if (!IsAlive(field))
            co_return;
        auto slot = Kovrel::Extensions::ExtensionsIEnumerator::GrabRandom(targets);
        auto replaced = slot->GetCurrentContent();
        // The colour is taken from the old chip before it is killed. A chip that is not IColored
        // leaves None, and the bomb then keeps the colour its clone came with.
        auto color = ItemColorInfo::None;
        if (auto colored = std::dynamic_pointer_cast<IColored>(replaced))
            color = colored->colorInfo();
        if (replaced)
            replaced->HideAndKill();

        auto bomb = Kovrel::Serialization::ISerializableExtensions::Clone(
            Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(prototypes, generator.get()));
        if (color.type == ItemColor::Known) {
            auto variable = std::make_shared<ColoredVariable>();
            variable->info = color;
            bomb->SetupVariable(variable);
        }
        bomb->emitType = SlotContent::EmitType::Script;
        field->AddContent(bomb);
        slot->AddContent(bomb);
        bomb->SetLocalPosition({0, 0});
        // Dropped before the pause, so the wait does not hold the field; the next round locks it
        // again and ends the run if it has died.
        field.reset();
        if (auto* clock = gameplay->Clock())
            co_yield Kovrel::WaitForSeconds(0.1, *clock);
        else
            co_yield nullptr;
    }

    ++gameplay->matchDate;
    // Queued before the hold is released, so the matching pass is already in place when the
    // gameplay may go on.
    gameplay->NextTask<MatchingTask>();
    hold.Release();
    if (auto field = fieldRef.lock(); IsAlive(field))
        self->PushOutput(With(field));
}

void EmitBombsNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("count", count);
    writer.Write("tag", slotTag);
    writer.Write("bombs", bombIDs);
}

void EmitBombsNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("count", count);
    reader.Read("tag", slotTag);
    // Without a "bombs" entry the current list stays; an entry that is there replaces it, even
    // with an empty list.
    if (reader.FindEntry("bombs")) {
        bombIDs.clear();
        for (auto& id : reader.ReadCollection<std::string>("bombs"))
            bombIDs.push_back(id);
    }
}

} // namespace KMatchThree::Core
