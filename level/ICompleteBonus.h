#pragma once

#include "utility/Object.h"
#include "utility/Routine.h"

#include <string>

// What the level completion node asks of the end-of-level bonus (the move limitation's completion
// bonus, a level content of the "LevelContent" storage): whether it is done, one run of it (the
// remaining moves, at most its count, become bombs on plain chips, and the bombs on the field go
// off one at a time) while the node holds an external task, and the text it shows first.
namespace KMatchThree::Core {

class ICompleteBonus : public virtual Kovrel::Object {
public:
    // No move and no bomb of a match or script left.
    virtual bool IsComplete() = 0;
    virtual Kovrel::Routine Logic() = 0;
    // The player's text shown before the bonus plays; empty for none.
    virtual std::string FeedbackText() const = 0;
};

} // namespace KMatchThree::Core
