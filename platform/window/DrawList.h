#pragma once

#include "utility/Vector.h"

#include <memory>
#include <string>
#include <vector>

// The order in which the window draws a scene: every enabled renderer of the active trees, each
// with the world placement of its object, sorted back to front. A sorting group gathers what lies
// under its object into one unit that sorts by the group's own layer and order; inside it (and
// at the top) units sort by sorting layer, then sorting order, and equal ones keep the order of
// the walk (depth first, an object before its children). The scene renderer asks for it once per
// frame; it only reads the scene.
namespace Platform {

class Renderer;
class SceneObject;

// A 2D placement: world = origin + x * axisX + y * axisY. Rotations about other axes than z
// and depth are dropped, as the game is flat.
struct Affine2D {
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};
    Vector2 origin;

    Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // This placement after `inner`: the placement of a child whose local placement is `inner`.
    Affine2D Then(const Affine2D& inner) const {
        return {axisX * inner.axisX.x + axisY * inner.axisX.y, axisX * inner.axisY.x + axisY * inner.axisY.y,
                Apply(inner.origin)};
    }
    // The local placement of an object relative to its parent.
    static Affine2D Local(const SceneObject& object);
};

struct DrawItem {
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<SceneObject> object;
    Affine2D world;
};

class DrawList {
public:
    // Sorting layers back to front, as the game's project sets them up.
    static std::vector<std::string> DefaultLayers() { return {"Default", "Field", "Interface"}; }

    explicit DrawList(std::vector<std::string> layers = DefaultLayers());

    // The place of a layer in the drawing order; a name that is not set up draws at the place of
    // "Default" (or first, when "Default" is not among the layers).
    int LayerIndex(const std::string& layer) const;
    const std::vector<std::string>& Layers() const { return layers; }

    // The renderers to draw, back to front. Destroyed roots and roots that are not active in the
    // hierarchy give nothing; roots are walked in the given order.
    std::vector<DrawItem> Collect(const std::vector<std::shared_ptr<SceneObject>>& roots) const;

private:
    struct Unit;
    void Walk(const std::shared_ptr<SceneObject>& object, const Affine2D& parent,
              std::vector<Unit>& into) const;
    void SortAndFlatten(std::vector<Unit>& units, std::vector<DrawItem>& out) const;

    std::vector<std::string> layers;
    int fallback = 0;
};

} // namespace Platform
