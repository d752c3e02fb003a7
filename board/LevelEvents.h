#pragma once

#include "utility/Event.h"

#include <memory>

// The per-level event hubs. LevelEvents belongs to one field (an argument of its context);
// LevelScriptEvents to one puzzle space (an argument of the space's context). Every event starts
// empty, so raising it needs no test; listeners add themselves and take themselves off again.
namespace KMatchThree {

namespace Core {
class HitContext;
class SlotContent;
class Chip;
class Booster;
class LevelGameplayTask;
class MatchSolution;
} // namespace Core

class LevelEvents {
public:
    Kovrel::Event<const std::shared_ptr<Core::HitContext>&> onHit;
    Kovrel::Event<const std::shared_ptr<Core::SlotContent>&> onSlotContentDestroyed;
    Kovrel::Event<> onSomeContentDestroyed;
    // The hit context is none after a near hit.
    Kovrel::Event<const std::shared_ptr<Core::SlotContent>&, const std::shared_ptr<Core::HitContext>&> onStartDestroying;
    Kovrel::Event<const std::shared_ptr<Core::Chip>&> onGenerate;
    Kovrel::Event<> onLevelStart;
    Kovrel::Event<> onLevelComplete;
    Kovrel::Event<> onLevelFailed;
    Kovrel::Event<> onLevelEnd;
    Kovrel::Event<> onShuffleIsNotPossible;
    Kovrel::Event<const std::shared_ptr<Core::LevelGameplayTask>&> onStartTask;
    Kovrel::Event<> onMoveSuccess;
    Kovrel::Event<> onStartWaitingNextMove;
    Kovrel::Event<> onAllGoalsAreReached;
    // Every match the swap rule set resolves (its MatchThreeGameplay::Solution).
    Kovrel::Event<const std::shared_ptr<Core::MatchSolution>&> onMatchSoultion;
};

class LevelScriptEvents {
public:
    Kovrel::Event<int> onAddScore;
    // Declared for the coin counters; nothing raises it.
    Kovrel::Event<int> onAddCoin;
    Kovrel::Event<> onReachedTheStar;
    Kovrel::Event<> onPlayerAttention;
    Kovrel::Event<const std::shared_ptr<Core::Booster>&> onRedeemBooseter;
};

} // namespace KMatchThree
