/*
 * Drives clip and sound players by hand, frame by frame, and reads the results off the pose, the
 * reported events and the list of played sounds. Time moves only when a test advances it: a static
 * call moves the clip players on, and a shared engine clock serves the sound players. The clips
 * move local x along a straight line, so x tells both which clip is showing and how far it has
 * come. Waiting routines are stepped by the tests themselves, between frames.
 */
#include "platform/ClipPlayer.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipSampler.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundPlayer.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using PindlewoodTests::ClipCue;
using PindlewoodTests::MoveClip;
using PindlewoodTests::NamedSound;

// Exact in binary, so clip times land on their keys.
constexpr float Dt = 0.125f;

// A body with three clips whose x ranges do not overlap: "Grow" goes from 0 to 1 and "Spin" from
// 10 to 11, each in 0.5 s or four frames, and "Pose" has length 0 and stays at 5.
class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        body = SceneObject::Create("Body");
        auto library = body->AddComponent<ClipLibrary>();
        auto grow = MoveClip("Grow", 0.5f);
        grow->events = {ClipCue(0.25f, "Vibrate", 0.7f)};
        auto spin = MoveClip("Spin", 0.5f, 10, 11);
        spin->events = {ClipCue(0, "Cue", 1)};
        library->clips = {grow, spin, MoveClip("Pose", 0, 5, 5)};
        player = body->AddComponent<ClipPlayer>();
    }

    float X() const { return body->LocalPosition().x; }
    // Advances every live clip player, not just the one of this fixture.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            ClipPlayer::AdvanceAll(Dt);
    }

    std::shared_ptr<SceneObject> body;
    std::shared_ptr<ClipPlayer> player;
};

TEST_F(ClipPlayerTest, OnceClipPlaysOutAndRestsOnItsLastFrame) {
    // Moves the body off the clip's path, so that reading 0 below proves that Play itself set the
    // pose.
    body->SetLocalPosition({7, 0, 0});
    player->Play("Grow");
    // The first frame is posed at once.
    EXPECT_TRUE(player->IsPlaying("Grow"));
    EXPECT_FLOAT_EQ(X(), 0);
    // 3 * 0.125 = 0.375 s of 0.5 s, which puts x at 0.75.
    Frames(3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 0.75f);
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 1);
    // Completing a once clip lets it play out; it does not end early.
    player->Play("Grow");
    Frames(1);
    player->Complete();
    // With the frame before Complete this makes three of four, so the clip is still playing; the
    // next frame ends it.
    Frames(2);
    EXPECT_TRUE(player->IsPlaying("Grow"));
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, LoopedClipWrapsUntilCompletedAndThenEndsAtTheEndOfItsCycle) {
    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    // Five frames are 0.625 s, one cycle of 0.5 s and 0.125 s of the next, so x is 10 + 0.25.
    Frames(5);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(player->CurrentTime(), 0.125f);
    EXPECT_FLOAT_EQ(X(), 10.25f);
    player->Complete();
    Frames(2);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    // The third frame after Complete reaches 0.5 s. The clip then rests at 11 and does not wrap
    // back to 10.
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 11);
}

TEST_F(ClipPlayerTest, NewClipReplacesThePlayingOneAndUnknownNamesDoNothing) {
    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    Frames(1);
    player->Play("Grow");
    EXPECT_TRUE(player->IsPlaying("Grow"));
    EXPECT_FALSE(player->IsPlaying("Spin"));
    // The mode belongs to each Play call; the Loop of the clip before is not carried over.
    EXPECT_EQ(player->CurrentMode(), ClipPlayer::WrapMode::Once);
    // An unknown name neither stops nor alters the clip that is playing.
    player->Play("Missing", ClipPlayer::WrapMode::Loop);
    EXPECT_TRUE(player->IsPlaying("Grow"));
    EXPECT_TRUE(player->HasClip("Spin"));
    EXPECT_FALSE(player->HasClip("Missing"));
    EXPECT_FALSE(player->HasClip(""));
    // Playing the same clip again starts it over.
    Frames(2);
    player->Play("Grow");
    EXPECT_FLOAT_EQ(player->CurrentTime(), 0);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // Stop leaves the pose as it is: the restart had put x back to 0.
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ClipPlayerTest, PlayAndWaitLastsWhileTheClipPlays) {
    // An unknown name gives an empty routine, so a caller has nothing to wait for.
    EXPECT_FALSE(player->PlayAndWait("Missing"));
    auto wait = player->PlayAndWait("Grow");
    // Making the routine plays nothing.
    EXPECT_FALSE(player->IsPlaying());
    // The first step starts the clip. Each later step only asks whether it is still playing, so
    // the frames must be advanced in between.
    EXPECT_TRUE(wait.Step());
    EXPECT_TRUE(player->IsPlaying("Grow"));
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(wait.Step());
    }
    Frames(1);
    EXPECT_FALSE(wait.Step());
}

