#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"
#include "utility/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace KMatchThree {
class Field;
namespace Core {
class Slot;
}
} // namespace KMatchThree

// Effects emitted by name at a place on a field. An effect is a level content made from the
// effect template of its name; it receives callback values that its logic uses (a colour to
// repaint itself in, the slots to highlight) and dies when its logic ends.
namespace Kovrel::Effects {

// A callback value handed to an effect.
class EffectCallback {
public:
    virtual ~EffectCallback() = default;
};

class RepaintEffectLogicProvider {
public:
    // Repaints the effect's body in a colour.
    class Callback final : public EffectCallback {
    public:
        explicit Callback(KMatchThree::Core::ItemColorInfo colorInfo) : colorInfo(colorInfo) {}
        KMatchThree::Core::ItemColorInfo colorInfo;
    };
};

class SlotHighlighterLogicProvider {
public:
    // What the slot-highlight effect shows: the group of slots, the slot it centres on and the
    // group's colour (None for no colour).
    class Callback final : public EffectCallback {
    public:
        Callback(std::vector<std::shared_ptr<KMatchThree::Core::Slot>> slots,
                 std::shared_ptr<KMatchThree::Core::Slot> center, KMatchThree::Core::ItemColorInfo colorInfo)
            : slots(std::move(slots)), center(std::move(center)), colorInfo(colorInfo) {}
        std::vector<std::shared_ptr<KMatchThree::Core::Slot>> slots;
        std::shared_ptr<KMatchThree::Core::Slot> center;
        KMatchThree::Core::ItemColorInfo colorInfo;
    };
};

class Effect : public KMatchThree::Core::LevelContent {
public:
    // None (and nothing done) when the name is empty or no effect template has it; otherwise the
    // effect made at the position, handed the callbacks and registered with the field.
    static std::shared_ptr<Effect> Emit(KMatchThree::Field& field, const std::string& name, Platform::Vector2 position,
                                        std::vector<std::shared_ptr<EffectCallback>> callbacks);

    const std::vector<std::shared_ptr<EffectCallback>>& Callbacks() const { return callbacks; }
    template <class T> std::shared_ptr<T> GetCallback() const {
        for (auto& callback : callbacks)
            if (auto typed = std::dynamic_pointer_cast<T>(callback))
                return typed;
        return nullptr;
    }

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;

private:
    std::vector<std::shared_ptr<EffectCallback>> callbacks;
};

} // namespace Kovrel::Effects
