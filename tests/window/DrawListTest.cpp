/*
 * Checks the order and placement in which a scene tree is turned into a flat list of things to
 * draw. Each test builds a small tree, collects it from one or more roots and compares the object
 * names in drawing order. Sorting goes by layer, then by order, then by the walk through the tree,
 * and a sorting group takes part as a single unit. The last test compares world placement with the
 * scene objects' own transforms.
 */
#include "platform/window/DrawList.h"
#include "platform/SceneObject.h"
#include "platform/SortingGroup.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

// Most callers drop the returned renderer and the sprite is still drawn, so it is the parent's
// tree that keeps the object alive.
std::shared_ptr<SpriteRenderer> Sprite(const std::shared_ptr<SceneObject>& parent, const std::string& name,
                                       const std::string& layer, int order) {
    auto object = SceneObject::Create(name, parent);
    auto renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSortingLayer(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> names;
    for (auto& item : items)
        names.push_back(item.object->Name());
    return names;
}

// The layer outranks the order, so "ui" comes last despite its -50. "unknown layer" is sorted as
// Default and precedes "back" because it was added first. The three entries with order 10 keep the
// walk order, parent before child.
TEST(DrawList, SortsByLayerThenOrderAndKeepsTheWalkOrderOfTies) {
    auto root = SceneObject::Create("Root");
    Sprite(root, "ui", "Interface", -50);
    Sprite(root, "chip", "Field", 10);
    Sprite(root, "plate", "Field", -10);
    auto shine = Sprite(root, "shine", "Field", 10);
    Sprite(shine->Owner(), "shine child", "Field", 10);
    Sprite(root, "unknown layer", "NoSuchLayer", 0);
    Sprite(root, "back", "Default", 0);

    DrawList list;
    EXPECT_EQ(Names(list.Collect({root})), (std::vector<std::string>{"unknown layer", "back", "plate", "chip",
                                                                     "shine", "shine child", "ui"}));
    EXPECT_EQ(list.LayerIndex("NoSuchLayer"), list.LayerIndex("Default"));
}

// The group's 5 puts the whole body between 4 and 6. Layers and orders of the members count only
// among themselves: leg at -100, wing at 100, then shell on the later layer, which still comes
// before "above".
TEST(DrawList, ASortingGroupSortsAsOneUnitAndOrdersItsMembersInside) {
    auto root = SceneObject::Create("Root");
    Sprite(root, "below", "Field", 4);
    Sprite(root, "above", "Field", 6);
    auto body = SceneObject::Create("Ladybird", root);
    auto group = body->AddComponent<SortingGroup>();
    group->sortingLayer = "Field";
    group->sortingOrder = 5;
    Sprite(body, "wing", "Field", 100);
    Sprite(body, "shell", "Interface", -100);
    Sprite(body, "leg", "Field", -100);

    DrawList list;
    EXPECT_EQ(Names(list.Collect({root})),
              (std::vector<std::string>{"below", "leg", "wing", "shell", "above"}));

    // Lifted as a whole, as a flying body is.
    group->sortingOrder = 1000;
    EXPECT_EQ(Names(list.Collect({root})),
              (std::vector<std::string>{"below", "above", "leg", "wing", "shell"}));

    // A disabled group no longer gathers its members.
    group->SetEnabled(false);
    // Each member now competes with its own layer and order: leg at -100 goes first, wing at 100
    // follows "above", and shell moves to the end with its layer.
    EXPECT_EQ(Names(list.Collect({root})),
              (std::vector<std::string>{"leg", "below", "above", "wing", "shell"}));
}

TEST(DrawList, SkipsInactiveObjectsDisabledRenderersAndGoneRoots) {
    auto root = SceneObject::Create("Root");
    auto hidden = Sprite(root, "hidden", "Default", 0);
    Sprite(hidden->Owner(), "under hidden", "Default", 0);
    // Switching off an object hides everything below it, whereas the disabled renderer on the next
    // line takes out only itself.
    hidden->Owner()->SetActive(false);
    Sprite(root, "off", "Default", 0)->SetEnabled(false);
    auto shown = Sprite(root, "shown", "Default", 0);
    // A text label is drawn too; without a renderer an object gives nothing.
    SceneObject::Create("label", root)->AddComponent<TextLabel>();
    SceneObject::Create("empty", root);

    auto inactiveRoot = SceneObject::Create("Inactive");
    Sprite(inactiveRoot, "in inactive root", "Default", 0);
    inactiveRoot->SetActive(false);
    auto destroyed = SceneObject::Create("Destroyed");
    Sprite(destroyed, "in destroyed root", "Default", 0);
    // The local pointer still holds the object, so the list has to notice that it was destroyed; a
    // null root is passed over too.
    destroyed->Destroy();

    DrawList list;
    EXPECT_EQ(Names(list.Collect({root, inactiveRoot, destroyed, nullptr})),
              (std::vector<std::string>{"shown", "label"}));
}

// An unevenly scaled parent with a turned child gives a skew that a position, an angle and a scale
// cannot express together, so the world placement has to be a full affine matrix.
TEST(DrawList, PlacesEachRendererWhereItsObjectIsInTheWorld) {
    auto root = SceneObject::Create("Root");
    root->SetLocalPosition({1, 2, 0});
    root->SetLocalRotation(Quaternion::AngleZ(90));
    root->SetLocalScale({2, 3, 1});
    auto child = Sprite(root, "child", "Default", 0)->Owner();
    child->SetLocalPosition({0.5f, -1, 0});
    child->SetLocalRotation(Quaternion::AngleZ(-30));
    child->SetLocalScale({0.5f, 2, 1});

    // A root handed over from inside a tree keeps its parents' placement.
    for (auto& start : {root, child}) {
        // The root has no renderer of its own, so both starting points give the child as the only
        // item.
        auto items = DrawList().Collect({start});
        ASSERT_EQ(items.size(), 1u);
        // The first three points settle an affine map completely, offset and both axes; the fourth
        // is a mixed point as a cross-check.
        for (Vector2 local : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{-0.3f, 0.7f}}) {
            Vector2 expected = child->TransformPoint(local).XY();
            Vector2 placed = items[0].world.Apply(local);
            // Both results come from separate float calculations, so they are compared within a
            // tolerance.
            EXPECT_NEAR(placed.x, expected.x, 1e-5f);
            EXPECT_NEAR(placed.y, expected.y, 1e-5f);
        }
    }
}

} // namespace
