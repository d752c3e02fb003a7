#pragma once

#include "platform/EntityBody.h"
#include "platform/PooledBody.h"
#include "utility/Event.h"

#include <functional>
#include <string>

namespace Platform {
class ClipEvent;
}

// The body of a booster's redeem animation. Every clip event that its clip player raises is a
// named callback of the animation ("Open", "Shake", "Fill" for the shuffle box; any name for the
// hit boosters), passed to `callback`. The body is pooled: it is cleared when handed out again.
namespace KMatchThree::Core {

class BoosterAnimationBody final : public Platform::ComponentOf<BoosterAnimationBody, Platform::EntityBody>,
                                   public Platform::IPooledBody {
public:
    BoosterAnimationBody() = default;
    // A copy has no callback and listens to its own clip player.
    BoosterAnimationBody(const BoosterAnimationBody& other) : ComponentOf(other) {}

    std::function<void(const std::string&)> callback;

    // Passes the name to the callback when one is set.
    void Callback(const std::string& name);
    // Listens to the clip player beside it, once; the booster attaches the body before it plays.
    void Attach();

    bool IsPooled() const override { return true; }
    void Rollout() override { callback = nullptr; }

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

protected:
    void OnDestroy() override { listener.Remove(); }

private:
    Kovrel::ScopedHandler<const Platform::ClipEvent&> listener;
    bool attached = false;
};

} // namespace KMatchThree::Core
