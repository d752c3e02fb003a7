/*
 * Flattens trees of scene objects into the list of renderers to draw, back to front. Collect walks
 * each usable root depth first, multiplying placements on the way down and gathering sortable
 * units, where a sorting group holds its own nested list. The units are then sorted level by level
 * and written out, so what lies in a group stays together at the group's place.
 */
#include "platform/window/DrawList.h"

#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/SortingGroup.h"

#include <algorithm>

namespace Platform {

Affine2D Affine2D::Local(const SceneObject& object) {
    Quaternion rotation = object.LocalRotation();
    Vector3 scale = object.LocalScale();
    // The axes are the unit vectors scaled, then rotated: a scale of (2, 1) turned 180 degrees
    // about z gives axisX (-2, 0) and axisY (0, -1).
    return {rotation.Rotate({scale.x, 0, 0}).XY(), rotation.Rotate({0, scale.y, 0}).XY(),
            object.LocalPosition().XY()};
}

// One thing that sorts: a renderer, or a sorting group with the units under it.
struct DrawList::Unit {
    int layer = 0;
    int order = 0;
    // Filled for a renderer; a group leaves it empty and uses the members instead.
    DrawItem item;
    std::vector<Unit> members;
    bool group = false;
};

DrawList::DrawList(std::vector<std::string> layerNames) : layers(std::move(layerNames)) {
    auto found = std::find(layers.begin(), layers.end(), "Default");
    // With the layers "Field", "Default" the fallback is 1.
    fallback = found == layers.end() ? 0 : static_cast<int>(found - layers.begin());
}

int DrawList::LayerIndex(const std::string& layer) const {
    auto found = std::find(layers.begin(), layers.end(), layer);
    return found == layers.end() ? fallback : static_cast<int>(found - layers.begin());
}

std::vector<DrawItem> DrawList::Collect(const std::vector<std::shared_ptr<SceneObject>>& roots) const {
    std::vector<Unit> top;
    for (auto& root : roots) {
        if (!root || root->IsDestroyed() || !root->ActiveInHierarchy()) continue;
        // A root given from inside a tree keeps the placement of its parents.
        Affine2D above;
        std::vector<std::shared_ptr<SceneObject>> chain;
        for (auto up = root->Parent(); up; up = up->Parent())
            chain.push_back(up);
        // The chain was gathered from the nearest parent upwards, so it is read backwards to apply
        // the outermost placement first.
        for (auto at = chain.rbegin(); at != chain.rend(); ++at)
            above = above.Then(Affine2D::Local(**at));
        Walk(root, above, top);
    }
    std::vector<DrawItem> out;
    SortAndFlatten(top, out);
    return out;
}

void DrawList::Walk(const std::shared_ptr<SceneObject>& object, const Affine2D& parent,
                    std::vector<Unit>& into) const {
    // The object's own flag is enough here: Collect has checked the root's ancestors, and an
    // inactive object ends the walk of its branch.
    if (!object->ActiveSelf() || object->IsDestroyed()) return;
    Affine2D world = parent.Then(Affine2D::Local(*object));
    std::vector<Unit>* target = &into;
    auto group = object->GetComponent<SortingGroup>();
    if (group && group->IsEnabled()) {
        Unit unit;
        unit.group = true;
        unit.layer = LayerIndex(group->sortingLayer);
        unit.order = group->sortingOrder;
        into.push_back(std::move(unit));
        target = &into.back().members;
    }
    for (auto& component : object->Components()) {
        auto renderer = std::dynamic_pointer_cast<Renderer>(component);
        if (!renderer || !renderer->IsEnabled()) continue;
        Unit unit;
        unit.layer = LayerIndex(renderer->SortingLayer());
        unit.order = renderer->SortingOrder();
        unit.item = {renderer, object, world};
        target->push_back(std::move(unit));
    }
    // Nothing more goes into `into` on this level, so the group's list stays where it is while
    // the children fill it.
    for (auto& child : object->Children())
        Walk(child, world, *target);
}

void DrawList::SortAndFlatten(std::vector<Unit>& units, std::vector<DrawItem>& out) const {
    // Layer decides before order: layer 1 with order 0 comes after layer 0 with order 9. The sort
    // must be stable to keep the walk's order among equals.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    for (auto& unit : units) {
        if (unit.group)
            SortAndFlatten(unit.members, out);
        else
            out.push_back(std::move(unit.item));
    }
}

} // namespace Platform
