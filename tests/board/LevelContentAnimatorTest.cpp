/*
 * Drives a content's animator frame by frame and checks which clips play and in what order.
 * Requests become layers in a list: loops stand before one-shots, and a lower number goes first,
 * so selection (1) comes before flashing (2) and Landing waits for both. The fixture puts a
 * content with a test body on a field, Frames moves the clocks and logs the clips that start, and
 * the tests compare that log with the layers that remain. Waiting routines run on the field's
 * scheduler and raise a flag when they are over.
 */
#include "board/LevelContentAnimator.h"
#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "level/PuzzleSpace.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundPlayer.h"
#include "tests/platform/ClipFixtures.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KMatchThree;
using namespace KMatchThree::Core;
using Kovrel::Routine;
using Layer = LevelContentAnimator::IAnimationLayer;
using PindlewoodTests::MoveClip;
using PindlewoodTests::NamedSound;
using Platform::ClipPlayer;
using Platform::SoundPlayer;

// Exact in binary: clips of 0.25 s take two frames, of 0.5 s four.
constexpr float Dt = 0.125f;
const char* const BodyName = "AnimatorTestBody";

class AnimatedContent final : public LevelContent {
public:
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override {
        return Kovrel::Utilities::TypeOf<AnimatedContent>();
    }
};

// Waiting is allowed here, so a request that ends at once does so because animations are off, not
// because waits are.
class SoundsOnlySimulation final : public PuzzleSimulation {
public:
    bool AllowSounds() const override { return true; }
    bool AllowAnimations() const override { return false; }
    bool AllowEffects() const override { return false; }
    bool AllowToWait() const override { return true; }
    bool AllowBodies() const override { return true; }
};

// Called before each fixture test but does its work once: the type and asset catalogs are shared
// by the whole process, and what is entered here serves the later tests too.
void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Animation", {"Kovrel.Framework"});
    catalog.Register<AnimatedContent>(module, "PindlewoodTests.AnimatedContent");

    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(BodyName);
    auto clips = std::make_shared<Platform::ClipLibrary>();
    // Open and close clips last two frames, loops and one-shots four, so one pass through open,
    // loop and close takes 2 + 4 + 2 = 8 frames.
    for (const char* name : {"FlashOpen", "FlashClose", "SelectOpen", "SelectClose"})
        clips->clips.push_back(MoveClip(name, 0.25f));
    for (const char* name : {"FlashLoop", "SelectLoop", "Landing", "LayerDown"})
        clips->clips.push_back(MoveClip(name, 0.5f));
    root->AddComponent(clips);
    root->AddComponent(std::make_shared<ClipPlayer>());
    auto sounds = std::make_shared<Platform::SoundLibrary>();
    // A sound belongs to the clip of the same name. The Flash clips and LayerDown have none.
    for (const char* name : {"Landing", "SelectOpen", "SelectLoop", "SelectClose"})
        sounds->sounds.push_back(NamedSound(name));
    root->AddComponent(sounds);
    root->AddComponent(std::make_shared<SoundPlayer>());
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = BodyName;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "animator test");
}

