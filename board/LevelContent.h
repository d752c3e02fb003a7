#pragma once

#include "board/PuzzleSimulation.h"
#include "platform/ILocalized.h"
#include "platform/PlacedEntity.h"
#include "platform/PrototypeStorage.h"
#include "utility/Routine.h"
#include "utility/TypeCatalog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The base of everything that lives on a level's field: slots, the slot map, chips, blocks,
// generators, modifiers, reactions, field extensions, the gameplay, effects. A content is a
// prototype of the storage "LevelContent", found by its ID; builders clone a prototype, apply a
// design to it and register the clone with a field, which owns it from then on.
//
// The field registers a clone (Field::AddContent): the add-to-space hook takes the field's event
// hubs and gameplay, emits the body and makes the animator; the enable hook plays "Awake" (or
// poses its last frame while the gameplay is not playing) and starts blinking. Member routines
// (Hiding, HidingAndKill, Blinking) run on the field's scheduler and keep their content alive
// while they run; a killed content leaves the field's registry.
namespace KMatchThree {
class Field;
class LevelEvents;
class LevelScriptEvents;
} // namespace KMatchThree

namespace KMatchThree::Core {

class ContentInfo;
class ContentInfoVariable;
class ItemColorInfo;
class LevelContentAnimator;
class LevelGameplay;

class LevelContent : public Platform::PlacedEntity, public virtual IPuzzleSimulationSensitive {
public:
    // The content storage "LevelContent" of the shipped data catalogue.
    static Platform::PrototypeStorage<LevelContent>& storage();

    // The first prototype that is a C (and has the given ID), or none.
    template <class C> static std::shared_ptr<C> GetItem() { return storage().GetItem<C>(); }
    template <class C> static std::shared_ptr<C> GetItem(const std::string& id) { return storage().GetItem<C>(id); }
    // For the localization tools: the prototypes that list localization keys, in storage order.
    static std::vector<std::shared_ptr<Platform::ILocalized>> GetKeys();

    // True while the content is enabled.
    virtual bool visible() const { return IsEnabled(); }

    std::shared_ptr<LevelContentAnimator> lcAnimator;
    std::shared_ptr<LevelEvents> events;
    std::shared_ptr<LevelScriptEvents> scriptEvents;
    std::shared_ptr<PuzzleSimulation> simulation;

    // The level's gameplay, the first one of the field context when the content joined; none
    // without one. Held weakly: the field owns it, and it is a content of the field itself (whose
    // own reference would otherwise keep it alive for ever).
    std::shared_ptr<LevelGameplay> gameplay() const { return gameplayRef.lock(); }

    // The field that holds the content; none outside a field.
    std::shared_ptr<Field> field() const { return fieldRef.lock(); }
    void SetField(const std::shared_ptr<Field>& value) { fieldRef = value; }

    void OnChangeSimulation(std::shared_ptr<PuzzleSimulation> value) override;

    // Enables the content and plays "Awake" once.
    virtual void Show();
    // Starts Hiding on the field's scheduler when the content is enabled. Off a field there is
    // nothing to play it on, and the hiding runs to its end at once.
    void Hide();
    // Plays "Hide", waits for it and disables the content; a dead content ends at once.
    virtual Kovrel::Routine Hiding();
    // Hiding, then the kill.
    virtual Kovrel::Routine HidingAndKill();
    // Starts HidingAndKill on the field's scheduler, whatever the enabled flag; off a field it
    // runs to its end at once.
    virtual void HideAndKill();

    // The kind under which the content is grouped (its registered type).
    virtual const Kovrel::Utilities::TypeInfo& GetContentBaseType() const = 0;
    // The design variable kinds the content accepts: a routine that yields types (TypeInfo
    // pointers) and the routines of its base classes, in declaration order.
    virtual Kovrel::Routine GetVariblesTypes() const;
    // GetVariblesTypes flattened.
    std::vector<const Kovrel::Utilities::TypeInfo*> GetVariables() const;
    // A new default variable of every kind the content accepts.
    std::vector<std::shared_ptr<ContentInfoVariable>> EmitVariables() const;
    virtual void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable);
    void ApplyDesign(ContentInfo& design);

    // Shows the gained points at the content through the gameplay's score effect, tinted with
    // the colour; the points go to the first text label below the effect's body root.
    void ShowScoreEffect(int points, const ItemColorInfo& colorInfo);
    // A vibration of 0.02 s, then a haptic tap: Peek from a power of 0.7, Pop below.
    static void VibrateWithPower(float power);

    // Entity hooks.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnEnable() override;
    void OnKill() override;

    // The entity keys, then "ID" again.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    template <class T> std::shared_ptr<T> SharedAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
    std::shared_ptr<LevelContent> SharedContent() { return SharedAs<LevelContent>(); }

private:
    static Kovrel::Routine HidingOf(std::shared_ptr<LevelContent> self);
    static Kovrel::Routine HidingAndKillOf(std::shared_ptr<LevelContent> self);
    static Kovrel::Routine Blinking(std::shared_ptr<LevelContent> self);

    std::weak_ptr<Field> fieldRef;
    std::weak_ptr<LevelGameplay> gameplayRef;
};

// Base of the field extensions a level record lists (gravitation, walls, the chip limiter, goals),
// which the field adds to itself. Kinds that a level may list more than once answer IsUnique false.
class LevelExtension : public LevelContent {
public:
    virtual bool IsUnique() const { return true; }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

// Base of the script extensions a level script lists (the move limitation, level booster sets),
// which the puzzle space adds to itself. Grouped with the field extensions.
class LevelScriptExtension : public LevelContent {
public:
    virtual bool IsUnique() const { return true; }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
};

} // namespace KMatchThree::Core
