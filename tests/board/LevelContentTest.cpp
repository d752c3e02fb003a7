/*
 * Drives contents, the field, hit records and reactors one frame at a time and checks what each
 * leaves behind. Most tests build a FieldFixture, which joins a Field to a PuzzleSpace, then add
 * contents, step frames and read the marker objects of the test bodies to learn which clips ran.
 * Engine time, the asset catalog, the content storage, the main random generator and the haptic
 * request list are shared by the whole process, so the tests set the ones they use to a known
 * state or put them back afterwards. The reactor tests need no field: they step routines by hand
 * against a manual clock.
 */
#include "board/Effect.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/ItemColorInfo.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelContentAnimator.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/Reaction.h"
#include "level/PuzzleSpace.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/HapticPulse.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "serialization/Serializator.h"
#include "tests/board/BoardTestTypes.h"
#include "utility/Errors.h"
#include "utility/IClock.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace KMatchThree;
using namespace KMatchThree::Core;
using BoardTests::TestLevelContent;
using Kovrel::Routine;
using Platform::ClipPlayer;

// Exact in binary; the test clips last 0.25 s, two frames.
constexpr float Dt = 0.125f;

// Test bodies: the root carries the clips, and each clip moves a child marker of its own from x 0
// to x 1, so a test can tell which clips played or were posed even after the field reset the
// root's placement. Markers start at x -1.
const char* const BlinkingBody = "LevelContentTest.Blinking";
const char* const StillBody = "LevelContentTest.Still";
// The two effect templates are alike except that the first has a child with a text label and the
// second has none.
const char* const ScoreEffect = "LevelContentTest.ScoreEffect";
const char* const BareEffect = "LevelContentTest.BareEffect";

// The clip has two keys, so the marker's x is the played fraction: time 0 gives 0 / 0.25 = 0 and
// time 0.25 gives 0.25 / 0.25 = 1.
std::shared_ptr<Platform::Clip> MarkerClip(const std::string& name) {
    auto clip = std::make_shared<Platform::Clip>();
    clip->name = name;
    clip->length = 2 * Dt;
    auto track = std::make_shared<Platform::ClipTrack>();
    // Has to match the child name that AddBody builds, or the track would find no marker to move.
    track->path = name + "Mark";
    track->property = Platform::ClipProperty::Position;
    for (float time : {0.0f, clip->length}) {
        auto key = std::make_shared<Platform::ClipKey>();
        key->time = time;
        key->vector = {time / clip->length, 0, 0};
        track->keys.push_back(key);
    }
    clip->tracks.push_back(track);
    return clip;
}

// Builds a body with one clip and one marker for each name given. The clips a body lacks matter as
// much as those it has, since tests pick a body by whether it can blink.
void AddBody(const std::string& name, const std::vector<std::string>& clipNames) {
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(name);
    auto clips = std::make_shared<Platform::ClipLibrary>();
    for (auto& clipName : clipNames) {
        clips->clips.push_back(MarkerClip(clipName));
        auto marker = std::make_shared<Platform::SceneObject>();
        marker->SetName(clipName + "Mark");
        // Lies outside the 0 to 1 range that the clips write, so an untouched marker cannot be
        // mistaken for one posed at either end.
        marker->SetLocalPosition({-1, 0, 0});
        marker->SetParent(root);
    }
    root->AddComponent(clips);
    root->AddComponent(std::make_shared<ClipPlayer>());
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "level content test");
}

// The catalog outlives a single fixture, so the bodies go in once per process, however many
// fixtures are made.
void PrepareAssetsOnce() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    AddBody(BlinkingBody, {"Awake", "Hide", "Blink"});
    // With no "Blink" clip here, a content using this body starts no blinking routine, which gives
    // tests a body without background activity.
    AddBody(StillBody, {"Awake", "Hide"});
    Platform::AssetCatalog::Main().LoadText(R"( {
	{
		"type":"Platform.BodyTemplate",
		"name":"LevelContentTest.ScoreEffect",
		"root":{
			"type":"Platform.SceneObject",
			"name":"LevelContentTest.ScoreEffect",
			"components":{
				{
					"type":"Kovrel.Effects.EffectBody"
				},
				{
					"type":"Platform.ParticleSystem"
				}
			},
			"children":{
				{
					"type":"Platform.SceneObject",
					"name":"Points",
					"components":{
						{
							"type":"Platform.TextLabel",
							"text":"0"
						}
					}
				}
			}
		}
	},
	{
		"type":"Platform.BodyTemplate",
		"name":"LevelContentTest.BareEffect",
		"root":{
			"type":"Platform.SceneObject",
			"name":"LevelContentTest.BareEffect",
			"components":{
				{
					"type":"Kovrel.Effects.EffectBody"
				},
				{
					"type":"Platform.ParticleSystem"
				}
			}
		}
	}
})",
                                            "level content test");
}

// Owns a space with a joined field for one test and steps both. Contents are added after
// construction, and a gameplay has to be added before the contents that should see it.
struct FieldFixture {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;

    // A fixed seed other than zero keeps the field's generators repeatable; with zero,
    // Field::Create would draw a new seed for each run.
    explicit FieldFixture(std::int64_t seed = 7) {
        PrepareAssetsOnce();
        // Engine time is shared, so it starts afresh here and again in the destructor; otherwise
        // one test's frames would carry over into the next.
        Platform::EngineTime::Current().Reset();
        auto level = std::make_shared<Level>();
        level->randomSeed = seed;
        field = Field::Create(level, space);
        // Creating the field does not yet join it to the space. Adding it is the second step,
        // after which its root, context and camera are there for the tests.
        space->Add(field);
    }
    ~FieldFixture() {
        // Destroying the space takes the field and its contents down while the fixture still holds
        // pointers to both; those pointers are released afterwards.
        space->Destroy();
        Platform::EngineTime::Current().Reset();
    }