// Waits for a routine on the field and raises a flag when it is over.
Routine Flagged(Routine inner, std::shared_ptr<bool> done) {
    // Both arguments are taken by value, since the coroutine runs on after StartFlagged has
    // returned and has to keep the routine and the flag alive itself.
    co_yield std::move(inner);
    *done = true;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The body name is given before the content joins the field, so that the body and its players
    // are there when the animator is read. Engine time and the list of played sounds outlive a
    // test, so they are cleared here and again in TearDown.
    void SetUp() override {
        PrepareOnce();
        Platform::EngineTime::Current().Reset();
        SoundPlayer::ClearPlayed();
        field = Field::Create(std::make_shared<Level>(), space);
        space->Add(field);
        content = std::make_shared<AnimatedContent>();
        content->SetBodyName(BodyName);
        field->AddContent(content);
        animator = content->lcAnimator;
        ASSERT_TRUE(animator);
        player = animator->animator;
        ASSERT_TRUE(player);
        ASSERT_TRUE(animator->sound);
        Record();
    }
    void TearDown() override {
        space->Destroy();
        SoundPlayer::ClearPlayed();
        Platform::EngineTime::Current().Reset();
    }

    // One frame as the game runs it: engine time, the space (and with it the field's scheduler),
    // then the clips.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Platform::EngineTime::Current().Advance(Dt);
            // Clips advance after the space has stepped, so a clip started by a routine in this
            // frame already moves by Dt before Record looks at it.
            space->Step(Dt);
            ClipPlayer::AdvanceAll(Dt);
            Record();
        }
    }
    // Runs frames until the clip player plays `clip` (at most `limit` frames).
    void FramesUntilPlaying(const std::string& clip, int limit = 40) {
        for (int i = 0; i < limit && !player->IsPlaying(clip); ++i)
            Frames();
        ASSERT_TRUE(player->IsPlaying(clip)) << Log();
    }
    // Notes each clip as it starts; a clip that plays again after a pause is noted again (a
    // loop going round is not).
    void Record() {
        // An empty name stands for nothing playing. The same clip is noted twice in a row when a
        // Record in between has seen that pause, as with the two LayerDown entries further down.
        std::string now = player->IsPlaying() ? player->CurrentClip()->name : "";
        if (!now.empty() && now != lastClip)
            clipsPlayed.push_back(now);
        lastClip = now;
    }
    std::string Log() const {
        std::string text;
        for (auto& clip : clipsPlayed)
            text += (text.empty() ? "" : " ") + clip;
        return text;
    }
    std::shared_ptr<bool> StartFlagged(Routine routine) {
        auto done = std::make_shared<bool>(false);
        field->Scheduler().Start(Flagged(std::move(routine), done));
        Record();
        return done;
    }
    static std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> names;
        for (auto& played : SoundPlayer::Played())
            names.push_back(played.name);
        return names;
    }
    // Records at once, as Flash does, because the open clip can start inside the call.
    std::shared_ptr<Layer> Select() {
        auto layer = animator->PlayOpenLoopClose("SelectOpen", "SelectLoop", "SelectClose", 1);
        Record();
        return layer;
    }
    std::shared_ptr<Layer> Flash() {
        auto layer = animator->PlayOpenLoopClose("FlashOpen", "FlashLoop", "FlashClose", 2);
        Record();
        return layer;
    }

    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;
    std::shared_ptr<AnimatedContent> content;
    std::shared_ptr<LevelContentAnimator> animator;
    std::shared_ptr<ClipPlayer> player;
    std::vector<std::string> clipsPlayed;
    std::string lastClip;
};

// Flashing closes properly before selection opens, yet its layer stays in the list, incomplete.
// When selection stops, flashing begins again with FlashOpen and not in the middle of its loop.
TEST_F(AnimatorTest, SelectionBreaksFlashingWhichRestartsFromItsOpenClipOnceSelectionIsGone) {
    auto flash = Flash();
    ASSERT_TRUE(flash);
    // Scheduling starts inside the call.
    EXPECT_TRUE(player->IsPlaying("FlashOpen"));
    FramesUntilPlaying("FlashLoop");
    Frames(1);

    auto select = Select();
    ASSERT_TRUE(select);
    ASSERT_EQ(animator->Layers().size(), 2u);
    // The list follows precedence, not what is playing: selection is in front while the flashing
    // clip still runs.
    EXPECT_EQ(animator->Layers().front(), select);
    // The flashing loop finishes its cycle before it closes.
    Frames(1);
    EXPECT_TRUE(player->IsPlaying("FlashLoop"));
    FramesUntilPlaying("SelectLoop");
    EXPECT_EQ(Log(), "FlashOpen FlashLoop FlashClose SelectOpen SelectLoop");
    EXPECT_FALSE(flash->isComplete());
    EXPECT_EQ(animator->Layers().back(), flash);

    animator->Stop(select);
    FramesUntilPlaying("FlashLoop");
    EXPECT_EQ(Log(), "FlashOpen FlashLoop FlashClose SelectOpen SelectLoop SelectClose FlashOpen FlashLoop");
    EXPECT_TRUE(select->isComplete());
    EXPECT_EQ(animator->Layers(), std::vector<std::shared_ptr<Layer>>{flash});
    EXPECT_EQ(animator->CurrentLayer(), flash);
}

