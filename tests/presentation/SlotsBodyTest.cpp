/*
 * Drives a SlotsBody through its public calls on a scene built by hand and checks the plate, the
 * slot sprites and the animations it produces. The Body fixture owns the scene and a scheduler; a
 * test starts Show or Hide on that scheduler, then moves clips and routines on together with
 * Frames or Settle. The tests depend on frame counts: the root's clips last two frames and the
 * slots' four. They pin down when a Rebuild takes effect at once, when it waits as a request, and
 * what discards it.
 */
#include "presentation/SlotsBody.h"

#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/MeshRenderer.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::SlotRenderer;
using KMatchThree::Core::SlotsBody;
using Platform::GridPoint;
using Platform::SceneObject;

// One sixteenth of a second is exact in binary, so clip lengths such as 2 * Dt = 0.125 are reached
// on a whole frame without rounding drift.
constexpr float Dt = 0.0625f;
const std::vector<std::string> ShowAndHide = {"Show", "Hide"};

// Gives the object both clips at the same length, so showing and hiding it take equally many
// frames.
void AddClips(const std::shared_ptr<SceneObject>& object, float length) {
    auto library = object->AddComponent<Platform::ClipLibrary>();
    for (auto& name : ShowAndHide)
        library->clips.push_back(PindlewoodTests::MoveClip(name, length));
    object->AddComponent<Platform::ClipPlayer>();
}

// A live slot body: the root with its own two-frame clips, a plate and a slot sprite under a
// "Slots" object, the sprite with four-frame clips; either part can be left out.
struct Body {
    // The paths are set before the component is added, since tests read slotRenderer and
    // slotBackground straight after construction with no further call. The plate and sprite
    // objects must therefore also exist by then.
    explicit Body(bool plate = true, bool sprite = true, bool spriteClips = true)
        : root(SceneObject::Create("Ground")) {
        AddClips(root, 2 * Dt);
        if (plate) {
            auto object = SceneObject::Create("Plate", root);
            object->AddComponent<SlotRenderer>();
            object->AddComponent<Platform::MeshRenderer>();
        }
        auto holder = SceneObject::Create("Slots", root);
        if (sprite) {
            auto object = SceneObject::Create("Slot", holder);
            object->AddComponent<Platform::SpriteRenderer>();
            if (spriteClips)
                AddClips(object, 4 * Dt);
        }
        body = std::make_shared<SlotsBody>();
        body->slotRendererPath = "Plate";
        body->slotBackgroundPath = "Slots/Slot";
        root->AddComponent(body);
    }
    // Routines are stopped first, so none is still held by the scheduler when the object it
    // animates is destroyed.
    ~Body() {
        scheduler.StopAll();
        root->Destroy();
    }
    // A copy would share root, and both destructors would then destroy the same object.
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // Clips advance before the routines step, so a routine waiting on a clip sees the state that
    // clip reached in this very frame. AdvanceAll is static and takes no body, so it isn't limited
    // to this fixture's players.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Platform::ClipPlayer::AdvanceAll(Dt);
            scheduler.Step();
        }
    }
    // Frames until the body stops animating; how many it took.
    int Settle() {
        // The cap of 50 lies far above the six frames of clips in one show or hide, so an
        // animation that gets stuck ends the loop and fails an expectation instead of hanging the
        // run.
        int frames = 0;
        while (body->IsAnimating() && frames < 50) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // Reports each sprite's own flag in the order of Slots(), so an index here matches the pool
    // index.
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (auto& sprite : body->Slots())
            active.push_back(sprite->Owner()->ActiveSelf());
        return active;
    }

    std::shared_ptr<SceneObject> root;
    std::shared_ptr<SlotsBody> body;
    Platform::RoutineScheduler scheduler;
};