TEST_F(ClipPlayerTest, WaitsEndWhenTheClipIsReplacedOrTheBodyIsHidden) {
    auto wait = player->PlayAndWait("Grow");
    EXPECT_TRUE(wait.Step());
    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    // This wait is tied to "Grow", so it ends although the player is now busy with "Spin".
    EXPECT_FALSE(wait.Step());

    auto any = player->WaitWhilePlaying();
    EXPECT_TRUE(any.Step());
    body->SetActive(false);
    // Hiding the body ends the wait but not the clip, so code that waits on a hidden body does not
    // hang.
    EXPECT_FALSE(any.Step());
    // A hidden body holds its clip where it is.
    float time = player->CurrentTime();
    Frames(3);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(player->CurrentTime(), time);
    body->SetActive(true);
    Frames(1);
    // No frame has run since Play, so the held time is 0 and the first frame after showing brings
    // it to 0.125.
    EXPECT_FLOAT_EQ(player->CurrentTime(), time + Dt);
}

TEST_F(ClipPlayerTest, CompleteAndWaitWaitsForTheNamedLoopToFinishItsCycle) {
    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    Frames(1);
    auto other = player->CompleteAndWait("Grow");
    // Only the named clip is completed. "Grow" is not playing, so the routine is over at once and
    // "Spin" loops on.
    EXPECT_FALSE(other.Step());
    EXPECT_TRUE(player->IsPlaying("Spin"));

    auto wait = player->CompleteAndWait("Spin");
    // The first step asks the loop to complete; from then on the routine lasts until the cycle is
    // over.
    EXPECT_TRUE(wait.Step());
    int frames = 0;
    while (wait.Step()) {
        Frames(1);
        ++frames;
    }
    // 0.125 s into a 0.5 s cycle: three more frames.
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, ShowsFirstAndLastFramesWithoutPlaying) {
    player->ShowLastFrame("Spin");
    EXPECT_FLOAT_EQ(X(), 11);
    EXPECT_FALSE(player->IsPlaying());
    player->ShowFirstFrame("Spin");
    EXPECT_FLOAT_EQ(X(), 10);
    // An unknown name leaves the pose alone, so x is still at the first frame of "Spin".
    player->ShowLastFrame("Missing");
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(ClipPlayerTest, ReportsClipEventsAsTheirTimePasses) {
    std::vector<std::string> heard;
    player->onClipEvent += [&](const ClipEvent& event) {
        // Rounds ten times the parameter to a whole number, so that 0.7 becomes "7" and no float
        // digits get into the comparison.
        heard.push_back(event.name + "=" + std::to_string(std::lround(event.parameter * 10)));
    };
    player->Play("Grow");
    // At 0.125 s the cue at 0.25 s is still ahead. The next three frames pass it and must report
    // it just once.
    Frames(1);
    EXPECT_TRUE(heard.empty());
    Frames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"Vibrate=7"});
    // A looped clip reports its cue once per cycle, the one at time 0 included.
    heard.clear();
    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    // Nine frames are 1.125 s, so cycles begin at 0, 0.5 and 1 s and the cue at time 0 is heard
    // three times.
    Frames(9);
    EXPECT_EQ(heard, (std::vector<std::string>{"Cue=10", "Cue=10", "Cue=10"}));
}

TEST_F(ClipPlayerTest, PoseClipsAndDestroyedBodies) {
    // A once clip of length 0 is a pose: shown at once, over with the next frame.
    player->Play("Pose");
    EXPECT_FLOAT_EQ(X(), 5);
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    // A looped pose holds until completed.
    player->Play("Pose", ClipPlayer::WrapMode::Loop);
    Frames(3);
    EXPECT_TRUE(player->IsPlaying("Pose"));
    player->Complete();
    Frames(1);
    EXPECT_FALSE(player->IsPlaying());

    player->Play("Spin", ClipPlayer::WrapMode::Loop);
    // The fixture still owns the player, so it can be asked after its body is gone. The frame that
    // follows must pass over it.
    body->Destroy();
    EXPECT_FALSE(player->IsPlaying());
    Frames(1);
}

