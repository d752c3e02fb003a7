#pragma once

#include "board/ISlotsBody.h"
#include "platform/EntityBody.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"
#include "utility/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

// The body of the slot map: the board behind the contents, one background sprite per slot in a
// chequer of two colours. The slot map rebuilds it at every bake and shows or hides it with the
// field; a rebuild asked for while the show or hide animation plays waits for its end, so the
// board never changes under a running animation.
namespace KMatchThree::Core {

class SlotRenderer;

class SlotsBody : public Platform::ComponentOf<SlotsBody, Platform::EntityBody>, public ISlotsBody {
public:
    // The background of slots whose x + y is even, and of the others.
    Platform::Color evenColor{1, 1, 1, 0.35f};
    Platform::Color oddColor{1, 1, 1, 0.2f};
    // The sprite asset of a slot's background; none draws nothing but keeps the places.
    std::string sprite;

    // Rebuilds the backgrounds from the coordinates, in their order, each at the centre of its
    // cell; while an animation plays, the latest request is kept and made when it ends.
    void Rebuild(std::vector<Platform::GridPoint> coordinates) override;
    // Play the body's "Show" and "Hide" clips and end when they are done (at once without them).
    Kovrel::Routine Show() override;
    Kovrel::Routine Hide() override;

    bool IsAnimating() const { return animating > 0; }
    // The coordinates of the last rebuild made.
    const std::vector<Platform::GridPoint>& Coordinates() const { return coordinates; }
    // The background objects, in the order of the coordinates.
    std::vector<std::shared_ptr<Platform::SceneObject>> Backgrounds() const;
    // The field-area renderer of the body (the first one on its object or below, inactive ones
    // included), into which layout blocks draw; none when the template has none.
    std::shared_ptr<SlotRenderer> slotRenderer() const;
    std::shared_ptr<IFieldAreaRenderer> FieldAreaRenderer() const override;

    // The component's keys, then "evenColor", "oddColor", "sprite".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Play(std::shared_ptr<SlotsBody> self, std::string clip);
    void Apply(std::vector<Platform::GridPoint> points);

    std::vector<Platform::GridPoint> coordinates;
    std::optional<std::vector<Platform::GridPoint>> pending;
    std::vector<std::weak_ptr<Platform::SceneObject>> backgrounds;
    int animating = 0;
};

} // namespace KMatchThree::Core