TEST(SlotsBody, RebuildLaysTheChequerAndThePlateOverExactlyTheCells) {
    Body ground;
    auto& body = *ground.body;
    ASSERT_NE(body.slotRenderer, nullptr);
    ASSERT_NE(body.slotBackground, nullptr);
    EXPECT_TRUE(body.AnimatesSlots());
    body.Rebuild({{0, 0}, {1, 0}});
    // The plate and the sprites are two separate outputs of one Rebuild, so both are checked
    // against the same cells.
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(body.slotRenderer->IsThereSlot(1, 0));
    ASSERT_EQ(body.Slots().size(), 2u);
    // The template's sprite is the first; the second is its copy beside it.
    EXPECT_EQ(body.Slots()[0], body.slotBackground);
    auto second = body.Slots()[1]->Owner();
    EXPECT_EQ(second->Name(), "Slot_1");
    EXPECT_EQ(second->Parent(), body.slotBackground->Owner()->Parent());
    // The colour follows the parity of x + y: cell (0, 0) is even and cell (1, 0) is odd.
    EXPECT_EQ(body.Slots()[0]->GetColor(), body.evenSlotColor);
    EXPECT_EQ(body.Slots()[1]->GetColor(), body.oddSlotColor);
    EXPECT_EQ(body.evenSlotColor, Platform::Color(0.23f, 0.32f, 0.55f, 1));
    EXPECT_EQ(body.oddSlotColor, Platform::Color(0.23f, 0.38f, 1, 1));
    // Sprites sit at cell centres 0.7 apart, starting half a cell in: 0.35 for column 0 and 0.35 +
    // 0.7 = 1.05 for column 1.
    EXPECT_FLOAT_EQ(body.Slots()[0]->Owner()->LocalPosition().x, 0.35f);
    EXPECT_FLOAT_EQ(body.Slots()[0]->Owner()->LocalPosition().y, 0.35f);
    EXPECT_FLOAT_EQ(second->LocalPosition().x, 1.05f);
    EXPECT_FLOAT_EQ(second->LocalPosition().y, 0.35f);
}

TEST(SlotsBody, SlotSpritesArePooledByIndexAndTheSurplusWaitsInactive) {
    Body ground;
    auto& body = *ground.body;
    body.Rebuild({{0, 0}, {1, 0}, {2, 0}});
    auto sprites = body.Slots();
    // The odd scale is put on the sprite that the next Rebuild leaves unused, so the later check
    // for 1 proves that reuse resets it.
    sprites[2]->Owner()->SetLocalScale({2, 2, 1});
    body.Rebuild({{5, 5}});
    // Slots() returns the whole pool, not just the sprites in use: one cell still gives three
    // entries, two of them inactive.
    EXPECT_EQ(body.Slots(), sprites);
    EXPECT_EQ(ground.Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(body.Slots()[0]->GetColor(), body.evenSlotColor);
    // Taken again, a sprite is reset and placed anew; nothing more is made.
    body.Rebuild({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(body.Slots(), sprites);
    EXPECT_EQ(ground.Active(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(sprites[2]->Owner()->LocalScale(), Platform::Vector3(1, 1, 1));
    // Pool index 0 now stands on cell (0, 1), whose sum is odd, so the colour comes from the cell
    // and not from the index.
    EXPECT_EQ(body.Slots()[0]->GetColor(), body.oddSlotColor);
    // No cells is a valid request: it empties the plate's mesh and puts all three sprites to rest
    // without dropping them.
    body.Rebuild({});
    EXPECT_EQ(ground.Active(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(body.slotRenderer->GetMesh()->IsEmpty());
}

TEST(SlotsBody, ABodyWithoutOneOfItsPartsStillDrawsTheOther) {
    Body plateOnly(true, false);
    plateOnly.body->Rebuild({{0, 0}, {1, 0}});
    EXPECT_EQ(plateOnly.body->slotRenderer->GetSlots().size(), 2u);
    EXPECT_TRUE(plateOnly.body->Slots().empty());
    EXPECT_FALSE(plateOnly.body->AnimatesSlots());

    Body spritesOnly(false, true);
    EXPECT_EQ(spritesOnly.body->FieldAreaRenderer(), nullptr);
    spritesOnly.body->Rebuild({{0, 0}, {1, 0}});
    EXPECT_EQ(spritesOnly.body->Slots().size(), 2u);
}

TEST(SlotsBody, RebuildsDuringAShowWaitAndOnlyTheLastIsMadeAfterIt) {
    Body ground;
    auto& body = *ground.body;
    body.Rebuild({{0, 0}, {1, 0}});
    // The slot sprites start from their first frame of "Show".
    body.Slots()[1]->Owner()->SetLocalPosition({9, 0, 0});
    ground.scheduler.Start(body.Show());
    EXPECT_TRUE(body.IsAnimating());
    EXPECT_FLOAT_EQ(body.Slots()[1]->Owner()->LocalPosition().x, 0);
    EXPECT_TRUE(body.Animator()->IsPlaying("Show"));

    // One request is held at a time, so the three cells replace the single one, while the plate
    // keeps its two until the show ends.
    body.Rebuild({{0, 0}});
    body.Rebuild({{3, 3}, {4, 3}, {5, 3}});
    EXPECT_EQ(body.slotRenderer->GetSlots().size(), 2u);
    ASSERT_TRUE(body.RebuildRequest());
    EXPECT_EQ(body.RebuildRequest()->size(), 3u);
    // The body's clip first, then the slots' together.
    ground.Frames(2);
    EXPECT_FALSE(body.Animator()->IsPlaying());
    EXPECT_TRUE(body.Slots()[0]->Owner()->GetComponent<Platform::ClipPlayer>()->IsPlaying("Show"));
    ground.Settle();
    EXPECT_FALSE(body.RebuildRequest());
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{3, 3}, {4, 3}, {5, 3}}));
    EXPECT_EQ(ground.Active(), (std::vector<bool>{true, true, true}));
}

TEST(SlotsBody, ShowAndHideDoNotNestAndAHideKeepsItsRequestForTheNextShow) {
    Body ground;
    auto& body = *ground.body;
    body.Rebuild({{0, 0}});
    ground.scheduler.Start(body.Show());
    // A hide asked for during the show ends at once, without a clip.
    ground.scheduler.Start(body.Hide());
    EXPECT_TRUE(body.Animator()->IsPlaying("Show"));
    // Count is still one: the refused hide finished inside Start and left only the show scheduled.
    EXPECT_EQ(ground.scheduler.Count(), 1u);
    ground.Settle();

    ground.scheduler.Start(body.Hide());
    auto slotPlayer = body.Slots()[0]->Owner()->GetComponent<Platform::ClipPlayer>();
    // Slots first on the way out, then the body.
    EXPECT_TRUE(slotPlayer->IsPlaying("Hide"));
    EXPECT_FALSE(body.Animator()->IsPlaying());
    ground.scheduler.Start(body.Show());
    EXPECT_TRUE(slotPlayer->IsPlaying("Hide"));
    // This request arrives during a hide. The end of the hide doesn't apply it, so the plate still
    // holds (0, 0) until another show has run.
    body.Rebuild({{1, 1}, {2, 1}});
    ground.Settle();
    EXPECT_FALSE(body.IsAnimating());
    ASSERT_TRUE(body.RebuildRequest());
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{0, 0}}));

    ground.scheduler.Start(body.Show());
    ground.Settle();
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{1, 1}, {2, 1}}));
}

