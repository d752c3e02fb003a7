/*
 * These tests cover entities and the spaces that hold them: finding arguments and members in a
 * context, the order of lifecycle hooks, the stored text form, and the camera's mapping between
 * screen and world. Probe writes each hook it receives into a log owned by the test, so one
 * comparison checks both which hooks ran and in what order. Adding brings init, add and enable,
 * and killing brings kill, disable and remove. Entities are held by shared pointers, so a killed
 * one can still be examined.
 */
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/PlacedEntity.h"
#include "serialization/Serializator.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

// Records its hooks in one shared log.
class Probe : public PlacedEntity {
public:
    // The log is borrowed, so it has to live as long as hooks can still run. Without one the probe
    // stays silent, which the storage tests use.
    explicit Probe(std::string tag, std::vector<std::string>* log = nullptr) : tag(std::move(tag)), log(log) {}
    void Initialize() override { Note("init"); }
    void OnAddToSpace(PlaySpace& space) override {
        // The note comes before the base call, here and in the other two hooks that have one, so
        // anything the base sets off is logged after it.
        Note("add");
        PlacedEntity::OnAddToSpace(space);
    }
    void OnRemoveFromSpace(PlaySpace& space) override {
        Note("remove");
        PlacedEntity::OnRemoveFromSpace(space);
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnKill() override {
        Note("kill");
        PlacedEntity::OnKill();
    }
    bool WantsUpdate() const override { return true; }
    // The count shows whether a step of the space still reaches this entity.
    void UpdateFrame(PlaySpace&) override { ++frames; }

    int frames = 0;

private:
    void Note(const char* what) {
        if (log)
            log->push_back(tag + ":" + what);
    }
    std::string tag;
    std::vector<std::string>* log;
};

// Has no base class: an argument can be of an unrelated type and is looked up by that type alone.
struct Marker {
    int value = 0;
};

TEST(SpaceContext, ArgumentsByKindMembersInOrderAndParentFallback) {
    auto parent = std::make_shared<SpaceContext>("Space");
    auto child = std::make_shared<SpaceContext>("LevelField", parent);
    parent->SetArgument(std::make_shared<Marker>(Marker{1}));
    // The parent is asked only when the call passes true; the plain form sees the child's own
    // arguments.
    EXPECT_EQ(child->GetArgument<Marker>(), nullptr);
    ASSERT_NE(child->GetArgument<Marker>(true), nullptr);
    EXPECT_EQ(child->GetArgument<Marker>(true)->value, 1);
    child->SetArgument(std::make_shared<Marker>(Marker{2}));
    // The child's own argument now hides the parent's value of 1.
    EXPECT_EQ(child->GetArgument<Marker>(true)->value, 2);

    int handedOver = 0;
    // The amounts tell the cases apart: one call with "cam" gives 1, while a further call with
    // "again" would make it 101. So the callback waits for the first argument of its type and then
    // runs no more.
    child->WhenArgument<std::string>([&](std::shared_ptr<std::string> text) { handedOver += *text == "cam" ? 1 : 100; });
    EXPECT_EQ(handedOver, 0);
    child->SetArgument(std::make_shared<std::string>("cam"));
    child->SetArgument(std::make_shared<std::string>("again"));
    EXPECT_EQ(handedOver, 1);

    std::vector<std::string> log;
    auto a = std::make_shared<Probe>("a", &log), b = std::make_shared<Probe>("b", &log);
    std::vector<std::string> announced;
    child->onItemAdded += [&](const std::shared_ptr<SpaceEntity>& e) { announced.push_back(e->Name()); };
    // The names are set before adding, because the listener reads them at the moment an item is
    // announced.
    a->SetName("a");
    b->SetName("b");
    EXPECT_TRUE(child->Add(b));
    EXPECT_TRUE(child->Add(a));
    // A second add of the same item is refused and not announced.
    EXPECT_FALSE(child->Add(b));
    EXPECT_EQ(announced, (std::vector<std::string>{"b", "a"}));
    // Members come in the order they were added, not by name, so b is first.
    EXPECT_EQ(child->GetMember<Probe>(), b);
    EXPECT_EQ(child->GetMembers<Probe>(), (std::vector<std::shared_ptr<Probe>>{b, a}));
    EXPECT_EQ(a->Context(), child);
}

TEST(PlaySpace, LifecycleHooksRunInOrderAndKilledEntitiesStayValid) {
    auto space = std::make_shared<PlaySpace>("Puzzle");
    std::vector<std::string> log;
    auto probe = std::make_shared<Probe>("p", &log);
    space->Add(probe);
    // Adding again must not run the hooks twice; the log below holds one set.
    space->Add(probe);
    EXPECT_EQ(log, (std::vector<std::string>{"p:init", "p:add", "p:enable"}));
    EXPECT_EQ(probe->Space(), space);
    EXPECT_TRUE(probe->IsEnabled());

    space->Step(1.0f / 60);
    EXPECT_EQ(probe->frames, 1);

    // From here the space and this handle share the entity. Killing drops the space's share, so
    // this handle alone keeps the object valid for the checks that follow.
    std::shared_ptr<Probe> heldElsewhere = probe;
    probe.reset();
    heldElsewhere->Kill();
    // A second kill does nothing: the log below holds "kill" once.
    heldElsewhere->Kill();
    EXPECT_FALSE(heldElsewhere->IsAlive());
    EXPECT_EQ(heldElsewhere->Space(), nullptr);
    EXPECT_EQ(heldElsewhere->Context(), nullptr);
    EXPECT_TRUE(space->Items().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"p:init", "p:add", "p:enable", "p:kill", "p:disable", "p:remove"}));
    // The frame count stays at 1, so a killed entity gets no more updates.
    space->Step(1.0f / 60);
    EXPECT_EQ(heldElsewhere->frames, 1);
}

