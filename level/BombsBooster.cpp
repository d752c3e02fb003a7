/*
 * One coroutine does all the work, and it holds the field weakly, because a level can end in any
 * of its waits. It first polls for a live field, then waits for its turn on the gameplay's task,
 * and only then collects target slots and works through bombIDs. Each turn of the bomb loop locks
 * the field again and stops the loop when it is gone. The task is released before Redeem spends
 * the item, and a run that ends while still polling spends nothing.
 */
#include "level/BombsBooster.h"

#include "board/Chip.h"
#include "board/ContentInfoVariable.h"
#include "board/SlotContentInterfaces.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "platform/EngineTime.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "platform/StorageMarks.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"
#include "utility/RandomExtensions.h"

namespace KMatchThree::Core {

namespace {

// Seconds of scaled engine time after each placed bomb, the last one included: three placed bombs
// hold the gameplay's task for at least 0.6 s.
constexpr double BombPause = 0.2;

bool IsPlainChip(const Slot& slot) {
    // The cast gives null for an empty slot and for content that is not a Chip, so both count as
    // not plain. A Chip also needs the DefaultElement mark.
    auto chip = std::dynamic_pointer_cast<Chip>(slot.GetCurrentContent());
    return chip && Platform::HasMark(chip->GetStorageMarks(), Platform::StorageMarks::DefaultElement);
}

} // namespace

// The default object gives Explode parameters to work with when nothing was deserialized.
BombsBooster::BombsBooster() : spawnExplosion(std::make_shared<ExplosionParameters>()) {}

// The coroutine takes a shared pointer by value, which keeps the booster alive while it is
// suspended; a member coroutine would hold only a bare this.
Kovrel::Routine BombsBooster::Logic() { return LogicOf(SharedAs<BombsBooster>()); }

Kovrel::Routine BombsBooster::LogicOf(std::shared_ptr<BombsBooster> self) {
    std::weak_ptr<Field> fieldRef;
    for (;;) {
        // Read again on every frame, since the booster can lose its space or be killed while it
        // waits for a field.
        auto space = self->puzzleSpace();
        if (!space || !self->IsAlive())
            co_return;
        if (auto field = space->Context()->GetMember<Field>(); field && field->IsAlive() && field->gameplay) {
            fieldRef = field;
            break;
        }
        co_yield Kovrel::NextFrame{};
    }
    auto gameplay = fieldRef.lock()->gameplay;
    ExternalTask::Hold hold(gameplay->NewExternalTask());
    {
        auto access = hold.Task()->WaitAccess();
        co_yield std::move(access);
    }

    // Collected after access is granted, so the list shows the board as it stands then. It is not
    // refilled later: chips that become plain during the pauses are not candidates.
    std::vector<std::shared_ptr<Slot>> targets;
    if (auto field = fieldRef.lock(); field && field->IsAlive() && field->slots)
        for (auto& [coordinate, slot] : field->slots->all)
            if (slot && IsPlainChip(*slot))
                targets.push_back(slot);

    for (auto& bombID : self->bombIDs) {
        auto field = fieldRef.lock();
        if (!field || !field->IsAlive() || targets.empty())
            break;
        auto slot = Kovrel::Extensions::ExtensionsIEnumerator::GrabRandom(targets, &self->Random());
        // Looked up before the chip goes, so a bad entry costs the player nothing.
        auto prototype = LevelContent::GetItem<BombChipBase>(bombID);
        if (!prototype) {
            Kovrel::KDebug::Log::Error("The bombs booster '" + self->ItemID() + "' names the bomb '" + bombID +
                                       "', which the content storage does not hold; it is skipped.");
            continue;
        }
        auto replaced = slot->GetCurrentContent();
        // The colour has to be read before HideAndKill below. Content without IColored leaves it
        // at None, and the bomb then keeps the colour setup of its prototype.
        auto colour = ItemColorInfo::None;
        if (auto* colored = dynamic_cast<IColored*>(replaced.get()))
            colour = colored->colorInfo();
        if (replaced)
            replaced->HideAndKill();
        // Works on a clone, so the emit type, colour and position set below do not reach the
        // stored prototype.
        auto bomb = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
        // A coloured bomb takes the colour of the chip it replaces, as scripted bombs do.
        if (colour.type == ItemColor::Known) {
            auto variable = std::make_shared<ColoredVariable>();
            variable->info = colour;
            bomb->SetupVariable(variable);
        }
        bomb->emitType = SlotContent::EmitType::Script;
        field->AddContent(bomb);
        field->Explode(slot->Position(), self->spawnExplosion);
        slot->AddContent(bomb);
        bomb->SetLocalPosition({0, 0});
        // Drops this strong reference before the pause, so that the local does not keep the field
        // alive while suspended.
        field.reset();
        co_yield Kovrel::WaitForSeconds(BombPause, Platform::EngineTime::Current().Scaled());
    }

    hold.Release();
    // Runs once per use, not once per bomb: a booster with three bomb IDs still costs one item.
    self->Redeem();
}

void BombsBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelBooster::Serialize(writer);
    writer.Write("bombs", bombIDs);
    writer.Write("explosion", spawnExplosion);
}

void BombsBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelBooster::Deserialize(reader);
    // Without the key the current IDs stay. With it they are replaced, not appended to, so a
    // stored empty list leaves none.
    if (reader.FindEntry("bombs")) {
        bombIDs.clear();
        for (auto& id : reader.ReadCollection<std::string>("bombs"))
            bombIDs.push_back(id);
    }
    reader.Read("explosion", spawnExplosion);
}

} // namespace KMatchThree::Core