    // One frame as the game runs it: engine time, the space (and with it the field), the clips.
    void Frame() {
        // The clips come last, so a clip that a routine starts during the space's step is already
        // there when the players advance in the same frame.
        Platform::EngineTime::Current().Advance(Dt);
        space->Step(Dt);
        ClipPlayer::AdvanceAll(Dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    std::shared_ptr<LevelGameplay> AddGameplay(LevelGameplay::State state) {
        auto gameplay = std::make_shared<LevelGameplay>();
        // The state is set before joining, so the gameplay never stands in the field with another
        // state than the one asked for.
        gameplay->state = state;
        field->AddContent(gameplay);
        return gameplay;
    }
    // The body name goes in before the content joins, because the body and its animator are built
    // on joining. A content is enabled once it has joined, so `enabled = false` switches off one
    // that already went through its enabling, with whatever that started.
    std::shared_ptr<TestLevelContent> Add(const std::string& body, bool enabled = true) {
        auto content = std::make_shared<TestLevelContent>();
        content->SetBodyName(body);
        field->AddContent(content);
        content->SetEnabled(enabled);
        return content;
    }
};

std::shared_ptr<ClipPlayer> PlayerOf(const LevelContent& content) {
    // Null when the content has no animator, so callers assert on the result before they use it.
    return content.lcAnimator ? content.lcAnimator->animator : nullptr;
}

// Where the marker of the clip stands: -1 before the clip ever posed the body, 0 at its start, 1
// at its end.
std::shared_ptr<Platform::SceneObject> Marker(const LevelContent& content, const std::string& clip) {
    // Null once the body is gone, as after a kill. A test that checks a marker later has to fetch
    // and hold it beforehand.
    return content.BodyObject() ? content.BodyObject()->Find(clip + "Mark") : nullptr;
}
float Mark(const LevelContent& content, const std::string& clip) {
    // Needs a living body that has a marker for this clip; there is no null check.
    return Marker(content, clip)->LocalPosition().x;
}

// Raises a flag once the routine is over.
Routine Flagged(Routine inner, std::shared_ptr<bool> done) {
    // Yielding the inner routine makes the outer one wait for it, so the flag turns true only
    // after the inner one has ended. The flag is shared, so the test can read it whether or not
    // the routine still exists.
    co_yield std::move(inner);
    *done = true;
}

Routine CountSteps(int* steps) {
    // Counts before it yields, so the first step is counted as soon as the routine is started. It
    // never ends by itself; the scheduler holding it has to drop it.
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

// Puts the global generator into a known state for the life of the scope.
class MainRandomScope {
public:
    // The old state is saved in the initializer, before the body overwrites it. Tests declare this
    // scope ahead of the fixture, so the state comes back only after the fixture and its routines
    // are gone.
    explicit MainRandomScope(std::int64_t state) : saved(Kovrel::KRandom::main()->Last()) {
        Kovrel::KRandom::main()->SetLast(state);
    }
    ~MainRandomScope() { Kovrel::KRandom::main()->SetLast(saved); }
    // A copy would restore the saved state a second time, at some later moment.
    MainRandomScope(const MainRandomScope&) = delete;
    MainRandomScope& operator=(const MainRandomScope&) = delete;

private:
    std::int64_t saved;
};

// The first frame of a run of frames at which a wait of `seconds` that started at frame 0 is over.
int FramesOfPause(float seconds) {
    // Rounds up, since a wait can end only on a frame: 2.0 s is exactly 16 frames, while 2.05 s is
    // 16.4 and gives 17.
    return static_cast<int>(std::ceil(seconds / Dt - 1e-6));
}

// The threshold belongs to the upper side: 0.7 gives Peek and 0.69 gives Pop. Whatever the power,
// the call records a 0.02 s vibration first and the tap second.
TEST(LevelContent, VibrationTapStyleFollowsThePower) {
    struct Case {
        float power;
        Platform::HapticPulse::Style style;
    };
    for (auto [power, style] :
         {Case{0.7f, Platform::HapticPulse::Style::Peek}, Case{0.69f, Platform::HapticPulse::Style::Pop},
          Case{1.0f, Platform::HapticPulse::Style::Peek}, Case{0.0f, Platform::HapticPulse::Style::Pop}}) {
        // Requests pile up in one shared list, so clearing it for each case makes the count of two
        // belong to this call alone.
        Platform::HapticPulse::ClearRequests();
        LevelContent::VibrateWithPower(power);
        auto& requests = Platform::HapticPulse::Requests();
        ASSERT_EQ(requests.size(), 2u) << power;
        EXPECT_EQ(requests[0].kind, Platform::HapticPulse::Kind::Vibration);
        EXPECT_FLOAT_EQ(requests[0].length, 0.02f);
        EXPECT_EQ(requests[1].kind, Platform::HapticPulse::Kind::Tap);
        EXPECT_EQ(requests[1].style, style) << power;
    }
    Platform::HapticPulse::ClearRequests();
}

// The ID is written twice, in its usual place and once more as the last key. The flags appear even
// at 0, while an unset name, body or size is left out.
TEST(LevelContent, StoredKeysEndWithTheIDAgain) {
    TestLevelContent content;
    content.SetID("Chip");
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(content),
              " {\n\t\"type\":\"BoardTests.TestLevelContent\",\n\t\"ID\":\"Chip\","
              "\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Chip\"\n}");
    // Reading has to accept the repeated key, since writing produces it.
    auto read = Kovrel::Serialization::Serializator::FromTextData<TestLevelContent>(
        R"( {"type":"BoardTests.TestLevelContent","ID":"Blue","storageElementFlags":"0","ID":"Blue"})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetID(), "Blue");
    EXPECT_EQ(read->Size(), 1.0f);
}

// Sets each stored property to something other than its default so that its key shows up, which
// fixes the full key order with the second ID at the end.
TEST(LevelContent, EveryEntityKeyComesBeforeTheSecondID) {
    TestLevelContent content;
    content.SetRandom(std::make_shared<Kovrel::KRandom>(5));
    content.SetName("Blue chip");
    content.SetID("Chip");
    content.storageElementFlags = Platform::StorageMarks::DefaultElement;
    content.SetBodyName("Chip");
    content.SetSize(2);
    content.SetPosition({1, 2});
    content.SetDirection(90);
    auto text = Kovrel::Serialization::Serializator::ToTextData(content);
    EXPECT_EQ(
        text,
        " {\n\t\"type\":\"BoardTests.TestLevelContent\",\n\t\"random\":\"5\",\n\t\"name\":\"Blue chip\",\n"
        "\t\"ID\":\"Chip\",\n\t\"storageElementFlags\":\"2\",\n\t\"body\":\"Chip\",\n\t\"size\":\"2\",\n"
        "\t\"position\":\"1x2\",\n\t\"direction\":\"90\",\n\t\"ID\":\"Chip\"\n}");
    auto back = Kovrel::Serialization::Serializator::FromTextData<TestLevelContent>(text);
    ASSERT_NE(back, nullptr);
    // Writing the read copy again compares every key at once: a value lost or changed in reading
    // would alter the text.
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(*back), text);
}

// A missing key is not treated alike everywhere: without a size the content falls back to 1, not
// to the 3 it had, but without an ID it keeps "Old".
TEST(LevelContent, ReadingAPrototypeIntoAContent) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> id;
        float size;
    };
    // Read into a content that had size 3 and the ID "Old".
    for (const auto& c : {
             Case{"no size reads size 1", R"( {"type":"BoardTests.TestLevelContent","ID":"Blue"})", "Blue",
                  1.0f},
             Case{"a stored size", R"( {"type":"BoardTests.TestLevelContent","size":"2.5","ID":"Blue"})",
                  "Blue", 2.5f},
             Case{"two IDs of one value", R"( {"type":"BoardTests.TestLevelContent","ID":"Red","ID":"Red"})",
                  "Red", 1.0f},
             Case{"no ID keeps the ID", R"( {"type":"BoardTests.TestLevelContent","size":"2"})", "Old", 2.0f},
         }) {
        TestLevelContent content;
        // Preset values that differ from the defaults, so that a reset and a value left alone give
        // different results.
        content.SetID("Old");
        content.SetSize(3);
        Kovrel::Serialization::Serializator::FromTextData(content, c.text);
        EXPECT_EQ(content.GetID(), c.id) << c.name;
        EXPECT_FLOAT_EQ(content.Size(), c.size) << c.name;
    }
}

