#pragma once

#include "utility/Object.h"

#include <string>

// What the gameplay asks of the level's goals, move limits and failure texts. The goals and the
// limitations themselves belong to the level run; the gameplay finds them by these interfaces as
// members of its contexts (goals in the field's context, limitations in the puzzle space's), so a
// level without either plays on: no goal means the level completes once no move is allowed, and
// no limitation allows every move.
namespace KMatchThree::Core {

// An object that can explain why the level failed.
class IFailReason : public virtual Kovrel::Object {
public:
    // The player's text of the reason; empty when it has none to give. Not const: answering may
    // settle state the source latches (a goal that finds itself complete).
    virtual std::string GetFailReason() = 0;
};

// One goal of the level. A goal may latch: once complete it stays complete.
class ILevelGoal : public virtual Kovrel::Object {
public:
    virtual bool IsComplete() = 0;
    virtual bool IsFailed() = 0;
};

// A limit on the player's moves.
class ILevelLimitation : public virtual Kovrel::Object {
public:
    // Whether the player may still move.
    virtual bool AllowToMove() const = 0;
    // A turn was made (a move, a slot booster, a unit of the completion bonus).
    virtual void OnBonusCreated() = 0;
};

} // namespace KMatchThree::Core
