/*
 * Builds small trees of scene objects in memory and checks activation, transforms, copying,
 * destruction and lookup on them. The order of component hooks is observed through a recording
 * component that appends to a vector owned by the test. Tags and tagged behaviours live in
 * registries shared by the whole process, which is why the tests use tag names of their own; live
 * objects join those registries and leave them when destroyed or dropped.
 */
#include "platform/LabelTemplate.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TagRegistry.h"
#include "platform/TaggedBehaviour.h"
#include "platform/TextLabel.h"
#include "serialization/Serializator.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Writes every hook it receives into a shared journal, tagged with its own name.
class Recorder final : public ComponentOf<Recorder> {
public:
    Recorder() = default;
    Recorder(std::string label, std::vector<std::string>* journal) : label(std::move(label)), journal(journal) {}

    std::string label;
    // Not owned: the vector has to outlive the objects that carry a Recorder, so the tests declare
    // it first. Instantiate copies the pointer, which puts the hooks of a copy in the same
    // journal. Null turns recording off.
    std::vector<std::string>* journal = nullptr;

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) {
        if (journal)
            journal->push_back(label + ":" + hook);
    }
};

// Compares with a tolerance because turning by an angle leaves small float errors, so exact
// equality could fail.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(SceneObject, ActiveInHierarchyFollowsEveryAncestor) {
    auto root = SceneObject::Create("Root");
    auto middle = SceneObject::Create("Middle", root);
    auto leaf = SceneObject::Create("Leaf", middle);

    EXPECT_TRUE(leaf->ActiveInHierarchy());
    middle->SetActive(false);
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(root->ActiveInHierarchy());
    // A leaf moved out from under the inactive branch is active again.
    leaf->SetParent(root);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    // The moved leaf is counted once, under its new parent: root now holds middle and leaf.
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(middle->ChildCount(), 0u);
}