TEST(LevelContent, BothExtensionBasesAreUniqueLevelExtensions) {
    BoardTests::TestFieldExtension fieldExtension;
    BoardTests::TestScriptExtension scriptExtension;
    // Types are compared by address below, so both bases must return the very same type object and
    // not merely an equal one.
    const auto& expected = Kovrel::Utilities::TypeOf<LevelExtension>();
    EXPECT_EQ(&fieldExtension.GetContentBaseType(), &expected);
    EXPECT_EQ(&scriptExtension.GetContentBaseType(), &expected);
    EXPECT_TRUE(fieldExtension.IsUnique());
    EXPECT_TRUE(scriptExtension.IsUnique());
}

// Loads the content storage from a text of the test and puts the shipped one back afterwards.
class ContentStorageTest : public ::testing::Test {
protected:
    // TearDown also runs when a failed assertion ends the test early, so the test's storage text
    // cannot leak into later tests.
    void TearDown() override { LevelContent::storage().Reload(); }
};

TEST_F(ContentStorageTest, TypedLookupsAndTheLocalizedPrototypes) {
    LevelContent::storage().LoadText(R"( {
	{"type":"BoardTests.TestLevelContent","ID":"Plain"},
	{"type":"BoardTests.TestLocalizedContent","ID":"Sign"},
	{"type":"BoardTests.TestFieldExtension","ID":"Walls"},
	{"type":"BoardTests.TestLocalizedContent","ID":"Board"}
})");
    // Without an ID the lookup returns the first prototype of the kind in storage order, which is
    // why "Sign" and not "Board" answers for the localized kind below.
    auto first = LevelContent::GetItem<TestLevelContent>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), "Plain");
    EXPECT_EQ(LevelContent::GetItem<BoardTests::TestLocalizedContent>()->GetID(), "Sign");
    // A prototype of a derived kind answers for its base; IDs compare exactly.
    EXPECT_EQ(LevelContent::GetItem<TestLevelContent>("Board")->GetID(), "Board");
    EXPECT_EQ(LevelContent::GetItem<TestLevelContent>("board"), nullptr);
    // The ID exists, but its prototype is of another kind. A mismatch of kind gives null just as
    // an unknown ID does.
    EXPECT_EQ(LevelContent::GetItem<TestLevelContent>("Walls"), nullptr);
    EXPECT_EQ(LevelContent::GetItem<BoardTests::TestScriptExtension>(), nullptr);

    // Collects keys from the localized prototypes alone, in storage order; the plain content and
    // the extension contribute none.
    std::vector<std::string> keys;
    for (auto& localized : LevelContent::GetKeys())
        for (auto& key : localized->GetLocalizationKeys())
            keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Tests/Sign", "Tests/Board"}));
}

