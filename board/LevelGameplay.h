#pragma once

#include "board/LevelContent.h"
#include "board/SlotContent.h"

#include <memory>
#include <string>

// The gameplay content of a level: its state, score and the settings that the board reads. The
// rule sets derive from it; this is the part of it the board relies on.
namespace KMatchThree {
class Field;
class LevelEvents;
} // namespace KMatchThree

namespace KMatchThree::Core {

class ColorBake;
class ItemColorPalette;
class Score;
class Slots;

class LevelGameplay;

// One task of the gameplay's turn loop. The gameplay makes a task of a kind once, binds it to
// itself and its field, runs OnCreate and reuses the object for every later run of that kind, so
// what a task keeps survives from one run to the next. The gameplay holds its tasks; a task refers
// back to the gameplay and the field weakly.
class LevelGameplayTask : public std::enable_shared_from_this<LevelGameplayTask> {
public:
    virtual ~LevelGameplayTask() = default;

    std::shared_ptr<Field> field() const { return fieldRef.lock(); }
    std::shared_ptr<LevelGameplay> gameplay() const { return gameplayRef.lock(); }
    void SetField(const std::shared_ptr<Field>& value) { fieldRef = value; }
    void SetGameplay(const std::shared_ptr<LevelGameplay>& value) { gameplayRef = value; }
    // The field's event hub, taken by OnCreate.
    std::shared_ptr<LevelEvents> events;

    // The registered name of the task's kind ("GravityTask"), or "Task" for an unregistered one.
    virtual std::string ToString() const;
    // Once, when the gameplay makes the task: takes the event hub from the gameplay's context.
    virtual void OnCreate();
    // The task's work, run to its end by the turn loop as a nested routine.
    virtual Kovrel::Routine Logic() = 0;

private:
    std::weak_ptr<Field> fieldRef;
    std::weak_ptr<LevelGameplay> gameplayRef;
};

// The kind of task that the gameplay's internal queue holds and reuses.
class LevelGameplayInternalTask : public LevelGameplayTask {};

class LevelGameplay : public LevelContent {
public:
    enum class State { Default = 0, Playing = 1, WaitTurn = 2, LevelComplete = 4, LevelFailed = 8, GoalsComplete = 16 };
    // The tasks of the turn loop (declared outside, so that the event hubs can name it).
    using Task = LevelGameplayTask;
    using InternalTask = LevelGameplayInternalTask;

    State state = State::Default;
    std::shared_ptr<Score> score;
    // Game seconds the player may idle before a hint is shown; 0 or less turns hints off.
    float hintDelay = 10;
    // Name of the effect template that shows gained points; empty: no score effect.
    std::string scoreEffect;
    // Counter of match cycles; a content whose birth date is not below it was born in this cycle.
    int matchDate = 0;
    std::shared_ptr<ItemColorPalette> colorPalette;
    // How falling treats a grid position without a slot (stored as "nullSlotBlockingType").
    Block::BlockingType nullSlotBlockingType = Block::BlockingType::Obstacle;
    // The body template of the slot map the gameplay creates.
    std::string slotRenderer;
    // The effect template of the slot highlight; empty: no highlight.
    std::string slotHighlighter;
    // The field's slot map, created when the gameplay joins the field.
    std::shared_ptr<Slots> slots;

    // True while the state has the flag Playing; contents read it when they are enabled.
    bool IsPlaying() const { return (static_cast<int>(state) & static_cast<int>(State::Playing)) != 0; }

    // Starts the turn loop on the field's scheduler; the field calls it once, after it is shown.
    virtual void Start();

    // A new initial colour bake for the rule set, run once when the gameplay joins the field. The
    // rule sets give their own; a gameplay without a rule set has none, and its board keeps the
    // colours of its design unbaked.
    virtual std::unique_ptr<ColorBake> GetColorBake() const;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // Joins the field: the level content steps; its own generator keyed "Gameplay" from the
    // field's; the rule set's colour bake over the level record of the field context; the slot
    // map made from slotRenderer, registered with the field and set as the context's Slots; the
    // palette of the context.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // After the level content keys: "hintDelay", "nullSlotBlockingType", "slotRenderer",
    // "scoreEffect", "slotHighlighter". A missing key keeps its default.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