TEST(SlotsBody, ARolloutStopsTheRunningAnimationAndEmptiesTheBody) {
    Body ground;
    auto& body = *ground.body;
    body.Rebuild({{0, 0}, {1, 0}});
    ground.scheduler.Start(body.Show());
    // Leaves a request pending, so the test can tell that Rollout drops it rather than applying
    // it.
    body.Rebuild({{4, 4}});
    body.Rollout();
    EXPECT_FALSE(body.IsAnimating());
    EXPECT_FALSE(body.RebuildRequest());
    EXPECT_FALSE(body.Animator()->IsPlaying());
    EXPECT_TRUE(body.slotRenderer->GetSlots().empty());
    EXPECT_EQ(ground.Active(), (std::vector<bool>{false, false}));
    // The old show, stepped on, leaves the body alone: a rebuild is made at once and a new show runs.
    ground.Frames(1);
    // Rollout doesn't take the routine out of the scheduler; the routine ends by itself when it is
    // next stepped.
    EXPECT_EQ(ground.scheduler.Count(), 0u);
    body.Rebuild({{2, 2}});
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{2, 2}}));
    ground.scheduler.Start(body.Show());
    EXPECT_TRUE(body.IsAnimating());
    EXPECT_GT(ground.Settle(), 0);
}

TEST(SlotsBody, AShowStoppedHalfWayDoesNotLeaveTheBodyHoldingRebuilds) {
    Body ground;
    auto& body = *ground.body;
    auto handle = ground.scheduler.Start(body.Show());
    body.Rebuild({{0, 0}});
    // Stops the routine from outside, so it never reaches its own end. The animating mark must
    // clear with no further frame, or later rebuilds would wait for a show that is gone.
    ground.scheduler.Stop(handle);
    EXPECT_FALSE(body.IsAnimating());
    body.Rebuild({{1, 0}});
    EXPECT_EQ(body.slotRenderer->GetSlots(), (std::vector<GridPoint>{{1, 0}}));
}

TEST(SlotsBody, ACopyTakesItsOwnParts) {
    Body ground;
    auto copy = SceneObject::Instantiate(*ground.root);
    auto body = copy->GetComponent<SlotsBody>();
    ASSERT_NE(body, nullptr);
    // The copy must find its parts below its own root; if it kept the original's pointers, its
    // Rebuild would draw on the original's plate.
    EXPECT_EQ(body->slotRenderer->Owner()->Parent(), copy);
    EXPECT_EQ(body->slotBackground->Owner()->Parent()->Parent(), copy);
    body->Rebuild({{0, 0}});
    EXPECT_TRUE(ground.body->slotRenderer->GetSlots().empty());
    // The fixture destroys just its own root, so the copy has to be destroyed here.
    copy->Destroy();
}

} // namespace