// Two fields with one seed must hand the same generator to the content that joins at the same
// position. This is what makes a level replayable from its seed, so the order in which contents
// are added matters.
TEST(Field, RegistrationGivesGeneratorsInOrderAndOnlyOnce) {
    FieldFixture a(99), b(99);
    auto first = std::make_shared<TestLevelContent>(), second = std::make_shared<TestLevelContent>();
    a.field->AddContent(first);
    a.field->AddContent(second);
    auto seedOfSecond = second->Random().SeedValue();
    // Adding a content again must change nothing: the add hook stays at one call, and the
    // generator still matches that of the other field's first content below.
    a.field->AddContent(first);
    EXPECT_EQ(first->addedToSpace, 1);

    auto again1 = std::make_shared<TestLevelContent>(), again2 = std::make_shared<TestLevelContent>();
    b.field->AddContent(again1);
    b.field->AddContent(again2);
    EXPECT_EQ(again1->Random().SeedValue(), first->Random().SeedValue());
    EXPECT_EQ(again2->Random().SeedValue(), seedOfSecond);
    EXPECT_NE(seedOfSecond, first->Random().SeedValue());
    EXPECT_EQ(first->field(), a.field);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(first->events, a.field->events);
}

TEST(Field, ContentsTakeTheHubsAndTheFirstGameplayWhenTheyJoin) {
    FieldFixture fixture;
    auto scriptEvents = std::make_shared<LevelScriptEvents>();
    // The hub has to be in the space's context before a content joins, because the content picks
    // it up at that moment.
    fixture.space->Context()->SetArgument(scriptEvents);
    auto early = fixture.Add(StillBody);
    // Joined before any gameplay, so it has none. Later contents find the first one added, even
    // though a second gameplay with another state follows.
    EXPECT_EQ(early->gameplay(), nullptr);
    auto gameplay = fixture.AddGameplay(LevelGameplay::State::Default);
    fixture.AddGameplay(LevelGameplay::State::Playing);
    auto content = fixture.Add(StillBody);
    EXPECT_EQ(content->events, fixture.field->events);
    EXPECT_EQ(content->scriptEvents, scriptEvents);
    EXPECT_EQ(content->gameplay(), gameplay);
    // The animator came after the body, so it found the body's clip player.
    ASSERT_TRUE(content->lcAnimator);
    EXPECT_TRUE(content->lcAnimator->HasClip("Awake"));
    EXPECT_EQ(content->lcAnimator->simulation(), fixture.field->simulation());

    // A content of another space is left alone.
    auto stranger = fixture.Add(StillBody);
    auto otherSpace = std::make_shared<PuzzleSpace>();
    // Removal goes by the content's own space: pointing it elsewhere makes RemoveContent skip it,
    // and it stays both in the context and attached to the field.
    stranger->SetSpace(otherSpace);
    fixture.field->RemoveContent(*stranger);
    EXPECT_TRUE(fixture.field->GetContext()->Contains(*stranger));
    EXPECT_EQ(stranger->field(), fixture.field);
    // Puts the space back so that the fixture can take the content down as one of its own.
    stranger->SetSpace(fixture.space);
}

// Weak pointers watch the three objects while the inner block ends the fixture. A cycle, or a
// routine that kept a strong pointer, would leave one of them unexpired.
TEST(Field, NothingOutlivesTheSpaceOfAField) {
    std::weak_ptr<Field> field;
    std::weak_ptr<LevelGameplay> gameplay;
    std::weak_ptr<TestLevelContent> content;
    {
        FieldFixture fixture;
        field = fixture.field;
        gameplay = fixture.AddGameplay(LevelGameplay::State::Playing);
        content = fixture.Add(BlinkingBody);
        // Lets the blinking routine and its clip get going first, so the teardown is tried with
        // work in progress.
        fixture.Frames(3);
    }
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(gameplay.expired());
    EXPECT_TRUE(content.expired());
}

// A level starts with seed 0, which asks for a fresh seed. The drawn value is written into the
// level that was passed, so it can be read back afterwards, and two levels in a row get different
// ones.
TEST(Field, SeedZeroDrawsANewSeedIntoTheClone) {
    auto level = std::make_shared<Level>();
    auto space = std::make_shared<PuzzleSpace>();
    auto field = Field::Create(level, space);
    EXPECT_NE(level->randomSeed, 0);
    auto other = std::make_shared<Level>();
    auto second = Field::Create(other, space);
    EXPECT_NE(other->randomSeed, level->randomSeed);
    EXPECT_THROW(Field::Create(nullptr, space), Kovrel::NullReferenceError);
}

// Joining builds the root, the camera link and a context that offers the field, level, clock and
// space as arguments. Killing the field has to undo it for the contents and the scheduler too.
TEST(Field, JoiningTheSpaceAndLeavingIt) {
    FieldFixture fixture;
    auto& field = *fixture.field;
    ASSERT_TRUE(field.root);
    EXPECT_EQ(field.root->Name(), "Field");
    EXPECT_EQ(field.root->Parent(), fixture.space->Root());
    EXPECT_EQ(field.root->LocalScale(), Platform::Vector3(0, 0, 0));
    EXPECT_EQ(field.camera(), &fixture.space->Camera());
    auto& context = *field.GetContext();
    EXPECT_EQ(context.Name(), "LevelField");
    EXPECT_EQ(context.GetArgument<Field>(), fixture.field);
    EXPECT_EQ(context.GetArgument<Level>(), field.level);
    EXPECT_EQ(context.GetArgument<Platform::SpaceClock>().get(), &fixture.space->Clock());
    EXPECT_EQ(context.GetArgument<Platform::PlaySpace>(), fixture.space);

    auto content = fixture.Add(BlinkingBody);
    EXPECT_EQ(content->BodyObject()->Parent(), field.root);
    // Held here because the content lets go of its body when it dies, and the destroyed state is
    // checked after that.
    auto body = content->BodyObject();
    auto blinking = field.Scheduler().Count();
    // The blinking body has started a routine, so the zero after the kill shows that running
    // routines were dropped and not that there were none.
    EXPECT_GT(blinking, 0u);
    field.Kill();
    EXPECT_FALSE(content->IsAlive());
    EXPECT_EQ(content->field(), nullptr);
    EXPECT_TRUE(body->IsDestroyed());
    EXPECT_EQ(field.Scheduler().Count(), 0u);
    EXPECT_EQ(field.camera(), nullptr);
}

