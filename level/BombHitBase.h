#pragma once

#include "serialization/ISerializable.h"
#include "utility/Routine.h"

#include <memory>
#include <vector>

namespace Platform {
class SpaceContext;
}

namespace Kovrel::Effects {
class IEffectCallback;
}

// What a bomb, a mix or a booster does to the field around a centre: a stored description that
// its owner sets up before every use (the centre's module and the field's context), prepares,
// and runs. The owner keeps the points the hit returned and decides whether to credit them.
namespace KMatchThree::Core {

class SlotModule;

class BombHitBase : public Kovrel::Serialization::ISerializable {
public:
    // Not stored: set before every use.
    std::shared_ptr<SlotModule> epicenter;
    std::shared_ptr<Platform::SpaceContext> context;

    void Initialize(std::shared_ptr<SlotModule> centre, std::shared_ptr<Platform::SpaceContext> fieldContext) {
        epicenter = std::move(centre);
        context = std::move(fieldContext);
    }

    // Performs the hit.
    virtual Kovrel::Routine Logic() = 0;
    // What the owner's destroying effect is handed besides its own; nothing here.
    virtual std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> GetDestroyingEffectCallbacks() const {
        return {};
    }

    // Nothing is stored at this level.
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

} // namespace KMatchThree::Core