TEST(ClipPlayerTemplate, BodiesListThePlayersAndEachCopyPlaysOnItsOwn) {
    AssetCatalog catalog;
    // "Fill" moves x from 0 to 4 in 2 s. The body also carries a sampler set to 0.25 on that clip,
    // and a player that starts nothing by itself.
    catalog.LoadText(R"( {
	{
		"type":"Platform.BodyTemplate",
		"name":"Heart",
		"root":{
			"type":"Platform.SceneObject",
			"name":"Heart",
			"components":{
				{
					"type":"Platform.ClipLibrary",
					"clips":{
						{
							"type":"Platform.Clip",
							"name":"Fill",
							"length":"2",
							"tracks":{
								{
									"type":"Platform.ClipTrack",
									"path":"",
									"property":"0",
									"keys":{
										{
											"type":"Platform.ClipKey",
											"time":"0",
											"vector":"0x0x0"
										},
										{
											"type":"Platform.ClipKey",
											"time":"2",
											"vector":"4x0x0"
										}
									}
								}
							}
						}
					}
				},
				{
					"type":"Platform.ClipPlayer"
				},
				{
					"type":"Platform.ClipSampler",
					"clip":"Fill",
					"time":"0.25"
				},
				{
					"type":"Platform.SoundPlayer"
				}
			}
		}
	}
}
)",
                     "test");
    auto first = catalog.Instantiate("Heart");
    auto second = catalog.Instantiate("Heart");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->GetComponent<SoundPlayer>());
    // The sampler poses its clip when enabled.
    auto sampler = first->GetComponent<ClipSampler>();
    ASSERT_TRUE(sampler);
    // The sampler's time is a share of the clip's length: 0.25 of 2 s is 0.5 s, where x is 1.
    EXPECT_FLOAT_EQ(first->LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(sampler->Length(), 2);
    for (auto [time, x] :
         {std::pair{0.5f, 2.0f}, std::pair{1.0f, 4.0f}, std::pair{7.0f, 4.0f}, std::pair{-1.0f, 0.0f}}) {
        // Shares outside 0 to 1 are held at the ends: 7 gives the last pose and -1 the first.
        sampler->SetTime(time);
        EXPECT_FLOAT_EQ(first->LocalPosition().x, x) << time;
    }

    auto a = first->GetComponent<ClipPlayer>();
    auto b = second->GetComponent<ClipPlayer>();
    a->Play("Fill");
    ClipPlayer::AdvanceAll(0.5f);
    EXPECT_TRUE(a->IsPlaying("Fill"));
    EXPECT_FALSE(b->IsPlaying());
    // The last SetTime above left x at 0, so this 1 comes from the player: 0.5 s of 2 s on the way
    // to 4.
    EXPECT_FLOAT_EQ(first->LocalPosition().x, 1);
}

// The clock, the sink and the list of played sounds are shared by all sound players, so they are
// reset on both sides of each test.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineTime::Current().Reset();
        SoundPlayer::ClearPlayed();
        body = SceneObject::Create("Body");
        body->AddComponent<SoundLibrary>()->sounds = {NamedSound("Landing"), NamedSound("Hide")};
        player = body->AddComponent<SoundPlayer>();
    }
    void TearDown() override {
        // Without this a sink set by one test would go on taking the sounds of the next, and its
        // list would stay empty.
        SoundPlayer::SetSink(nullptr);
        SoundPlayer::ClearPlayed();
        EngineTime::Current().Reset();
    }

    static std::vector<std::string> PlayedNames() {
        std::vector<std::string> names;
        for (auto& played : SoundPlayer::Played())
            names.push_back(played.name);
        return names;
    }

    std::shared_ptr<SceneObject> body;
    std::shared_ptr<SoundPlayer> player;
};

TEST_F(SoundPlayerTest, RepeatOfTheSameNameWithinThirtyMillisecondsIsDropped) {
    struct Step {
        int framesBefore;
        const char* name;
        bool played;
    };
    // Frames of 1/60 s: one frame later is within the window, two frames later is not.
    for (const Step& step : std::vector<Step>{{0, "Landing", true},
                                              {0, "Landing", false},
                                              {0, "Hide", true},
                                              {1, "Landing", false},
                                              {1, "Landing", true},
                                              {0, "Missing", false},
                                              {2, "Landing", true}}) {
        for (int i = 0; i < step.framesBefore; ++i)
            EngineTime::Current().Advance(EngineTime::FixedFrame);
        // The window runs from the last time the name was really played. "Landing" plays at 0, is
        // dropped at about 17 ms and plays at about 33 ms; if the dropped call had restarted the
        // window, that third one would be dropped too. "Hide" plays right after "Landing" because
        // each name has its own window.
        EXPECT_EQ(player->Play(step.name), step.played)
            << step.name << " at " << EngineTime::Current().Time();
    }
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"Landing", "Hide", "Landing", "Landing"}));
    EXPECT_EQ(SoundPlayer::Played().front().sound->name, "Landing");
}

TEST_F(SoundPlayerTest, HiddenBodiesAreSilentAndASinkHearsWhatIsPlayed) {
    body->SetActive(false);
    EXPECT_FALSE(player->Play("Landing"));
    body->SetActive(true);

    class Recorder final : public ISoundSink {
    public:
        std::vector<std::string> heard;
        void Play(const Sound& sound) override { heard.push_back(sound.name); }
    };
    auto sink = std::make_shared<Recorder>();
    SoundPlayer::SetSink(sink);
    EXPECT_TRUE(player->Play("Landing"));
    EXPECT_TRUE(player->Play("Hide"));
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"Landing", "Hide"}));
    // A sink takes the sounds instead of the list, which therefore stays empty.
    EXPECT_TRUE(SoundPlayer::Played().empty());
    // A reset clock does not silence a name played "later".
    EngineTime::Current().Advance(1);
    EXPECT_TRUE(player->Play("Landing"));
    EngineTime::Current().Reset();
    // The last play was at 1 s and the clock is back at 0, so the time since then is negative. A
    // plain check for less than 30 ms would drop this sound.
    EXPECT_TRUE(player->Play("Landing"));
}

} // namespace