TEST(Field, SimulationReachesEveryContentAndItsAnimator) {
    FieldFixture fixture;
    auto content = fixture.Add(StillBody);
    // Has no body named, which shows that the simulation reaches a content by itself and not
    // through its animator.
    auto plain = fixture.Add("");
    EXPECT_TRUE(content->simulation->AllowAnimations());
    auto fast = std::make_shared<FastForwardSimulation>();
    fixture.field->SetSimulation(fast);
    EXPECT_EQ(content->simulation, fast);
    EXPECT_EQ(plain->simulation, fast);
    EXPECT_EQ(content->lcAnimator->simulation(), fast);
    // Under it the animator plays nothing.
    EXPECT_EQ(content->lcAnimator->PlayClip("Awake"), nullptr);

    auto general = std::make_shared<GeneralPuzzleSimulation>();
    // The quiet variant changes the field's own simulation without passing it on: existing
    // contents keep the old one, and only those that join later take the new one.
    fixture.field->SetSimulationQuiet(general);
    EXPECT_EQ(fixture.field->simulation(), general);
    EXPECT_EQ(content->simulation, fast);
    auto late = fixture.Add("");
    EXPECT_EQ(late->simulation, general);
}

TEST(Field, ForceUpdateStepsTheClockAndTheScheduler) {
    FieldFixture fixture;
    int steps = 0;
    fixture.field->Scheduler().Start(CountSteps(&steps));
    fixture.field->ForceUpdate();
    fixture.field->ForceUpdate();
    // Starting runs the routine to its first yield, which counts 1, and each forced update adds
    // one more, so two of them give 3. The ordinary frame below brings it to 4.
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(fixture.space->Clock().Time(), 2 * Platform::EngineTime::FixedFrame, 1e-9);
    fixture.Frame();
    EXPECT_EQ(steps, 4);
}

// Hide acts only on an enabled content, while HideAndKill acts either way. The table keeps apart
// whether the clip was posed and whether the content dies, because a disabled content is killed
// within the call itself and never waits for the clip.
TEST(LevelContent, HideAndHideAndKill) {
    enum class Call { Hide, HideAndKill };
    struct Case {
        const char* name;
        bool enabled;
        Call call;
        bool hidePlays;
        bool dies;
    };
    for (const auto& c : {
             Case{"enabled, Hide", true, Call::Hide, true, false},
             Case{"disabled, Hide does nothing", false, Call::Hide, false, false},
             Case{"enabled, HideAndKill", true, Call::HideAndKill, true, true},
             Case{"disabled, HideAndKill still hides and kills", false, Call::HideAndKill, true, true},
         }) {
        FieldFixture fixture;
        auto content = fixture.Add(StillBody, c.enabled);
        ASSERT_TRUE(PlayerOf(*content)) << c.name;
        // Held: a disabled content's body is gone when HideAndKill returns.
        auto hideMark = Marker(*content, "Hide");
        if (c.call == Call::Hide)
            content->Hide();
        else
            content->HideAndKill();
        // No frame has run yet, so 0 means that the call itself posed the clip at its start, and
        // -1 means the clip was never touched.
        EXPECT_EQ(hideMark->LocalPosition().x, c.hidePlays ? 0.0f : -1.0f) << c.name;
        // An enabled content stays shown while "Hide" plays.
        EXPECT_EQ(content->IsEnabled(), c.enabled && c.hidePlays) << c.name;
        // Six frames are ample for the two-frame clip and the steps that wait for its end, so what
        // follows is the settled state.
        fixture.Frames(6);
        EXPECT_EQ(content->IsAlive(), !c.dies) << c.name;
        EXPECT_FALSE(content->IsEnabled()) << c.name;
        EXPECT_EQ(fixture.field->GetContext()->Contains(*content), !c.dies) << c.name;
        if (c.dies) {
            EXPECT_EQ(content->field(), nullptr) << c.name;
            EXPECT_EQ(content->BodyObject(), nullptr) << c.name;
        } else {
            // A content that survives ends with the clip fully played and its layer released,
            // ready to be shown again.
            EXPECT_EQ(hideMark->LocalPosition().x, c.hidePlays ? 1.0f : -1.0f) << c.name;
            EXPECT_TRUE(content->lcAnimator->Layers().empty()) << c.name;
        }
    }
}

TEST(LevelContent, ShowEnablesAndPlaysAwakeOnce) {
    for (auto state : {LevelGameplay::State::Default, LevelGameplay::State::Playing}) {
        FieldFixture fixture;
        // The gameplay starts in Default so that joining does not play "Awake". The state under
        // test is set only afterwards, just before Show.
        auto gameplay = fixture.AddGameplay(LevelGameplay::State::Default);
        auto content = fixture.Add(StillBody, false);
        gameplay->state = state;
        content->Show();
        EXPECT_TRUE(content->IsEnabled());
        EXPECT_TRUE(PlayerOf(*content)->IsPlaying("Awake"));
        // Playing, the enable hook asked for "Awake" already; Show adds no second one.
        EXPECT_EQ(content->lcAnimator->Layers().size(), 1u) << static_cast<int>(state);
        // Still 0 because no frame has run: the clip has been posed at its start but not advanced.
        EXPECT_EQ(Mark(*content, "Awake"), 0.0f);
    }
}