TEST(PlaySpace, DestroyKillsEverythingLastFirst) {
    auto space = std::make_shared<PlaySpace>("Puzzle");
    std::vector<std::string> log;
    space->Add(std::make_shared<Probe>("a", &log));
    space->Add(std::make_shared<Probe>("b", &log));
    // Drops the hooks of adding, which leaves only those of the teardown to compare.
    log.clear();
    space->Destroy();
    // One entity goes through its three hooks before the next one starts; they are not grouped by
    // hook.
    EXPECT_EQ(log, (std::vector<std::string>{"b:kill", "b:disable", "b:remove", "a:kill", "a:disable", "a:remove"}));
}

TEST(PlacedEntity, StoredKeysInOrderAndMissingSizeReadsAsOne) {
    Probe probe("x");
    probe.SetID("Chip");
    probe.SetName("chip");
    probe.SetBodyName("ChipBody");
    probe.SetSize(2);
    probe.SetPosition({1.5f, 0});
    probe.SetRandom(std::make_shared<Kovrel::KRandom>(12));
    std::string builder;
    {
        // Both writers end with this inner scope, before the text is compared.
        Kovrel::Serialization::Writer document(builder, -1);
        Kovrel::Serialization::Writer block = document.Subwriter();
        probe.Serialize(block);
    }
    EXPECT_EQ(builder, " {\n\t\"random\":\"12\",\n\t\"name\":\"chip\",\n\t\"ID\":\"Chip\",\n\t\"storageElementFlags\":\"0\",\n"
                       "\t\"body\":\"ChipBody\",\n\t\"size\":\"2\",\n\t\"position\":\"1.5x0\"\n}\n");

    // This text has no size, and the probe still holds 2 from above. Reading must set it to 1
    // rather than leave the old value.
    Kovrel::Serialization::Reader reader(R"( {"ID":"Other","storageElementFlags":"2"})");
    probe.Deserialize(reader);
    EXPECT_EQ(probe.Size(), 1.0f);
    EXPECT_EQ(probe.GetID(), "Other");
    EXPECT_EQ(probe.GetStorageMarks(), StorageMarks::DefaultElement);
}

TEST(SpaceEntity, NeverRegisteredEntityMakesItsGeneratorAtFirstDraw) {
    Probe probe("x");
    EXPECT_FALSE(probe.HasRandom());
    probe.Random().Next();
    EXPECT_TRUE(probe.HasRandom());
}

} // namespace

namespace {

TEST(ViewCamera, MapsScreenAndWorldBothWays) {
    // The view height is twice the orthographic size, 10, and the width follows the viewport's
    // shape: 10 * 1000 / 2000 = 5. The screen's middle is the camera position, and the far corner
    // lies half a view away: 2 + 2.5 = 4.5 and 3 + 5 = 8.
    Platform::ViewCamera camera;
    camera.position = {2, 3};
    camera.orthographicSize = 5;
    camera.viewportWidth = 1000;
    camera.viewportHeight = 2000;
    EXPECT_FLOAT_EQ(camera.ViewHeight(), 10);
    EXPECT_FLOAT_EQ(camera.ViewWidth(), 5);
    auto centre = camera.ScreenToWorld({500, 1000});
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 3);
    auto corner = camera.ScreenToWorld({1000, 2000});
    EXPECT_FLOAT_EQ(corner.x, 4.5f);
    EXPECT_FLOAT_EQ(corner.y, 8);
    auto back = camera.WorldToScreen(corner);
    EXPECT_FLOAT_EQ(back.x, 1000);
    EXPECT_FLOAT_EQ(back.y, 2000);
}

} // namespace
