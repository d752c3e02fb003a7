#pragma once

#include "board/Effect.h"
#include "platform/SideFlags.h"
#include "utility/GridPoint.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class EntityBody;
}

// The parameters that emitters hand to the motion, wave and flight effects. Fixed data travels as
// value records; what the emitter and the effect share while the effect runs (the feed line's hold
// flag, the wave's line list) is one object that both hold.
namespace Kovrel::Effects {

// While `hold` is true after the line has arrived, the feed line stays stretched to its target.
class FeedLineCallback final : public IEffectCallback {
public:
    explicit FeedLineCallback(bool hold = false) : hold(hold) {}
    bool hold;
};

// One line of a lined explosion: the direction it runs in, its shift from the bomb's cell
// (perpendicular to the direction) and its length in cells beyond the bomb's cell.
class LineInfo final {
public:
    LineInfo(Platform::SideFlags side, int offsetCount) : side(side), offset(OffsetOf(side, offsetCount)) {}

    Platform::SideFlags side = Platform::SideFlags::Null;
    Platform::GridPoint offset;
    int size = 0;

    // The shift of `count` lines to the left of a line running towards `side` (the side turned
    // by 90 degrees counter-clockwise, as a grid step).
    static Platform::GridPoint OffsetOf(Platform::SideFlags side, int count) {
        const Platform::GridPoint step = Platform::Sides::Offset(Platform::Sides::Rotate(side, 2));
        return {step.x * count, step.y * count};
    }
    bool Equal(Platform::SideFlags other, int offsetCount) const {
        return side == other && offset == OffsetOf(other, offsetCount);
    }
};

// The lines a wave draws. The list is shared: the emitter may still add lines after emitting.
class LinedExplosionCallback final : public IEffectCallback {
public:
    using Lines = std::vector<std::shared_ptr<LineInfo>>;
    explicit LinedExplosionCallback(std::shared_ptr<Lines> lines = std::make_shared<Lines>())
        : lines(lines ? std::move(lines) : std::make_shared<Lines>()) {}
    std::shared_ptr<Lines> lines;
};

} // namespace Kovrel::Effects

namespace KMatchThree::Core {

// A homing flight's inputs: an optional set-up of the body, how close counts as there, what to do
// on arrival, and where the target is now (asked again and again).
class FlyCallback final : public Kovrel::Effects::IEffectCallback {
public:
    std::function<void(const std::shared_ptr<Platform::EntityBody>&)> setupBody;
    float accuracy = 0;
    std::function<void()> onComplete;
    std::function<Platform::Vector2()> pullTarget;
};

// An eased glide's inputs: an optional set-up of the body, what to do on arrival and the fixed
// destination.
class TransitionCallback final : public Kovrel::Effects::IEffectCallback {
public:
    std::function<void(const std::shared_ptr<Platform::EntityBody>&)> setupBody;
    std::function<void()> onComplete;
    Platform::Vector2 destinationPoint;
};

} // namespace KMatchThree::Core