TEST(LevelContent, HidingWaitsForTheHideClipAndADeadContentEndsAtOnce) {
    FieldFixture fixture;
    auto content = fixture.Add(StillBody);
    auto done = std::make_shared<bool>(false);
    fixture.field->Scheduler().Start(Flagged(content->Hiding(), done));
    // One frame covers 0.125 s of the 0.25 s clip, so hiding must still be waiting. Three more
    // frames leave time for the end to be noticed.
    fixture.Frames(1);
    EXPECT_TRUE(content->IsEnabled());
    EXPECT_FALSE(*done);
    fixture.Frames(3);
    EXPECT_TRUE(*done);
    EXPECT_FALSE(content->IsEnabled());

    // A dead content's hiding ends at once and leaves the flag alone.
    auto dead = fixture.Add(StillBody);
    dead->Kill();
    // Enabled again after the kill, so that a hiding routine which wrongly went on to disable it
    // would be caught.
    dead->SetEnabled(true);
    auto hiding = dead->Hiding();
    EXPECT_FALSE(hiding.Step());
    EXPECT_TRUE(dead->IsEnabled());
}

// With no field there is no scheduler to wait on, so both calls take full effect before they
// return: the content is disabled at once, and killed too if asked.
TEST(LevelContent, HidingOffAFieldEndsAtOnce) {
    for (bool kill : {false, true}) {
        auto content = std::make_shared<TestLevelContent>();
        content->SetEnabled(true);
        if (kill)
            content->HideAndKill();
        else
            content->Hide();
        EXPECT_FALSE(content->IsEnabled()) << kill;
        EXPECT_EQ(content->IsAlive(), !kill) << kill;
    }
}

// Two independent choices meet here. The gameplay state decides whether "Awake" plays or is only
// posed at its end, and the body's clips decide whether blinking runs at all. A first blink
// happens at once only if "Awake" is not playing.
TEST(LevelContent, EnablingPlaysAwakeOnlyWhilePlayingAndBlinksOnlyWithABlinkClip) {
    enum class Gameplay { None, Building, Playing };
    struct Case {
        const char* name;
        Gameplay gameplay;
        const char* body;
        bool awakePlays;
        bool blinksAtOnce;
    };
    for (const auto& c : {
             Case{"no gameplay", Gameplay::None, BlinkingBody, false, true},
             Case{"during the build", Gameplay::Building, BlinkingBody, false, true},
             Case{"during the build, no Blink clip", Gameplay::Building, StillBody, false, false},
             Case{"playing", Gameplay::Playing, BlinkingBody, true, false},
             Case{"playing, no Blink clip", Gameplay::Playing, StillBody, true, false},
         }) {
        // A known state lets the last check tell whether anything was drawn from the global
        // generator.
        MainRandomScope random(4242);
        FieldFixture fixture;
        if (c.gameplay != Gameplay::None)
            fixture.AddGameplay(c.gameplay == Gameplay::Playing ? LevelGameplay::State::Playing
                                                                : LevelGameplay::State::Default);
        // Taken before the content joins, so a body that neither plays "Awake" nor can blink must
        // leave the number of routines as it was.
        auto routinesBefore = fixture.field->Scheduler().Count();
        auto content = fixture.Add(c.body);
        auto player = PlayerOf(*content);
        ASSERT_TRUE(player) << c.name;
        EXPECT_EQ(player->IsPlaying("Awake"), c.awakePlays) << c.name;
        // Not playing, the body shows where "Awake" ends.
        EXPECT_EQ(Mark(*content, "Awake"), c.awakePlays ? 0.0f : 1.0f) << c.name;
        EXPECT_EQ(player->IsPlaying("Blink"), c.blinksAtOnce) << c.name;
        bool hasBlink = std::string(c.body) == BlinkingBody;
        if (!hasBlink && !c.awakePlays) {
            EXPECT_EQ(fixture.field->Scheduler().Count(), routinesBefore) << c.name;
        }
        // A blink that "Awake" held up is skipped, not played once "Awake" is over.
        fixture.Frames(6);
        // Six frames outlast the two-frame clips but fall well short of the shortest pause, 2 s or
        // 16 frames, so no second blink can have begun.
        EXPECT_FALSE(player->IsPlaying()) << c.name;
        EXPECT_EQ(Mark(*content, "Awake"), 1.0f) << c.name;
        if (hasBlink) {
            EXPECT_EQ(Mark(*content, "Blink"), c.blinksAtOnce ? 1.0f : -1.0f) << c.name;
        }
        // Blinking draws its pause from the global generator, and only when the body can blink.
        EXPECT_EQ(Kovrel::KRandom::main()->Last() != 4242, hasBlink) << c.name;
    }
}

// Foretells the random pauses with a separate generator, then checks in frames that a skipped
// blink costs a whole new pause.
TEST(LevelContent, BlinkingSkipsWhileALayerIsActiveAndDrawsEachPauseAnew) {
    constexpr std::int64_t State = 123456789;
    MainRandomScope random(State);
    // Copies the seed and state of the global generator, so its draws match the coming pauses
    // without using up the real ones.
    Kovrel::KRandom probe(Kovrel::KRandom::main()->SeedValue(), State);
    const float first = probe.Range(2.0f, 6.0f), second = probe.Range(2.0f, 6.0f);
    // Half a second is four frames, more than the three frames of slack allowed at the end. If the
    // first pause were used twice, the second blink would therefore fall outside the accepted
    // window.
    ASSERT_GT(std::fabs(first - second), 0.5f);
    ASSERT_GE(std::min(first, second), 2.0f);
    ASSERT_LE(std::max(first, second), 6.0f);

    FieldFixture fixture;
    auto content = fixture.Add(BlinkingBody);
    auto player = PlayerOf(*content);
    ASSERT_TRUE(player->IsPlaying("Blink"));
    int frame = 0;
    // Both the limit and the result are frame numbers counted from the start, not from this call.
    // The condition is tested before each step, so one that already holds costs no frame.
    auto frameUntil = [&](auto condition, int limit) {
        while (!condition() && frame < limit) {
            fixture.Frame();
            ++frame;
        }
        return frame;
    };
    const int firstEnd = frameUntil([&] { return !player->IsPlaying(); }, 10);

    // Held by another layer when the first pause is over: the blink is skipped and a second
    // pause drawn. Letting go of the layer soon after does not bring the blink forward.
    auto hold = content->lcAnimator->PlayOpenLoopClose("", "", "", 1);
    ASSERT_TRUE(hold);
    // Three frames past the end of the first pause, so the blink has surely come due and been
    // turned down while the layer is held.
    const int skipped = firstEnd + FramesOfPause(first) + 3;
    // The condition never holds, so this simply runs on to the given frame.
    frameUntil([] { return false; }, skipped);
    EXPECT_FALSE(player->IsPlaying("Blink"));
    content->lcAnimator->Stop(hold);
    // The longest pause is 6 s or 48 frames, so 80 more frames leave ample room; reaching the
    // limit means that the blink never came.
    const int secondStart = frameUntil([&] { return player->IsPlaying("Blink"); }, skipped + 80);
    ASSERT_TRUE(player->IsPlaying("Blink"));
    // Frames left over after both pauses are taken off the time since the first blink ended. The
    // skipped blink adds no clip time, so only a few scheduling frames may remain.
    const int late = secondStart - firstEnd - FramesOfPause(first) - FramesOfPause(second);
    EXPECT_GE(late, 0);
    EXPECT_LE(late, 3);
    // Two pauses drawn, none re-used, both from the global generator.
    EXPECT_EQ(Kovrel::KRandom::main()->Last(), probe.Last());
}

