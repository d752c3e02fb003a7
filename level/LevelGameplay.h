#pragma once

#include "board/LevelContent.h"

#include <memory>
#include <string>

// The gameplay content of a level: its state, score and the settings that the board reads. The
// rule sets derive from it; this is the part of it the board relies on.
namespace KMatchThree::Core {

class ItemColorPalette;
class Score;
class Slots;

// One task of the gameplay's turn loop.
class LevelGameplayTask {
public:
    virtual ~LevelGameplayTask() = default;
};

class LevelGameplay : public LevelContent {
public:
    enum class State { Default = 0, Playing = 1, WaitTurn = 2, LevelComplete = 4, LevelFailed = 8, GoalsComplete = 16 };
    // The tasks of the turn loop (declared outside, so that the event hubs can name it).
    using Task = LevelGameplayTask;

    State state = State::Default;
    std::shared_ptr<Score> score;
    // Name of the effect template that shows gained points; empty: no score effect.
    std::string scoreEffect;
    // Counter of match cycles; a content whose birth date is not below it was born in this cycle.
    int matchDate = 0;
    std::shared_ptr<ItemColorPalette> colorPalette;
    std::string slotRenderer;
    std::string slotHighlighter;
    std::shared_ptr<Slots> slots;

    // True while the state has the flag Playing; contents read it when they are enabled.
    bool IsPlaying() const { return (static_cast<int>(state) & static_cast<int>(State::Playing)) != 0; }

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

} // namespace KMatchThree::Core
