#pragma once

#include "board/ItemColorInfo.h"
#include "serialization/Reader.h"
#include "utility/Event.h"
#include "utility/GridPoint.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Sprite;
class TouchTracker;
struct Touch;
} // namespace Platform

// What the swap, chain and tap rule sets share: finding the slot under a finger, the touch
// subscriptions, mix recipes and the making of a mix, the placing of a bomb a match made, the
// bomb overlays that the chain and tap rule sets show, and the eased slide of a chip onto its mix
// partner.
namespace KMatchThree::Core {

class Chip;
class ChipMix;
class ChipMixRecipe;
class LevelGameplay;
class Slot;
class SlotContent;

class RuleSetSupport {
public:
    // The touch handlers a rule set adds to its control; Remove takes away those added.
    class TouchHandlers {
    public:
        using Handler = std::function<void(const Platform::Touch&)>;
        // A handler that is none is not added.
        void Add(Platform::TouchTracker& touches, Handler begin, Handler move, Handler end);
        // The owner's member handlers (none for an event it does not listen to), held weakly: a
        // rule set that is gone answers nothing.
        template <class T>
        void Add(Platform::TouchTracker& touches, const std::shared_ptr<T>& owner, void (T::*begin)(const Platform::Touch&),
                 void (T::*move)(const Platform::Touch&), void (T::*end)(const Platform::Touch&)) {
            std::weak_ptr<T> weak = owner;
            auto bind = [weak](void (T::*handler)(const Platform::Touch&)) -> Handler {
                if (!handler)
                    return nullptr;
                return [weak, handler](const Platform::Touch& touch) {
                    if (auto self = weak.lock())
                        (self.get()->*handler)(touch);
                };
            };
            Add(touches, bind(begin), bind(move), bind(end));
        }
        void Remove(Platform::TouchTracker& touches);

    private:
        std::optional<Kovrel::EventToken> beginToken;
        std::optional<Kovrel::EventToken> moveToken;
        std::optional<Kovrel::EventToken> endToken;
    };

    // The spans of the cells: the highest column minus the lowest, the same for rows; false for
    // no cells.
    static bool Spans(const std::vector<Platform::GridPoint>& cells, int& dx, int& dy);

    // A default content: a copy of its storage's default element, the plain chip.
    static bool IsDefault(const std::shared_ptr<SlotContent>& content);
    // Alive, on the board.
    static bool IsUsable(const std::shared_ptr<Slot>& slot);

    // A world position in the field's coordinates (those of slot positions).
    static Platform::Vector2 ToFieldPosition(const LevelGameplay& gameplay, Platform::Vector2 world);
    // A position in the field's coordinates in the world.
    static Platform::Vector2 ToWorldPosition(const LevelGameplay& gameplay, Platform::Vector2 local);
    // The enabled slot nearest to a world position and closer than one slot's size, or none.
    static std::shared_ptr<Slot> SlotUnder(const LevelGameplay& gameplay, Platform::Vector2 world);

    // The first recipe of the list for the two chip IDs, in either order. A recipe whose mix the
    // content storage lacks counts as none; it is logged once per rule set (`missing` keeps the
    // mix IDs logged).
    static std::shared_ptr<ChipMixRecipe> FindRecipe(const std::vector<std::shared_ptr<ChipMixRecipe>>& mixes,
                                                     const std::string& idA, const std::string& idB,
                                                     std::vector<std::string>& missing);
    // Whether the content storage has the recipe's mix; a missing one is logged once per rule set.
    static bool HasMix(const ChipMixRecipe& recipe, std::vector<std::string>& missing);
    // Makes the mix of a recipe at chip B (the centre) from the chips, as every creator does: a
    // clone of the recipe's mix with one unkeyed draw of the gameplay's generator, chip B's
    // position and slot, both chips, the match counter raised, the hint hidden, added to the field.
    // None without a prototype or a field.
    static std::shared_ptr<ChipMix> MakeMix(LevelGameplay& gameplay, const ChipMixRecipe& recipe,
                                            const std::shared_ptr<Chip>& chipA, const std::shared_ptr<Chip>& chipB);
    // Places a clone of a bomb prototype that a match made in the slot: born at `birth`, standing
    // in the slot at once, marked as made by a match (so the completion bonus sets it off), in the
    // colour when it is given and the bomb is coloured; added to the field, then to the slot.
    // None without a prototype, a slot or a field.
    static std::shared_ptr<SlotContent> PlaceBomb(LevelGameplay& gameplay, const std::shared_ptr<SlotContent>& prototype,
                                                  const std::shared_ptr<Slot>& slot, int birth,
                                                  const std::optional<ItemColorInfo>& colour);

    // The overlay sprite of the bomb prototype with the ID, from the asset catalogue; none when
    // the prototype, its overlay or the sprite is missing.
    static std::shared_ptr<Platform::Sprite> BombOverlay(const std::optional<std::string>& bombID);
    // Lays the sprite over a content that shows overlays (none hides it); other contents are left.
    static void SetOverlay(const std::shared_ptr<SlotContent>& content, const std::shared_ptr<Platform::Sprite>& sprite);

    // Reads a stored list of rules (combinations, recipes) when the key is there: it replaces the
    // list, entries that do not read are left out. A missing key keeps the list.
    template <class T>
    static void ReadRules(Kovrel::Serialization::Reader& reader, const char* key, std::vector<std::shared_ptr<T>>& rules) {
        if (!reader.FindEntry(key))
            return;
        rules.clear();
        for (auto& rule : reader.template ReadCollection<std::shared_ptr<T>>(key))
            if (rule)
                rules.push_back(std::move(rule));
    }

    // Moves the chip from one place to the other along the quadratic ease-in-out, over `duration`
    // seconds of the clock that `deltaTime` reads, one step per frame, its fall held meanwhile;
    // the chip is left where the last frame put it.
    static Kovrel::Routine Slide(std::shared_ptr<Chip> chip, Platform::Vector2 from, Platform::Vector2 to,
                                 float duration, std::function<float()> deltaTime);
};

} // namespace KMatchThree::Core
