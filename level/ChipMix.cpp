/*
 * Runs the life of a mix as one coroutine and leaves the actual work to the Prepare and Logic of
 * derived classes. Adding the mix to a space starts Run, and Run ends by killing the mix. The
 * chips die in the removal step rather than in Run, so they go with the mix however it is removed.
 * The creator must have called SetChips before the mix is added, because Run reads the pair first.
 */
#include "level/ChipMix.h"

#include "board/Chip.h"
#include "board/Effect.h"
#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Score.h"
#include "level/Bomb.h"
#include "level/MatchingTask.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// A null chip counts as not known, so a null first chip and a coloured second one give the
// second's colour. When both are known the first argument wins.
void ChipMix::ApplyColor(const std::shared_ptr<Chip>& first, const std::shared_ptr<Chip>& second) {
    auto known = [](const std::shared_ptr<Chip>& chip) { return chip && chip->colorInfo().IsKnown(); };
    if (known(first))
        colorInfo = first->colorInfo();
    else if (known(second))
        colorInfo = second->colorInfo();
    else
        colorInfo = ItemColorInfo::Unknown;
}

void ChipMix::OnCreateEffect(const std::shared_ptr<Kovrel::Effects::Effect>&) {}

// Run asks for these after Prepare, so a colour set there still reaches the effect.
std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> ChipMix::GetEffectCallbacks() const {
    return {std::make_shared<Kovrel::Effects::RepaintCallback>(colorInfo)};
}

void ChipMix::AddScore(int points) const {
    if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->score)
        levelGameplay->score->AddScore(points);
}

// A null chip fails both casts and gives 0. The bomb is tested first because its scorePoints count
// as well: 30 points with a reward of 0 give 30.
int ChipMix::RewardOf(const std::shared_ptr<Chip>& chip) {
    // An area bomb on the field keeps its reward for its explosion, which a mix never lets come.
    if (const auto* bomb = dynamic_cast<const Bomb*>(chip.get()))
        return bomb->scorePoints + bomb->scoreReward();
    const auto* destroyable = dynamic_cast<const IDestroyable*>(chip.get());
    return destroyable ? destroyable->scoreReward() : 0;
}

void ChipMix::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    if (auto owner = field())
        owner->Scheduler().Start(Run(SharedAs<ChipMix>()));
}

// Holding self by shared pointer keeps the mix alive across the waits, even when it has left the
// field.
Kovrel::Routine ChipMix::Run(std::shared_ptr<ChipMix> self) {
    if (!self->mixedChips || self->mixedChips->size() != 2) {
        self->Kill();
        co_return;
    }
    // A copy, so that both references given to Prepare stay valid whatever it does to mixedChips.
    auto chips = *self->mixedChips;
    self->Prepare(chips[0], chips[1]);

    auto levelGameplay = self->gameplay();
    auto context = self->Context();
    if (!levelGameplay || !context) {
        self->Kill();
        co_return;
    }
    // The mix acts only inside a matching pass of the turn loop: the pass is open once its task
    // is current, but only WaitOpen says so for certain.
    co_yield levelGameplay->WaitForTask<MatchingTask>();
    auto pool = MatchingPool::Get(*context);
    co_yield pool->WaitOpen();
    // The ticket lives until the coroutine ends, so it covers the effect, the whole of Logic and
    // the Kill after it.
    MatchingPool::Ticket ticket = pool->Use();

    if (self->effectName && !self->effectName->empty())
        if (auto owner = self->field())
            if (auto effect = Kovrel::Effects::Effect::Emit(*owner, *self->effectName, self->Position(),
                                                            self->GetEffectCallbacks()))
                self->OnCreateEffect(effect);
    co_yield self->Logic();
    self->Kill();
}

void ChipMix::OnRemoveFromSpace(Platform::PlaySpace& space) {
    LevelContent::OnRemoveFromSpace(space);
    if (mixedChips)
        for (auto& chip : *mixedChips)
            if (chip)
                chip->Kill();
}

const Kovrel::Utilities::TypeInfo& ChipMix::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<ChipMix>();
}

void ChipMix::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("effectName", effectName);
}

void ChipMix::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("effectName", effectName);
}

} // namespace KMatchThree::Core