TEST(SceneObject, HooksFollowActivationAndEnabling) {
    std::vector<std::string> journal;
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", root);
    auto recorder = child->AddComponent<Recorder>("c", &journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable"}));
    EXPECT_TRUE(recorder->IsActiveAndEnabled());

    journal.clear();
    root->SetActive(false);
    root->SetActive(false);
    recorder->SetEnabled(false);
    root->SetActive(true);
    recorder->SetEnabled(true);
    // The second SetActive(false) changes nothing, and disabling the recorder while its branch is
    // inactive fires no hook. Waking the root is silent too, as the recorder is still disabled;
    // the last call makes both conditions true and gives the one enable.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable"}));

    journal.clear();
    root->Destroy();
    root->Destroy();
    // Destroying the root reaches the child's component, disables it before destroying it, and
    // does nothing the second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:destroy"}));
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
}

TEST(SceneObject, WorldTransformsComposeAndInvert) {
    auto root = SceneObject::Create("Root");
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalRotation(Quaternion::AngleZ(90));
    root->SetLocalScale({2, 2, 1});
    auto child = SceneObject::Create("Child", root);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalScale({0.5f, 3, 1});

    // One unit along the parent's x is two world units along world y after the turn.
    ExpectNear(child->Position(), {10, 2, 0});
    EXPECT_NEAR(child->Rotation().ZAngle(), 90.0f, 1e-3f);
    // Scales multiply along each axis: 2 * 0.5 = 1, 2 * 3 = 6 and 1 * 1 = 1.
    ExpectNear(child->Scale(), {1, 6, 1});
    // The way back undoes the steps in reverse: (10, 2, 0) less the root's position is (0, 2, 0),
    // turned by -90 degrees it is (2, 0, 0), and divided by the scale (1, 0, 0).
    ExpectNear(root->InverseTransformPoint(child->Position()), {1, 0, 0});

    child->SetPosition({10, 0, 0});
    ExpectNear(child->LocalPosition(), {0, 0, 0});
    child->SetRotation(Quaternion::AngleZ(30));
    // The local angle is 30 - 90 = -60, which ZAngle reports as 300.
    EXPECT_NEAR(child->LocalRotation().ZAngle(), 300.0f, 1e-3f);
    child->SetScale({4, 4, 1});
    ExpectNear(child->LocalScale(), {2, 2, 1});

    // Re-parenting keeps the local placement unless the world one is asked for.
    auto other = SceneObject::Create("Other");
    child->SetParent(other, true);
    ExpectNear(child->Position(), {10, 0, 0});
    ExpectNear(child->Scale(), {4, 4, 1});
    // The local (10, 0, 0) is now read in the root's space, so the child moves in the world:
    // doubled to (20, 0, 0), turned to (0, 20, 0) and shifted to (10, 20, 0).
    child->SetParent(root);
    ExpectNear(child->LocalPosition(), {10, 0, 0});
}

TEST(SceneObject, ZeroScaleParentMapsBackToZero) {
    auto root = SceneObject::Create("Field");
    root->SetLocalScale({0, 0, 1});
    auto child = SceneObject::Create("Body", root);
    child->SetLocalScale({1, 1, 1});
    child->SetPosition({3, 4, 0});
    // Dividing by the parent's zero scale would give infinities on x and y; those axes map to 0
    // instead.
    ExpectNear(child->LocalPosition(), {0, 0, 0});
    child->SetScale({2, 2, 2});
    // No local scale could reach a world scale of 2 on x or y, so they come out as 1; z is 2 / 1 =
    // 2.
    ExpectNear(child->LocalScale(), {1, 1, 2});
}

TEST(SceneObject, InstantiateCopiesDeepAndWakesBeforeEnabling) {
    std::vector<std::string> journal;
    auto original = SceneObject::Create("Chip");
    original->SetTag("Copied");
    original->SetLocalPosition({1, 2, 0});
    auto sprite = original->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 0, 0, 1});
    sprite->SetSortingOrder(7);
    auto shine = SceneObject::Create("Shine", original);
    shine->AddComponent<Recorder>("shine", &journal);
    auto hidden = SceneObject::Create("Hidden", shine);
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("hidden", &journal);
    original->AddComponent<Recorder>("root", &journal);

    journal.clear();
    auto holder = SceneObject::Create("Holder");
    auto copy = SceneObject::Instantiate(*original, holder);
    // The whole copy wakes before a single component is enabled, so OnEnable can count on its
    // neighbours being awake. Parents come before children, whatever order the recorders were
    // added in. The inactive object wakes but is not enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:awake", "shine:awake", "hidden:awake", "root:enable",
                                                 "shine:enable"}));

    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_EQ(copy->Name(), "Chip");
    EXPECT_EQ(copy->LocalPosition(), Vector3(1, 2, 0));
    auto copiedSprite = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(copiedSprite);
    EXPECT_NE(copiedSprite, sprite);
    EXPECT_EQ(copiedSprite->GetColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(copiedSprite->SortingOrder(), 7);
    EXPECT_EQ(copiedSprite->Owner(), copy);
    auto copiedHidden = copy->Find("Shine/Hidden");
    ASSERT_TRUE(copiedHidden);
    EXPECT_NE(copiedHidden, hidden);
    EXPECT_FALSE(copiedHidden->ActiveSelf());

    // Changing the copy leaves the original alone.
    copiedSprite->SetColor({0, 0, 1, 1});
    EXPECT_EQ(sprite->GetColor(), Color(1, 0, 0, 1));
    // The tag is copied too and the copy is live, so the registry lists both objects until each is
    // destroyed.
    EXPECT_EQ(TagRegistry::FindAll("Copied").size(), 2u);
    original->Destroy();
    copy->Destroy();
    EXPECT_TRUE(TagRegistry::FindAll("Copied").empty());
}

TEST(SceneObject, DestroyLeavesParentAndKeepsReferencesSafe) {
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", root);
    auto grandchild = SceneObject::Create("Grandchild", child);
    auto label = grandchild->AddComponent<TextLabel>();
    child->Destroy();

    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_FALSE(child->Parent());
    EXPECT_TRUE(grandchild->IsDestroyed());
    EXPECT_TRUE(label->IsDestroyed());
    EXPECT_THROW(SceneObject::Create("Late", child), Kovrel::InvalidOperationError);

    // A component outliving its object sees no owner.
    std::shared_ptr<TextLabel> kept;
    {
        auto temporary = SceneObject::Create("Temporary");
        // The test now holds the component alone. That does not keep the object alive, so it ends
        // with this block.
        kept = temporary->AddComponent<TextLabel>();
    }
    EXPECT_FALSE(kept->Owner());
}

TEST(SceneObject, RefusesCyclesAndForeignComponents) {
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", root);
    EXPECT_THROW(root->SetParent(child), Kovrel::InvalidOperationError);
    EXPECT_THROW(root->SetParent(root), Kovrel::InvalidOperationError);
    auto label = child->AddComponent<TextLabel>();
    // The label already belongs to the child, and a component has one owner at a time.
    EXPECT_THROW(root->AddComponent(label), Kovrel::InvalidOperationError);
    EXPECT_TRUE(child->RemoveComponent(*label));
    EXPECT_FALSE(child->RemoveComponent(*label));
    EXPECT_FALSE(child->GetComponent<TextLabel>());
}

