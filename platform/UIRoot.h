#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

#include <memory>
#include <vector>

// The root of a UI canvas. Its object carries the canvas's layout rectangle, which stands for the
// screen: FitToCamera places the root so that the rectangle covers exactly what the camera sees,
// one layout unit to a pixel of the camera's viewport, or, with a reference height, that many
// layout units from the bottom of the screen to the top whatever its pixels (the width follows
// the screen's shape), so a UI laid out for one screen keeps its proportions on another. A
// rectangle under it has a world rectangle that the board can fit itself into. Whoever owns the
// UI calls FitToCamera when the canvas is made and whenever the camera or the screen changes.
namespace Platform {

class SceneObject;
class UIRect;
class ViewCamera;

class UIRoot final : public ComponentOf<UIRoot> {
public:
    // The canvas's height in layout units; 0 or less: the viewport's height in pixels.
    float referenceHeight = 0;

    // The nearest UI root on the object or above it; none outside a canvas.
    static std::shared_ptr<UIRoot> Above(const SceneObject& object);

    // The canvas's layout rectangle (on the root's own object); none when it has none.
    std::shared_ptr<UIRect> Rect() const;

    // Centres the root on the camera, unrotated, scaled to the layout units, and sizes its
    // rectangle (added when missing) to the view. When anything changed, every rectangle under
    // the root, inactive ones included, is told that its dimensions changed.
    void FitToCamera(const ViewCamera& camera);

    // Every live root, in the order they became live (later ones lie over earlier ones).
    static std::vector<std::shared_ptr<UIRoot>> All();

    // The component's keys, then "referenceHeight".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Platform