TEST(LevelContent, BlinkingWithoutAClockWaitsAFrame) {
    MainRandomScope random(777);
    FieldFixture fixture;
    auto content = fixture.Add(BlinkingBody);
    auto player = PlayerOf(*content);
    // The clock comes from the space, so removing the space leaves blinking with nothing to time
    // its pause by, while the field's scheduler goes on stepping it.
    content->SetSpace(nullptr);
    ASSERT_EQ(content->Clock(), nullptr);
    int blinks = 0;
    // Starts as true because the first blink is already playing, so only blinks that begin inside
    // the loop are counted.
    bool was = true;
    for (int i = 0; i < 40; ++i) {
        fixture.Frame();
        bool now = player->IsPlaying("Blink");
        // Adds one only on the change from not playing to playing; a blink that lasts several
        // frames counts once.
        blinks += now && !was;
        was = now;
    }
    // A blink takes two frames and its wait for the end a few more; no pause of seconds comes
    // between (with a clock, 40 frames would hold two blinks at most).
    EXPECT_GE(blinks, 5);
    content->SetSpace(fixture.space);
}

// An effect needs a gameplay, a named effect and a template that exists; if one is missing, the
// call does nothing and raises no error. A missing label does not stop the effect, it only leaves
// the points unshown.
TEST(LevelContent, ScoreEffectShowsThePointsOnItsChildLabel) {
    struct Case {
        const char* name;
        bool gameplay;
        const char* effect;
        bool emitted;
        std::optional<std::string> text;
    };
    for (const auto& c : {
             Case{"no gameplay", false, ScoreEffect, false, std::nullopt},
             Case{"no score effect named", true, "", false, std::nullopt},
             Case{"no such template", true, "LevelContentTest.Missing", false, std::nullopt},
             Case{"a template without a label", true, BareEffect, true, std::nullopt},
             Case{"a label below the root", true, ScoreEffect, true, "120"},
         }) {
        FieldFixture fixture;
        if (c.gameplay) fixture.AddGameplay(LevelGameplay::State::Playing)->scoreEffect = c.effect;
        auto content = std::make_shared<TestLevelContent>();
        // Away from the origin, so an effect that was never moved to the content would fail the
        // position check.
        content->SetPosition({1.5f, 2.5f});
        fixture.field->AddContent(content);
        auto color = ItemColorInfo::ByID(3);
        content->ShowScoreEffect(120, color);

        auto effects = fixture.field->GetContext()->GetMembers<Kovrel::Effects::Effect>();
        // Asserted rather than expected, since the code below takes the front element.
        ASSERT_EQ(effects.size(), c.emitted ? 1u : 0u) << c.name;
        if (!c.emitted) continue;
        auto& effect = *effects.front();
        EXPECT_EQ(effect.Position(), content->Position()) << c.name;
        EXPECT_EQ(effect.field(), fixture.field) << c.name;
        ASSERT_EQ(effect.Callbacks().size(), 1u) << c.name;
        auto repaint = effect.GetCallback<Kovrel::Effects::RepaintCallback>();
        ASSERT_TRUE(repaint) << c.name;
        EXPECT_EQ(repaint->colorInfo, color) << c.name;
        auto label = effect.BodyObject()->GetComponentInChildren<Platform::TextLabel>(true);
        // The template's label says "0", so "120" can only come from the points passed in. A
        // template without a label maps to an empty optional.
        EXPECT_EQ(label ? std::optional(label->Text()) : std::nullopt, c.text) << c.name;
    }
}

// A group passed as a shared pointer is kept as that same object, so later changes by its owner
// stay visible; a plain list is copied, and the entry pushed afterwards does not reach the record.
TEST(HitContext, KeepsASharedGroupAndCopiesOthersAndAnnouncesFirst) {
    FieldFixture fixture;
    std::vector<std::shared_ptr<HitContext>> seen;
    fixture.field->events->onHit += [&](const std::shared_ptr<HitContext>& hit) { seen.push_back(hit); };
    auto shared = std::make_shared<HitContext::Group>();
    auto hit = HitContext::Create(*fixture.field->GetContext(), shared, HitReason::Matching);
    EXPECT_EQ(hit->group(), shared);
    HitContext::Group list(2);
    auto copied = HitContext::Create(*fixture.field->GetContext(), list, HitReason::Player);
    list.push_back(nullptr);
    EXPECT_EQ(copied->group()->size(), 2u);
    EXPECT_EQ(copied->driver.lock(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<HitContext>>{hit, copied}));
}