TEST(SceneObject, ComponentLookupSkipsInactiveUnlessAsked) {
    auto root = SceneObject::Create("Root");
    root->AddComponent<TextLabel>()->SetText("root");
    auto off = SceneObject::Create("Off", root);
    off->SetActive(false);
    off->AddComponent<TextLabel>()->SetText("off");
    SceneObject::Create("UnderOff", off)->AddComponent<TextLabel>()->SetText("under off");
    auto on = SceneObject::Create("On", root);
    auto disabled = on->AddComponent<TextLabel>();
    disabled->SetText("disabled");
    // Lookup skips inactive objects, not disabled components, so this label is still found by
    // default.
    disabled->SetEnabled(false);
    on->AddComponent<SpriteRenderer>();

    auto texts = [](const std::vector<std::shared_ptr<TextLabel>>& labels) {
        std::vector<std::string> found;
        for (auto& label : labels)
            found.push_back(label->Text());
        return found;
    };
    EXPECT_EQ(texts(root->GetComponentsInChildren<TextLabel>()), (std::vector<std::string>{"root", "disabled"}));
    EXPECT_EQ(texts(root->GetComponentsInChildren<TextLabel>(true)),
              (std::vector<std::string>{"root", "off", "under off", "disabled"}));
    // Asking for a base class finds derived ones: the two labels in active objects and the sprite.
    EXPECT_EQ(root->GetComponentsInChildren<Renderer>().size(), 3u);
    EXPECT_TRUE(off->GetComponentsInChildren<TextLabel>().empty());
    EXPECT_EQ(on->GetComponentInParent<TextLabel>(), disabled);
    // The search climbs through Off to Root and does not look into the sibling On, which holds the
    // sprite.
    EXPECT_EQ(off->Find("UnderOff")->GetComponentInParent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(root->GetComponents<Renderer>().size(), 1u);
    EXPECT_FALSE(root->Find("On/Missing"));
    EXPECT_FALSE(root->Find(""));
}

TEST(SceneObject, TemplatePrototypesStayDormant) {
    // An object read from text is a dormant prototype: its tag and its label's ID stay out of the
    // registries until Instantiate makes a live copy.
    auto prototype = Kovrel::Serialization::Serializator::FromTextData<SceneObject>(
        " {\n\t\"type\":\"Platform.SceneObject\",\n\t\"name\":\"Panel\",\n\t\"tag\":\"Dormant\",\n"
        "\t\"components\":{\n\t\t{\n\t\t\t\"type\":\"Platform.LabelTemplate\",\n\t\t\t\"ID\":\"Dormant.Label\",\n"
        "\t\t\t\"format\":\"x\"\n\t\t}\n\t}\n}");
    ASSERT_TRUE(prototype);
    EXPECT_FALSE(prototype->IsLive());
    EXPECT_FALSE(TagRegistry::Find("Dormant"));
    EXPECT_TRUE(TaggedBehaviour::Find<LabelTemplate>("Dormant.Label").empty());

    auto live = SceneObject::Instantiate(*prototype);
    EXPECT_EQ(TagRegistry::Find("Dormant"), live);
    EXPECT_EQ(TaggedBehaviour::FindFirst<LabelTemplate>("Dormant.Label"), live->GetComponent<LabelTemplate>());
    // This was the last shared pointer to the copy, so the tree ends here. It could not if the
    // registries kept their objects alive.
    live.reset();
    // Dropping a live tree without Destroy still leaves the registries.
    EXPECT_FALSE(TagRegistry::Find("Dormant"));
    EXPECT_TRUE(TaggedBehaviour::Find<LabelTemplate>("Dormant.Label").empty());
}

TEST(TagRegistry, FindsObjectsByTagInJoiningOrderInactiveToo) {
    auto first = SceneObject::Create("First");
    first->SetTag("Feedback.Test");
    first->AddComponent<TextLabel>()->SetText("first");
    auto second = SceneObject::Create("Second");
    second->SetActive(false);
    second->SetTag("Feedback.Test");

    // The order is that in which the objects took the tag, and being inactive does not keep the
    // second one out.
    EXPECT_EQ(TagRegistry::FindAll("Feedback.Test"), (std::vector<std::shared_ptr<SceneObject>>{first, second}));
    EXPECT_EQ(TagRegistry::Find<TextLabel>("Feedback.Test")->Text(), "first");
    // Changing the tag moves the object from one entry to the other, leaving the second object as
    // the first match.
    first->SetTag("Other.Test");
    EXPECT_EQ(TagRegistry::Find("Feedback.Test"), second);
    EXPECT_EQ(TagRegistry::Find("Other.Test"), first);
    second->Destroy();
    EXPECT_FALSE(TagRegistry::Find("Feedback.Test"));
    EXPECT_FALSE(TagRegistry::Find<TextLabel>("Missing.Test"));
}

} // namespace