// The one-shot is asked for before Flash and still plays after it, since loops go ahead of
// one-shots whatever the order of the requests.
TEST_F(AnimatorTest, OneShotWaitsBehindLoopsOfHigherPrecedence) {
    auto select = Select();
    FramesUntilPlaying("SelectLoop");
    auto done = StartFlagged(animator->PlayClipAndWait("Landing"));
    // A layer of lower precedence never breaks the running one.
    auto flash = Flash();
    // Twelve frames are three rounds of SelectLoop, in which neither waiting layer gets a turn.
    // The eight frames further down are two rounds of FlashLoop.
    Frames(12);
    EXPECT_FALSE(*done);
    EXPECT_TRUE(player->IsPlaying("SelectLoop"));

    animator->Stop(select);
    FramesUntilPlaying("FlashLoop");
    Frames(8);
    EXPECT_FALSE(*done);
    animator->Stop(flash);
    for (int i = 0; i < 40 && !*done; ++i)
        Frames();
    EXPECT_TRUE(*done);
    EXPECT_EQ(Log(), "SelectOpen SelectLoop SelectClose FlashOpen FlashLoop FlashClose Landing");
    EXPECT_TRUE(animator->Layers().empty());
    EXPECT_FALSE(animator->HasActiveLayer());
}

// Layers and HasActiveLayer differ here: the list is empty at once, while the stopped loop stays
// active until its close clip is over. To learn whether the animator is idle, ask HasActiveLayer.
TEST_F(AnimatorTest, StopAllImmediateDropsTheClipAndLetsTheStoppedLoopClose) {
    auto select = Select();
    FramesUntilPlaying("SelectLoop");
    animator->StopAllImmediate();
    EXPECT_FALSE(player->IsPlaying("SelectLoop"));
    EXPECT_TRUE(animator->Layers().empty());
    // The layer that was playing still finishes with its close clip.
    EXPECT_TRUE(animator->HasActiveLayer());
    FramesUntilPlaying("SelectClose");
    Frames(4);
    EXPECT_TRUE(select->isComplete());
    EXPECT_FALSE(animator->HasActiveLayer());
    EXPECT_EQ(Log(), "SelectOpen SelectLoop SelectClose");
    // Scheduling starts again with the next request.
    auto again = animator->PlayClip("Landing");
    ASSERT_TRUE(again);
    EXPECT_TRUE(player->IsPlaying("Landing"));
}

// Flashing is requested while selection is in front, so it has not played when it is stopped. The
// first Step answers false, which means that the routine is over, and the log shows no Flash clip.
TEST_F(AnimatorTest, StopAndWaitEndsAtOnceForAPendingLayerAndAfterTheCloseClipForTheCurrentOne) {
    auto select = Select();
    auto flash = Flash();
    FramesUntilPlaying("SelectLoop");
    auto pending = animator->StopAndWait(flash);
    EXPECT_FALSE(pending.Step());
    EXPECT_EQ(animator->Layers(), std::vector<std::shared_ptr<Layer>>{select});

    // For the playing layer the flag stays down through the rest of the loop and the close clip,
    // up to 4 + 2 frames.
    auto done = StartFlagged(animator->StopAndWait(select));
    EXPECT_FALSE(*done);
    FramesUntilPlaying("SelectClose");
    EXPECT_FALSE(*done);
    for (int i = 0; i < 10 && !*done; ++i)
        Frames();
    EXPECT_TRUE(*done);
    EXPECT_TRUE(select->isComplete());
    EXPECT_EQ(Log(), "SelectOpen SelectLoop SelectClose");
}