TEST(HitContext, ListenersSeeTheWholeRecordBeforeCreateReturns) {
    FieldFixture fixture;
    std::vector<std::pair<std::size_t, HitReason>> seen;
    // Copies the size and reason inside the callback. Keeping just the pointer would hide a record
    // that was filled in only after it was announced.
    fixture.field->events->onHit +=
        [&](const std::shared_ptr<HitContext>& hit) { seen.emplace_back(hit->group()->size(), hit->reason); };
    // A single slot becomes a group of one entry, even when the slot pointer is null.
    auto one = HitContext::Create(*fixture.field->GetContext(), std::shared_ptr<Slot>(), HitReason::Reaction);
    EXPECT_EQ(one->group()->size(), 1u);
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, HitReason>>{{1u, HitReason::Reaction}}));

    // This context holds no field or event hub, so a hit cannot be announced from it. Both failing
    // calls throw before any listener runs, which the unchanged count at the end confirms.
    Platform::SpaceContext bare("Bare");
    EXPECT_THROW(HitContext::Create(bare, HitContext::Group{}, HitReason::Matching),
                 Kovrel::InvalidOperationError);
    EXPECT_THROW(HitContext::Create(*fixture.field->GetContext(), std::shared_ptr<HitContext::Group>(),
                                    HitReason::Matching),
                 Kovrel::NullReferenceError);
    EXPECT_EQ(seen.size(), 1u);
}

// The constructor asks for a routine once and each reset once more, so two resets bring the count
// to 3. An empty routine is a valid answer, but a missing provider is refused at construction.
TEST(Reactor, AsksItsProviderOnceAtCreationAndOncePerReset) {
    int calls = 0;
    Reactor reactor(
        [&calls]() -> Kovrel::Routine {
            ++calls;
            return {};
        },
        nullptr);
    EXPECT_EQ(calls, 1);
    reactor.Reset();
    reactor.Reset();
    EXPECT_EQ(calls, 3);
    EXPECT_THROW(Reactor(nullptr, nullptr), Kovrel::NullReferenceError);
}

using Result = Reactor::Result;

Routine YieldResults(std::vector<Result> results) {
    // One result per step, in order; an empty list ends the routine without yielding anything.
    for (auto result : results)
        co_yield result;
}

// A result, another kind of value, a wait on the clock, and a routine of its own that yields.
Routine MixedYields(const Kovrel::IClock* clock) {
    // The only yield here that counts as this routine's own result. The nested routine yields
    // CompleteToGravity last, so a run that also listened to nested routines would end with a
    // different answer.
    co_yield Result::GravityToRepeate;
    co_yield 7;
    co_yield Kovrel::WaitForSeconds(1.0, *clock);
    auto nested = YieldResults({Result::CompleteToGravity});
    co_yield std::move(nested);
}

TEST(Reactor, ARunIsJudgedByTheLastResultItsRoutineYielded) {
    Kovrel::ManualClock clock;
    struct Case {
        const char* name;
        std::function<Routine()> provider;
        Result expected;
    };
    for (const auto& c : {
             Case{"no routine", [] { return Routine(); }, Result::CompleteToContinue},
             Case{"no result", [] { return YieldResults({}); }, Result::CompleteToContinue},
             Case{"one", [] { return YieldResults({Result::CompleteToGravity}); }, Result::CompleteToGravity},
             Case{"the last of several",
                  [] {
                      return YieldResults(
                          {Result::CompleteToGravity, Result::CompleteToContinue, Result::GravityToRepeate});
                  },
                  Result::GravityToRepeate},
             Case{"the last is Continue",
                  [] {
                      return YieldResults(
                          {Result::GravityToRepeate, Result::CompleteToGravity, Result::CompleteToContinue});
                  },
                  Result::CompleteToContinue},
             Case{"other values and nested routines do not count", [&clock] { return MixedYields(&clock); },
                  Result::GravityToRepeate},
         }) {
        auto reactor = std::make_shared<Reactor>(c.provider, nullptr);
        // Preset to a value that the cases without any result do not expect, so those pass only if
        // the run itself writes CompleteToContinue.
        auto result = std::make_shared<Result>(Result::CompleteToGravity);
        auto run = Reactor::Run(reactor, result);
        int steps = 0;
        // The clock moves half a second per step so that the one-second wait can end; the cap of
        // 100 turns a routine that never finishes into a failed check instead of a hang.
        while (run.Step() && steps < 100) {
            ++steps;
            clock.Advance(0.5);
        }
        EXPECT_TRUE(run.IsDone()) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
    }
}

TEST(Reactor, ARunTakesTheFramesItsRoutineWaits) {
    Kovrel::ManualClock clock;
    auto reactor = std::make_shared<Reactor>([&clock] { return MixedYields(&clock); }, nullptr);
    auto result = std::make_shared<Result>();
    auto run = Reactor::Run(reactor, result);
    // The result, the other value, then the wait holds until a second has passed.
    EXPECT_TRUE(run.Step());
    EXPECT_EQ(*result, Result::GravityToRepeate);
    EXPECT_TRUE(run.Step());
    EXPECT_TRUE(run.Step());
    // The clock has not moved since the wait began, so this step is held by the wait and makes no
    // progress.
    EXPECT_TRUE(run.Step());
    clock.Advance(1.0);
    // With the second over, the nested routine starts and yields its own result, which leaves the
    // stored one alone. The next step finds nothing left and ends the run.
    EXPECT_TRUE(run.Step());
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(*result, Result::GravityToRepeate);

    // Run to its end at once, the wait is dropped.
    reactor->Reset();
    auto completed = Reactor::Run(reactor, result);
    // The clock is not advanced here, so the run can finish only by passing over the one-second
    // wait.
    completed.RunToEnd();
    EXPECT_TRUE(reactor->logic().IsDone());
    EXPECT_EQ(*result, Result::GravityToRepeate);
}

} // namespace