// A routine waiting for a one-shot must not hang when that one-shot is dropped before its turn. In
// all three ways the layer is complete at once, the waiter ends within a frame, and Landing does
// not appear in the log.
TEST_F(AnimatorTest, OneShotRemovedBeforeItStartsReleasesItsWaiters) {
    struct Case {
        const char* how;
        int way;
    };
    for (auto [how, way] : {Case{"Stop(layer)", 0}, Case{"StopAllAndWait", 1}, Case{"StopAllImmediate", 2}}) {
        SCOPED_TRACE(how);
        auto select = Select();
        FramesUntilPlaying("SelectLoop");
        auto landing = animator->PlayClip("Landing");
        ASSERT_TRUE(landing);
        // This second Landing gets a layer of its own, because the layer playing is the loop.
        // PlayClipAndWait hands back no layer, so the first way below finds it as the last in the
        // list.
        auto done = StartFlagged(animator->PlayClipAndWait("Landing"));
        Frames(2);
        ASSERT_FALSE(*done);
        std::shared_ptr<bool> stopped;
        if (way == 0) {
            animator->Stop(animator->Layers().back());
            animator->Stop(landing);
            animator->Stop(select);
        } else if (way == 1) {
            stopped = StartFlagged(animator->StopAllAndWait());
        } else {
            animator->StopAllImmediate();
        }
        EXPECT_TRUE(landing->isComplete());
        Frames(1);
        EXPECT_TRUE(*done);
        for (int i = 0; i < 12; ++i)
            Frames();
        if (stopped) {
            EXPECT_TRUE(*stopped);
        }
        EXPECT_TRUE(select->isComplete());
        EXPECT_FALSE(animator->HasActiveLayer());
        EXPECT_EQ(Log(), "SelectOpen SelectLoop SelectClose");
        clipsPlayed.clear();
    }
}

// Asking again for the one-shot that is playing gives back its layer, so repeated requests do not
// queue up copies.
TEST_F(AnimatorTest, PlayClipOfThePlayingOneShotAnswersThatLayer) {
    auto first = animator->PlayClip("LayerDown");
    ASSERT_TRUE(first);
    EXPECT_EQ(animator->PlayClip("LayerDown"), first);
    EXPECT_EQ(animator->Layers().size(), 1u);
    while (!first->isComplete())
        Frames();
    // Once it has completed the clip plays again as a new layer.
    auto second = animator->PlayClip("LayerDown");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Notes the second LayerDown, which started inside PlayClip. Nothing was playing at the Record
    // before it, so it counts as a new entry.
    Record();
    Frames(8);
    EXPECT_TRUE(second->isComplete());
    EXPECT_EQ(Log(), "LayerDown LayerDown");

    // Only the playing layer is compared: behind a loop a second request adds a second layer.
    clipsPlayed.clear();
    auto select = Select();
    auto waiting = animator->PlayClip("LayerDown");
    EXPECT_NE(animator->PlayClip("LayerDown"), waiting);
    EXPECT_EQ(animator->Layers().size(), 3u);
    animator->Stop(select);
    for (int i = 0; i < 60 && animator->HasActiveLayer(); ++i)
        Frames();
    EXPECT_EQ(Log(), "SelectOpen SelectLoop SelectClose LayerDown LayerDown");
    EXPECT_TRUE(animator->Layers().empty());
}

// A null layer does not mean that the request failed: the sound has been played, and there is just
// nothing to stop or wait for.
TEST_F(AnimatorTest, WithAnimationsOffSoundsStillPlayAndNothingWaits) {
    field->SetSimulation(std::make_shared<SoundsOnlySimulation>());
    EXPECT_EQ(animator->PlayClip("Landing"), nullptr);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"Landing"});
    EXPECT_FALSE(player->IsPlaying());
    auto wait = animator->PlayClipAndWait("SelectOpen");
    EXPECT_FALSE(wait.Step());
    EXPECT_EQ(animator->PlayOpenLoopClose("SelectOpen", "SelectLoop", "SelectClose", 1), nullptr);
    EXPECT_TRUE(animator->Layers().empty());

    // The fast-forward simulation is silent as well.
    SoundPlayer::ClearPlayed();
    Frames(1);
    field->SetSimulation(std::make_shared<FastForwardSimulation>());
    EXPECT_EQ(animator->PlayClip("Landing"), nullptr);
    EXPECT_TRUE(SoundPlayer::Played().empty());
}

TEST_F(AnimatorTest, SoundOfAOneShotIsAskedForTwiceAndPlaysOnce) {
    auto layer = animator->PlayClip("Landing");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(player->IsPlaying("Landing"));
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"Landing"});
    // A clip the body lacks: its one-shot completes as soon as it is first.
    EXPECT_FALSE(animator->HasClip(""));
    EXPECT_FALSE(animator->HasClip("Missing"));
    // A missing clip still gives a layer, where animations being off give null. The layer waits
    // for the four frames of Landing and then completes, well within the eight allowed.
    auto missing = animator->PlayClip("Missing");
    ASSERT_TRUE(missing);
    for (int i = 0; i < 8 && !missing->isComplete(); ++i)
        Frames();
    EXPECT_TRUE(missing->isComplete());
}

// The loop is started on the player directly and belongs to no layer. After 1 + 2 of its four
// frames it is still playing, and Landing follows once the cycle is full.
TEST_F(AnimatorTest, AClipLeftPlayingFinishesItsCycleBeforeTheFirstLayer) {
    player->Play("FlashLoop", ClipPlayer::WrapMode::Loop);
    Record();
    Frames(1);
    auto layer = animator->PlayClip("Landing");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(player->IsPlaying("FlashLoop"));
    Frames(2);
    EXPECT_TRUE(player->IsPlaying("FlashLoop"));
    FramesUntilPlaying("Landing", 4);
    EXPECT_EQ(Log(), "FlashLoop Landing");
}

// With no loop clip the layer stands after its open clip: current, incomplete and with nothing
// playing. A silent player therefore does not mean that the layer is done; it takes Stop to play
// the close clip and complete it.
TEST_F(AnimatorTest, LayerWithoutALoopClipHoldsUntilStopped) {
    auto hold = animator->PlayOpenLoopClose("SelectOpen", "", "SelectClose", 1);
    ASSERT_TRUE(hold);
    Frames(20);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(animator->CurrentLayer(), hold);
    EXPECT_FALSE(hold->isComplete());
    animator->Stop(hold);
    Frames(4);
    EXPECT_TRUE(hold->isComplete());
    EXPECT_EQ(Log(), "SelectOpen SelectClose");
}

// A layer that retried its loop at once, without giving up the frame, would keep Frames from
// returning. Instead twelve frames pass and the layer is still current, waiting for Stop.
TEST_F(AnimatorTest, LoopThatCannotRestartAfterAnimationsAreSwitchedOffHoldsInsteadOfSpinning) {
    auto select = Select();
    FramesUntilPlaying("SelectLoop");
    field->SetSimulation(std::make_shared<FastForwardSimulation>());
    // Something outside the animator replaces the loop: the layer closes and starts over, but
    // with animations off its loop cannot start again.
    player->Play("Landing");
    Frames(12);
    EXPECT_FALSE(select->isComplete());
    EXPECT_EQ(animator->CurrentLayer(), select);
    animator->Stop(select);
    Frames(2);
    EXPECT_TRUE(select->isComplete());
    EXPECT_TRUE(animator->Layers().empty());
}

// Without a body the animator has no clip player. Requests then answer null, the waiting forms end
// at their first step, and Stop and StopAndWait accept a null layer, so the result of a refused
// request can be passed straight back to them.
TEST(LevelContentAnimatorAlone, ContentWithoutABodyPlaysNothing) {
    auto content = std::make_shared<AnimatedContent>();
    auto animator = std::make_shared<LevelContentAnimator>(content);
    animator->SetSimulation(std::make_shared<GeneralPuzzleSimulation>());
    EXPECT_EQ(animator->animator, nullptr);
    EXPECT_EQ(animator->PlayClip("Landing"), nullptr);
    EXPECT_EQ(animator->PlayOpenLoopClose("A", "B", "C", 1), nullptr);
    EXPECT_FALSE(animator->PlayClipAndWait("Landing").Step());
    animator->Stop(nullptr);
    EXPECT_FALSE(animator->StopAndWait(nullptr).Step());
    EXPECT_FALSE(animator->Wait().Step());
    animator->StopAllImmediate();
    EXPECT_FALSE(animator->IsPlaying());
}

} // namespace
