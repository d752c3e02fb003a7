/*
 * Plays story dialogues on a puzzle space and checks what stands on screen at each step. The
 * fixture builds the space, a stage of tagged places and a tap button, and its `Frame` steps the
 * space and then the clips, so tests can count in frames. Some tests run the routines of a
 * `Dialogue` directly, others push a `DialogueNode` and read from a `Probe` when it passed the
 * push on. Character and bubble bodies go through one shared pool, which is emptied after each
 * fixture test. The last tests store and read instructions, play a scene in a launched level, and
 * go through the shipped scenes.
 */
#include "board/LevelEvents.h"
#include "board/LevelWorld.h"
#include "board/LevelScriptOrdered.h"
#include "level/ActionNode.h"
#include "level/FieldRectController.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "meta/Character.h"
#include "meta/Dialogue.h"
#include "meta/DialogueInstruction.h"
#include "meta/DialogueNode.h"
#include "meta/SpeachBubble.h"
#include "platform/ActionButton.h"
#include "platform/Application.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/CatalogText.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIRect.h"
#include "serialization/Serializator.h"
#include "tests/level/LevelFlowFixtures.h"
#include "tests/platform/ClipFixtures.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <map>

// Story scenes on a puzzle space stepped frame by frame: the characters on their places, the
// bubble and its arrow, the tap, and the dialogue node that runs its instructions as one act.
namespace {

using Kovrel::Dialogues::Character;
using Kovrel::Dialogues::Dialogue;
using Kovrel::Dialogues::DialogueNode;
using Kovrel::Dialogues::DialoguePuppet;
using Kovrel::Dialogues::SpeachBubble;
using Side = Dialogue::Side;

// At this step a clip of `ClipLength` takes six frames, the number the tap test counts on after
// the click.
constexpr float FrameTime = 1.0f / 60.0f;
constexpr float ClipLength = 0.1f;
const char* const BubbleTemplate = "Test.Dialogue.Bubble";

// "Show" and "Hide" clips of a tenth of a second on the object: "Show" moves it along x from one
// unit left of `x` to `x`, "Hide" back.
void AddClips(const std::shared_ptr<Platform::SceneObject>& object, float x = 0) {
    // For a place at x -30, "Show" runs from -31 to -30 and "Hide" back to -31, so the position
    // alone tells which clip has played to its end.
    auto library = object->AddComponent<Platform::ClipLibrary>();
    library->clips = {PindlewoodTests::MoveClip("Show", ClipLength, x - 1, x),
                      PindlewoodTests::MoveClip("Hide", ClipLength, x, x - 1)};
    object->AddComponent<Platform::ClipPlayer>();
}

// Puts a character's body into the shared catalogue. The name picks the body and the id says who
// it is, so two bodies may share one id and count as two looks of the same character.
void AddCharacter(const std::string& name, const std::string& id) {
    auto prefab = std::make_shared<Platform::BodyTemplate>();
    prefab->name = name;
    prefab->root = Platform::SceneObject::Create(name);
    auto character = std::make_shared<Character>();
    character->characterID = id;
    // Names the child object made below; the bubble's arrow points there and not at the
    // character's root.
    character->speachSource = "Mouth";
    prefab->root->AddComponent(character);
    Platform::SceneObject::Create("Mouth", prefab->root)->SetLocalPosition({0, 1, 0});
    // The template stays inactive, so it is not itself a character on screen.
    prefab->root->SetActive(false);
    Platform::AssetCatalog::Main().Add(prefab, "dialogue tests");
}

// Runs its body once per process, because the catalogue outlives the tests and would otherwise be
// given the same names again for each of them.
void AddTemplates() {
    static bool added = false;
    // Sets the flag and reads its old value in one step: false on the first call, true from then
    // on.
    if (std::exchange(added, true))
        return;
    AddCharacter("Test.Dialogue.Fox", "fox");
    // Shares the id "fox" with the body above, which makes a change between the two a change of
    // look and not of character.
    AddCharacter("Test.Dialogue.FoxInWinter", "fox");
    AddCharacter("Test.Dialogue.Owl", "owl");
    auto prefab = std::make_shared<Platform::BodyTemplate>();
    prefab->name = BubbleTemplate;
    prefab->root = Platform::SceneObject::Create(BubbleTemplate);
    prefab->root->AddComponent<Platform::UIRect>()->SetSize({200, 100});
    auto bubble = std::make_shared<SpeachBubble>();
    // The label and the arrow are given by the names of child objects, which have to match the two
    // children created below.
    bubble->label = "Text";
    bubble->arrow = "Arrow";
    prefab->root->AddComponent(bubble);
    Platform::SceneObject::Create("Text", prefab->root)->AddComponent<Platform::TextLabel>();
    // Starts with no width; the length is set when the arrow is turned towards a speaker, and the
    // height of 8 stays.
    Platform::SceneObject::Create("Arrow", prefab->root)->AddComponent<Platform::UIRect>()->SetSize({0, 8});
    prefab->root->SetActive(false);
    Platform::AssetCatalog::Main().Add(prefab, "dialogue tests");
}

// Records every push that reaches it, with the frame.
class Probe final : public KMatchThree::Core::ActionNode {
public:
    std::vector<std::int64_t> frames;
    std::vector<Platform::PortValues> pushes;
    // Points at the frame counter of the fixture or the flow world. It has to be set before the
    // first push, since `OnTrigger` reads through it.
    const std::int64_t* frame = nullptr;
    // Overridden so that a push is recorded in the very call that delivers it, without waiting for
    // a scheduler.
    void OnTrigger(const Platform::PortValues& args) override {
        frames.push_back(*frame);
        pushes.push_back(args);
    }
    Kovrel::Routine Logic(const Platform::PortValues&) override { return {}; }
};

// A puzzle space with its field-area controller settled, a stage with the places Left (shown at
// x -30) and Right (shown at x 30) with their clips, Bubble (at y 20, 200 x 100, no clips), and the
// tap button with clips.
class DialogueTest : public ::testing::Test {
protected:
    // Builds the scene in order: templates first, then the space with its arguments, then the
    // field-area controller, which is stepped until it rests. Animation seen later in a test is
    // therefore caused by the dialogue.
    void SetUp() override {
        AddTemplates();
        Platform::PageSwitcher::Current().HideAll();
        space = std::make_shared<KMatchThree::Core::PuzzleSpace>();
        // Registered weakly under both types, so that the space is not kept alive by its own
        // context; `TearDown` checks that it is really gone.
        space->Context()->SetWeakArgument<Platform::PlaySpace>(space);
        space->Context()->SetWeakArgument<KMatchThree::Core::PuzzleSpace>(space);
        events = std::make_shared<KMatchThree::LevelScriptEvents>();
        // Counts how often the player is called to attention; a node with instructions does it
        // once, an empty node does not.
        events->onPlayerAttention += [this] { ++attention; };
        space->Context()->SetArgument<KMatchThree::LevelScriptEvents>(events);
        level = std::make_shared<KMatchThree::Core::LevelScriptOrdered>();
        // World name and key make up the path of the level's texts: a line with the key "intro" is
        // looked up as "Levels/W/5/intro".
        level->worldName = "W";
        level->localizationKey = "5";
        space->Context()->SetArgument<KMatchThree::Core::LevelScriptBase>(level);
        controller = std::make_shared<KMatchThree::Core::FieldRectController>();
        space->Add(controller);
        RunWhile([&] { return controller->IsAnimating(); });

        stage = Platform::SceneObject::Create("Stage");
        places["Left"] = Place("Left", -30);
        places["Right"] = Place("Right", 30);
        places["Bubble"] = BubblePlace({0, 20, 0});
        auto tapObject = Platform::SceneObject::Create("Tap", stage);
        // Hidden until an instruction asks for a tap, which makes its active state a sign that the
        // instruction has begun.
        tapObject->SetActive(false);
        tap = std::make_shared<Platform::ActionButton>();
        tap->SetID(Dialogue::TapToContinueID);
        tapObject->AddComponent(tap);
        AddClips(tapObject);
    }
    // Takes the space down before the stage, so a dialogue still in it can let go of its places
    // while they exist.
    void TearDown() override {
        space->Destroy();
        stage->Destroy();
        // The pool is shared by all tests, and bodies left in it would change the counts that the
        // next test expects.
        DialoguePuppet::Pool().Clear();
        // Nothing keeps a space that was taken down with a dialogue in it, nor its blend's token.
        std::weak_ptr<Platform::PlaySpace> gone = space;
        space.reset();
        EXPECT_TRUE(gone.expired());
        EXPECT_FALSE(Platform::PageSwitcher::Current().IsAnimating());
    }

    // Makes a place that a dialogue finds by its tag. Two places may carry the same name, of which
    // the first active one is used, as the resize test shows.
    std::shared_ptr<Platform::SceneObject> Place(const std::string& name, float x) {
        auto place = Platform::SceneObject::Create(name, stage);
        place->SetTag(Dialogue::AnchorTag + name);
        place->SetLocalPosition({x, 0, 0});
        AddClips(place, x);
        return place;
    }
    // Has a size but no clips, so a bubble on it appears and goes without an entrance or exit to
    // wait for.
    std::shared_ptr<Platform::SceneObject> BubblePlace(Platform::Vector3 position) {
        auto place = Platform::SceneObject::Create("Bubble", stage);
        place->SetTag(Dialogue::AnchorTag + Dialogue::BubblePlace);
        place->SetLocalPosition(position);
        place->AddComponent<Platform::UIRect>()->SetSize({200, 100});
        return place;
    }
    std::shared_ptr<Platform::ClipPlayer> Player(const std::string& place) const {
        return places.at(place)->GetComponent<Platform::ClipPlayer>();
    }
    // An empty string means that no clip is running, which lets tests compare names without a null
    // check.
    std::string Playing(const std::string& place) const {
        auto clip = Player(place)->CurrentClip();
        return clip ? clip->name : "";
    }

    std::shared_ptr<Dialogue> AddDialogue() {
        auto dialogue = std::make_shared<Dialogue>();
        // Set before the dialogue joins the space, so that it is in place when the first line is
        // said.
        dialogue->bubbleTemplate = BubbleTemplate;
        space->Add(dialogue);
        return dialogue;
    }

    void Frame() {
        // Counted up before the step, so whatever is recorded during the step carries the number
        // of that frame.
        ++frame;
        // The space goes first and the clips after it: a clip started by a routine in this step
        // already advances in the same frame.
        space->Step(FrameTime);
        Platform::ClipPlayer::AdvanceAll(FrameTime);
    }
    // Steps until the condition no longer holds, for at most 600 frames, which is ten seconds. A
    // condition that is false from the start costs no frame.
    void RunWhile(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 0; i < limit && condition(); ++i)
            Frame();
        // The ASSERT leaves only this helper; the calling test is marked as failed but carries on
        // with its next line.
        ASSERT_FALSE(condition());
    }
    // Runs a routine on the space's scheduler to its end.
    void Run(Kovrel::Routine routine) {
        // Started on the space's scheduler and not run to its end in one go, because the routines
        // wait for clips that advance only in `Frame`.
        auto handle = space->Scheduler().Start(std::move(routine));
        RunWhile([&] { return space->Scheduler().IsRunning(handle); });
    }

    // A node of the level's graph on the space, pushing into a probe.
    std::shared_ptr<DialogueNode> Node(std::vector<std::shared_ptr<Kovrel::Dialogues::Instruction>> instructions,
                                       std::shared_ptr<Probe>& probe) {
        // Created by the level, so that its output can be connected to the probe in the same
        // graph. The probe is handed back through the reference.
        auto node = level->CreateNode<DialogueNode>();
        node->instructions = std::move(instructions);
        // Gives the node the space's context, from which it reaches the dialogue and the events.
        node->SetContext(space->Context());
        probe = level->CreateNode<Probe>();
        probe->frame = &frame;
        level->Connect(*node->GetPort(DialogueNode::OutputPort), *probe->GetPort(DialogueNode::TriggerPort));
        return node;
    }
    // Stands in for a push from another node: it enters through the node's first port and carries
    // no values.
    static void Trigger(DialogueNode& node) { node.OnPortPushed(*node.GetPort(0), *node.GetPort(0), {}); }

    std::shared_ptr<KMatchThree::Core::PuzzleSpace> space;
    std::shared_ptr<KMatchThree::LevelScriptEvents> events;
    std::shared_ptr<KMatchThree::Core::LevelScriptOrdered> level;
    std::shared_ptr<KMatchThree::Core::FieldRectController> controller;
    std::shared_ptr<Platform::SceneObject> stage;
    // The places made in `SetUp` by name. A second place made within a test is not entered here,
    // so a lookup still finds the first one.
    std::map<std::string, std::shared_ptr<Platform::SceneObject>> places;
    std::shared_ptr<Platform::ActionButton> tap;
    std::int64_t frame = 0;
    int attention = 0;
};

// This and the next two functions build instructions with just the fields the tests vary; the
// others keep their defaults.
std::shared_ptr<Kovrel::Dialogues::CharacterShowInstruction> ShowOf(Side side, std::string name) {
    auto show = std::make_shared<Kovrel::Dialogues::CharacterShowInstruction>();
    show->side = side;
    show->characterName = std::move(name);
    return show;
}

std::shared_ptr<Kovrel::Dialogues::SayInstruction> SayOf(Side side, std::string text) {
    auto say = std::make_shared<Kovrel::Dialogues::SayInstruction>();
    say->side = side;
    say->text = std::move(text);
    return say;
}

std::shared_ptr<Kovrel::Dialogues::CharacterHideInstruction> HideOf(Side side) {
    auto hide = std::make_shared<Kovrel::Dialogues::CharacterHideInstruction>();
    hide->side = side;
    return hide;
}

// The dialogue keys its request for room by its own address, so the request can be checked while
// the object lives and is gone after the release.
TEST_F(DialogueTest, ADialogueHoldsTheFieldAreasInTheirMessageLayoutWhileItIsInTheSpace) {
    auto dialogue = AddDialogue();
    EXPECT_EQ(dialogue->fieldRectController, controller);
    EXPECT_TRUE(controller->HasMessage(dialogue.get()));
    // The blend is an act of its own.
    EXPECT_TRUE(dialogue->IsActing());
    // A try block in place of EXPECT_THROW, since the text of the error is checked too.
    try {
        dialogue->Act();
        ADD_FAILURE() << "a second act started";
    } catch (const Kovrel::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "It already acting!");
    }
    RunWhile([&] { return dialogue->IsActing(); });
    // A time of 1 is the end of the blend to the message layout, and 0 further down is the way
    // back completed.
    EXPECT_EQ(controller->currentRectTime, 1.0f);

    // Released with nobody on screen, it leaves and the areas blend back.
    dialogue->Release();
    EXPECT_TRUE(space->Context()->GetMembers<Dialogue>().empty());
    EXPECT_FALSE(controller->HasMessage(dialogue.get()));
    RunWhile([&] { return controller->IsAnimating(); });
    EXPECT_EQ(controller->currentRectTime, 0.0f);
}

// Follows one place through an entrance, a change of look, a change of character and an exit. The
// id decides which way a change goes: the same id swaps bodies on the spot, another id plays the
// place's "Hide" and then its "Show".
TEST_F(DialogueTest, CharactersComeInSwapInPlaceAndLeaveWithTheirPlacesClips) {
    auto dialogue = AddDialogue();
    RunWhile([&] { return dialogue->IsActing(); });
    // The places start hidden: at the first frame of "Show".
    EXPECT_FLOAT_EQ(places["Left"]->LocalPosition().x, -31.0f);

    Run(dialogue->Show(Side::Left, "Test.Dialogue.Fox"));
    auto fox = *dialogue->characters.Find(Side::Left);
    EXPECT_EQ(fox->Owner()->Parent(), places["Left"]);
    EXPECT_EQ(fox->Parent(), places["Left"]);
    EXPECT_FLOAT_EQ(places["Left"]->LocalPosition().x, -30.0f) << "the entrance played to its end";

    // The same character in another look: swapped at once, no entrance, the old body pooled.
    auto routine = dialogue->Show(Side::Left, "Test.Dialogue.FoxInWinter");
    // No frame is stepped between here and the checks, so the swap has to be complete before the
    // routine first waits.
    space->Scheduler().Start(std::move(routine));
    EXPECT_TRUE(fox->IsKilled());
    EXPECT_EQ(DialoguePuppet::Pool().CountOf("Test.Dialogue.Fox"), 1u);
    EXPECT_EQ(Playing("Left"), "");
    auto winter = *dialogue->characters.Find(Side::Left);
    EXPECT_EQ(winter->TemplateName(), "Test.Dialogue.FoxInWinter");

    // Another character: the old one's "Hide" first, then the new one's "Show".
    std::vector<std::string> clips;
    auto owl = dialogue->Show(Side::Left, "Test.Dialogue.Owl");
    auto handle = space->Scheduler().Start(std::move(owl));
    while (space->Scheduler().IsRunning(handle)) {
        // Adds a clip's name only when it differs from the last one, so six frames of "Hide" leave
        // a single entry.
        if (auto now = Playing("Left"); !now.empty() && (clips.empty() || clips.back() != now))
            clips.push_back(now);
        Frame();
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"Hide", "Show"}));
    EXPECT_TRUE(winter->IsKilled());
    EXPECT_EQ((*dialogue->characters.Find(Side::Left))->characterID, "owl");

    // Characters without a template or without a place do not come.
    Run(dialogue->Show(Side::Right, "Test.Dialogue.Nobody"));
    Run(dialogue->Show(Side::LeftBack, "Test.Dialogue.Fox"));
    EXPECT_EQ(dialogue->characters.Count(), 1u);

    Run(dialogue->Hide(Side::Left));
    EXPECT_TRUE(dialogue->characters.Empty());
    EXPECT_FLOAT_EQ(places["Left"]->LocalPosition().x, -31.0f) << "its exit played to its end";
}

// Follows the bubble from line to line: whom it points at, when its body returns to the pool, and
// that the dialogue drops its reference when the bubble is killed. The counts of the pool show
// whether a body was put back once, twice or not at all.
TEST_F(DialogueTest, ABubblePointsAtItsSpeakerAndAKilledBubbleIsForgotten) {
    auto dialogue = AddDialogue();
    RunWhile([&] { return dialogue->IsActing(); });
    Run(dialogue->Show(Side::Left, "Test.Dialogue.Fox"));
    auto fox = *dialogue->characters.Find(Side::Left);

    Run(dialogue->Say(Side::Left, "Hello there"));
    auto first = dialogue->bubble;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Parent(), places["Bubble"]);
    EXPECT_EQ(first->Label()->Text(), "Hello there");
    EXPECT_EQ(first->character, fox);
    // The arrow is checked after a step of the space, once the bubble has been turned towards the
    // speaker.
    Frame();
    auto arrow = first->Arrow()->Owner();
    EXPECT_TRUE(arrow->ActiveSelf());
    // From the bubble's place at (0, 20) to the fox's mouth at (-30, 1).
    auto along = arrow->Rotation().Rotate({1, 0, 0});
    // The square root of 30² + 19² is about 35.51, so the arrow points along (-0.845, -0.535) and,
    // less the offset of 10, is about 25.51 long.
    const float distance = std::hypot(30.0f, 19.0f);
    EXPECT_NEAR(along.x, -30 / distance, 1e-4f);
    EXPECT_NEAR(along.y, -19 / distance, 1e-4f);
    EXPECT_NEAR(first->Arrow()->Size().x, distance - 10, 1e-3f);

    // A line for a side without a character: the old bubble goes first (back to the pool, which
    // hands the same body out again), the new one has no arrow.
    Run(dialogue->Say(Side::Right, "Anyone?"));
    ASSERT_NE(dialogue->bubble, nullptr);
    EXPECT_EQ(dialogue->bubble->Label()->Text(), "Anyone?");
    EXPECT_EQ(dialogue->bubble->character, nullptr);
    Frame();
    EXPECT_FALSE(dialogue->bubble->Arrow()->Owner()->ActiveSelf());

    // Killed by someone else, the bubble is forgotten at once: later Hides and Says never pool
    // it a second time.
    auto second = dialogue->bubble;
    second->Kill();
    EXPECT_EQ(dialogue->bubble, nullptr);
    EXPECT_EQ(DialoguePuppet::Pool().CountOf(BubbleTemplate), 1u);
    Run(dialogue->HideBubble());
    EXPECT_EQ(DialoguePuppet::Pool().CountOf(BubbleTemplate), 1u);
    Run(dialogue->Say(Side::Left, "Again"));
    // The count falls from 1 to 0 because the new line takes the pooled body and does not make
    // another.
    EXPECT_EQ(DialoguePuppet::Pool().CountOf(BubbleTemplate), 0u);
    EXPECT_FALSE(dialogue->bubble->IsKilled());
    Run(dialogue->Hide(Side::Left));
    EXPECT_EQ(dialogue->bubble, nullptr) << "hiding the speaker hides its bubble";
    EXPECT_EQ(DialoguePuppet::Pool().CountOf(BubbleTemplate), 1u);
}

// The width is the distance divided by the z scale, less 10, and the arrow is hidden if too little
// remains. At distance 30 and scale 2 that is 15 - 10 = 5; at 10.2 the 0.2 left is still shown, at
// 10.05 the 0.05 is not. A scale of 0 gives no length to divide by, and a scale of -1 gives a
// negative one, so both hide the arrow.
TEST_F(DialogueTest, TheArrowIsAsLongAsTheDistanceInItsUnitsLessTheOffset) {
    struct Case {
        float distance;
        float scaleZ;
        bool shown;
        float width;
    };
    for (Case c : {Case{5, 1, false, 0}, Case{10.2f, 1, true, 0.2f}, Case{10.05f, 1, false, 0}, Case{30, 2, true, 5},
                   Case{10.2f, 0, false, 0}, Case{-30, -1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " at z scale " << c.scaleZ);
        auto holder = Platform::SceneObject::Create("Holder", stage);
        holder->SetLocalScale({1, 1, c.scaleZ});
        auto bubble = DialoguePuppet::Emit<SpeachBubble>(BubbleTemplate, holder);
        ASSERT_NE(bubble, nullptr);
        bubble->Link(holder);
        // The target lies straight up or down from the bubble. In both shown cases it is up, hence
        // the angle of 90 degrees.
        bubble->ApplyDirection({0, c.distance, 0});
        auto arrow = bubble->Arrow();
        EXPECT_EQ(arrow->Owner()->ActiveSelf(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(arrow->Size().x, c.width, 1e-4f);
            EXPECT_NEAR(arrow->Owner()->Rotation().ZAngle(), 90.0f, 1e-3f);
        }
        // Killed before its holder is destroyed, so that the body goes back to the pool for the
        // next case and is not destroyed along with its parent.
        bubble->Kill();
        holder->Destroy();
    }
}

// A layout may hold the same place twice, with one of the two active. After a resize the dialogue
// looks its places up again and moves what is shown, without playing entrances a second time.
TEST_F(DialogueTest, AResizePutsTheShownCharactersOnThePlacesActiveNow) {
    auto other = Place("Left", -20);
    other->SetActive(false);
    // Counted before the dialogue exists; the last check compares with this number, so handlers
    // left by others do not matter.
    const auto handlers = Platform::Application::ScreenResized().Count();
    auto dialogue = AddDialogue();
    RunWhile([&] { return dialogue->IsActing(); });
    Run(dialogue->Show(Side::Left, "Test.Dialogue.Fox"));
    Run(dialogue->Say(Side::Left, "Hi"));
    auto fox = *dialogue->characters.Find(Side::Left);
    EXPECT_EQ(fox->Owner()->Parent(), places["Left"]) << "the first active place counts";

    places["Left"]->SetActive(false);
    other->SetActive(true);
    auto bubblePlace = BubblePlace({0, 30, 0});
    places["Bubble"]->SetActive(false);
    // Nothing is stepped after this, so the characters and the bubble have to be moved inside the
    // event itself.
    Platform::Application::ScreenResized().Raise();
    EXPECT_EQ(fox->Owner()->Parent(), other);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, -20.0f) << "at the end of its entrance";
    EXPECT_EQ(dialogue->bubble->Owner()->Parent(), bubblePlace);

    // A dialogue that left takes its characters with it and hears no more resizes.
    dialogue->Kill();
    EXPECT_TRUE(fox->IsKilled());
    EXPECT_EQ(Platform::Application::ScreenResized().Count(), handlers);
}

// A node's instructions are one act of the dialogue: they begin in the same frame, the push waits
// for the slowest, and another node has to wait its turn. Here the tap is the slowest, as it ends
// only by the click.
TEST_F(DialogueTest, ANodeStartsItsInstructionsTogetherAndPushesWhenTheLastHasEnded) {
    std::shared_ptr<Probe> probe;
    auto node = Node({ShowOf(Side::Left, "Test.Dialogue.Fox"), SayOf(Side::Left, "Tap me"),
                      std::make_shared<Kovrel::Dialogues::TapToContinueInstruction>()},
                     probe);
    auto dialogue = AddDialogue();
    Trigger(*node);
    EXPECT_EQ(attention, 1);
    // The field areas blend first; the instructions wait for that act to end.
    EXPECT_TRUE(dialogue->characters.Empty());
    // Ends in the frame in which the fox comes in, so the checks below see the first frame of the
    // instructions.
    RunWhile([&] { return dialogue->characters.Empty(); });
    EXPECT_FALSE(controller->IsAnimating());
    // All three began in this frame.
    EXPECT_NE(dialogue->bubble, nullptr);
    EXPECT_EQ(dialogue->bubble->character, *dialogue->characters.Find(Side::Left));
    EXPECT_TRUE(tap->Owner()->ActiveSelf());
    EXPECT_TRUE(dialogue->IsActing());
    EXPECT_THROW(dialogue->Act(), Kovrel::InvalidOperationError);

    // A second node waits for this act; it hides the speaker and with it the bubble.
    std::shared_ptr<Probe> secondProbe;
    auto second = Node({HideOf(Side::Left)}, secondProbe);
    Trigger(*second);
    // Half a second, five times the length of the entrance. After it only the tap can still be
    // holding the first act open.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(probe->frames.empty());
    EXPECT_EQ(dialogue->characters.Count(), 1u) << "the second node has not begun";

    EXPECT_TRUE(tap->Click());
    // Kept because the frame counter moves on, while the push has to come at least six frames
    // after this one, the time of the button's "Hide".
    const auto tapped = frame;
    RunWhile([&] { return probe->frames.empty(); });
    EXPECT_GE(probe->frames[0], tapped + 6) << "after the button's Hide";
    EXPECT_FALSE(tap->Owner()->ActiveSelf());
    // The instruction has to take its listener off again, or a later click would reach a run that
    // has ended.
    EXPECT_EQ(tap->onClick.ListenerCount(), 0u);

    // The second run: bubble, then the fox; with nobody left the dialogue goes.
    RunWhile([&] { return secondProbe->frames.empty(); });
    EXPECT_EQ(dialogue->bubble, nullptr);
    EXPECT_TRUE(dialogue->characters.Empty());
    EXPECT_FALSE(dialogue->IsAlive());
    EXPECT_FALSE(controller->HasMessage(dialogue.get()));
    // The first node must not push again while the second one runs and the dialogue goes.
    EXPECT_EQ(probe->frames.size(), 1u);
}

// The first node hides the only character, and the dialogue leaves with it while the second node
// is still waiting for it. The second must notice that and act on a new dialogue, not on the one
// that has left the space.
TEST_F(DialogueTest, ARunThatWaitedOnAReleasedDialogueActsOnANewOne) {
    auto dialogue = AddDialogue();
    RunWhile([&] { return dialogue->IsActing(); });
    Run(dialogue->Show(Side::Left, "Test.Dialogue.Fox"));
    std::shared_ptr<Probe> hideProbe, showProbe;
    auto hide = Node({HideOf(Side::Left)}, hideProbe);
    auto show = Node({ShowOf(Side::Right, "Test.Dialogue.Owl")}, showProbe);
    // The order matters: the hide has to get the dialogue first, so that the show is the run left
    // waiting.
    Trigger(*hide);
    Trigger(*show);
    RunWhile([&] { return showProbe->frames.empty(); });
    EXPECT_FALSE(dialogue->IsAlive());
    auto now = space->Context()->GetMember<Dialogue>();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, dialogue);
    ASSERT_NE(now->characters.Find(Side::Right), nullptr);
    EXPECT_EQ((*now->characters.Find(Side::Right))->characterID, "owl");
    EXPECT_TRUE(controller->HasMessage(now.get()));
}

TEST_F(DialogueTest, AnEmptyNodePushesAtOnceWithoutADialogue) {
    std::shared_ptr<Probe> probe;
    auto node = Node({}, probe);
    Trigger(*node);
    // The recorded frame equals the current one because no step was made: the push happened within
    // `Trigger`.
    EXPECT_EQ(probe->frames, (std::vector<std::int64_t>{frame}));
    EXPECT_EQ(space->Context()->GetMember<Dialogue>(), nullptr);
    EXPECT_EQ(attention, 0);
}

TEST_F(DialogueTest, ALocalizedLineReadsTheLevelsText) {
    // The key is put together from the world name "W" and the level key "5" of the fixture's
    // level, followed by the key of the line.
    Platform::TextTable::SetText("Levels/W/5/intro", "Welcome to the meadow!");
    auto dialogue = AddDialogue();
    auto say = SayOf(Side::Left, "");
    say->localized = true;
    say->localizationKey = "intro";
    EXPECT_EQ(say->Text(*dialogue), "Welcome to the meadow!");
    say->localizationKey = "missing";
    EXPECT_EQ(say->Text(*dialogue), "Levels/W/5/missing") << "a missing text shows its key";

    DialogueNode node;
    node.instructions = {SayOf(Side::Left, "plain"), say, ShowOf(Side::Right, "Test.Dialogue.Owl")};
    // Lists the keys of localized lines only: the plain line and the show instruction add nothing,
    // and the key is listed even though no text exists for it.
    EXPECT_EQ(node.GetLocalizationKeys(*level), (std::vector<std::string>{"Levels/W/5/missing"}));
}

// Pins down the stored form of the instructions. Sides are written as numbers, with Left as 0,
// Right as 1 and LeftBack as 2, so a change in the order of the enum would change the meaning of
// stored levels.
TEST(DialogueInstructions, StoreTheirKeysAndASayLineReadsOnlyTheEntryItsFlagSelects) {
    using namespace Kovrel::Dialogues;
    DialogueNode node;
    auto localized = SayOf(Side::Right, "");
    localized->localized = true;
    localized->localizationKey = "intro";
    node.instructions = {ShowOf(Side::LeftBack, "Fox"), SayOf(Side::Left, "Hello"), localized,
                         std::make_shared<TapToContinueInstruction>(), std::make_shared<ClearInstruction>()};
    auto text = Kovrel::Serialization::Serializator::ToTextData(node);
    // Each fragment spans neighbouring entries and so checks their order too. The localized line
    // goes from its flag straight to its key, which shows that no text is written between them.
    for (const char* expected :
         {"\"type\":\"Kovrel.Dialogues.CharacterShowInstruction\",\n\t\t\t\"side\":\"2\",\n\t\t\t\"characterName\":\"Fox\"",
          "\"side\":\"0\",\n\t\t\t\"localized\":\"0\",\n\t\t\t\"text\":\"Hello\"",
          "\"side\":\"1\",\n\t\t\t\"localized\":\"1\",\n\t\t\t\"localizationKey\":\"intro\"\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;

    // A line stored as localized takes its key and ignores a text beside it; an unknown
    // instruction is left out.
    std::string stored = R"( {
	"type":"Kovrel.Dialogues.DialogueNode",
	"instructions":{
		{
			"type":"Kovrel.Dialogues.SayInstruction",
			"side":"1",
			"localized":"1",
			"text":"ignored",
			"localizationKey":"intro"
		},
		{
			"type":"Kovrel.Dialogues.NoSuchInstruction"
		},
		{
			"type":"Kovrel.Dialogues.HideBubbleInstruction"
		}
	}
})";
    auto read = Kovrel::Serialization::Serializator::FromTextData<DialogueNode>(stored);
    ASSERT_NE(read, nullptr);
    // Three instructions are stored and two are read. The unknown one leaves no empty slot behind,
    // so the code that runs the list meets no null.
    ASSERT_EQ(read->instructions.size(), 2u);
    auto say = std::dynamic_pointer_cast<SayInstruction>(read->instructions[0]);
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->side, Side::Right);
    EXPECT_EQ(say->localizationKey, "intro");
    EXPECT_EQ(say->text, "");

    struct Case {
        std::shared_ptr<Instruction> instruction;
        std::string summary;
    };
    // The summary of a line keeps its first 12 characters, "A rather lon", and ends in an
    // ellipsis. A localized line shows its key in braces, since its text depends on the level.
    for (auto& [instruction, summary] : std::vector<Case>{
             {ShowOf(Side::Right, "Owl"), "Show Owl (Right)"},
             {HideOf(Side::RightBack), "Hide (RightBack)"},
             {SayOf(Side::Left, "A rather long line"), "Say Left: A rather lon\u2026"},
             {localized, "Say Right: {intro}"},
             {std::make_shared<HideBubbleInstruction>(), "Hide Bubble"},
             {std::make_shared<TapToContinueInstruction>(), "Tap To Continue"},
         })
        EXPECT_EQ(instruction->GetShortDetails(), summary);
}

// In a launched level the scene waits for the gameplay to wait for the player's move, and the
// node pushes the field it was given.
TEST(DialogueInALevel, TheSceneBeginsOnceTheGameplayWaitsForThePlayersMove) {
    // This test does not use the fixture, so it has to see to the templates itself.
    AddTemplates();
    FlowTests::FlowWorld world;
    FlowTests::ScriptOptions options;
    options.completion = false;
    // A goal never reached: the gameplay waits again after the move.
    options.goal = 0;
    auto script = world.MakeScript(options);
    ASSERT_TRUE(KMatchThree::Core::PuzzleSpace::TryToStart(script));
    auto waiting = [&] { return world.Rules() && world.Rules()->IsWaitingForPlayerTurn(); };
    ASSERT_TRUE(world.RunUntil(waiting, 3000, false));
    auto field = world.CurrentField();
    auto context = KMatchThree::Core::PuzzleSpace::Current()->Context();
    // The launched level has a space of its own but no stage, so the test supplies the one place
    // the scene needs. It has no clips, and the fox stands there without an entrance.
    auto place = Platform::SceneObject::Create("Left");
    place->SetTag(Dialogue::AnchorTag + "Left");

    auto node = script->CreateNode<DialogueNode>();
    node->instructions = {ShowOf(Side::Left, "Test.Dialogue.Fox")};
    node->SetContext(context);
    auto probe = script->CreateNode<Probe>();
    // The probe counts in the frames of the flow world here, not in those of the fixture.
    probe->frame = &world.frame;
    script->Connect(*node->GetPort(DialogueNode::OutputPort), *probe->GetPort(DialogueNode::TriggerPort));

    // The player moves; the scene is asked for while the turn plays out.
    auto rules = world.Rules();
    rules->hitPending = true;
    rules->OnNextTurn();
    // One frame takes the loop out of its wait; a push before that would find the gameplay still
    // waiting and prove nothing about the delay.
    world.Frame(false);
    ASSERT_FALSE(waiting());
    node->OnPortPushed(*node->GetPort(0), *node->GetPort(0), KMatchThree::Core::LevelScriptNode::With(field));
    auto dialogue = context->GetMember<Dialogue>();
    ASSERT_NE(dialogue, nullptr) << "made at once, so the field areas make room";
    ASSERT_TRUE(world.RunUntil(waiting, 600, false));
    // Checked at the moment the wait comes back, when the scene has not ended yet; the push
    // follows in the frames after it.
    EXPECT_TRUE(probe->frames.empty());
    ASSERT_TRUE(world.RunUntil([&] { return !probe->frames.empty(); }, 600, false));
    // The values that came in with the push are handed on, so nodes after a dialogue still know
    // which field they work on.
    EXPECT_EQ(KMatchThree::Core::LevelScriptNode::FieldOf(probe->pushes[0]), field);
    ASSERT_NE(dialogue->characters.Find(Side::Left), nullptr);
    EXPECT_EQ((*dialogue->characters.Find(Side::Left))->Owner()->Parent(), place);
    EXPECT_TRUE(dialogue->IsAlive()) << "the fox stays on screen";
    // Removed by hand, as its tag would let later tests find this place in their own scenes.
    place->Destroy();
    DialoguePuppet::Pool().Clear();
}

// Every dialogue of the shipped levels shows characters the catalogue has, on a place of the
// shipped level page, and says lines the English texts hold.
TEST(DialogueData, TheShippedScenesNameShippedCharactersPlacesAndTexts) {
    using namespace Kovrel::Dialogues;
    // Texts and catalogue data are shared by the process, and a test above sets a text of its own,
    // so both are reset before the shipped data is checked.
    Platform::CatalogText::ResetRoot();
    Platform::TextTable::Reset();
    auto& catalog = Platform::AssetCatalog::Main();
    // Places are looked up among existing scene objects, so the page has to be on the scene before
    // any `GetParent` call and until the last check.
    auto page = catalog.Instantiate("LevelPage");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(Dialogue::GetParent(Dialogue::BubblePlace), nullptr);
    ASSERT_NE(catalog.FindBody(SpeachBubble::DefaultTemplate), nullptr);
    EXPECT_TRUE(catalog.HasBody<SpeachBubble>(SpeachBubble::DefaultTemplate));
    KMatchThree::InitialPoint::LoadLevels();
    int scenes = 0;
    for (auto& world : KMatchThree::Core::LevelWorld::all())
        for (auto& script : world->levels) {
            // Run to its end here, so that the nodes of the script are there to be looked through.
            script->LoadCompletely().RunToEnd();
            for (auto& node : script->Nodes()) {
                auto dialogue = std::dynamic_pointer_cast<DialogueNode>(node);
                if (!dialogue)
                    continue;
                ++scenes;
                EXPECT_FALSE(dialogue->instructions.empty()) << script->ToString();
                // The script is passed in because a line's full key contains the names of its
                // world and level.
                for (auto& key : dialogue->GetLocalizationKeys(*script))
                    EXPECT_TRUE(Platform::TextTable::Has(key)) << key;
                for (auto& instruction : dialogue->instructions)
                    if (auto show = std::dynamic_pointer_cast<CharacterShowInstruction>(instruction)) {
                        EXPECT_TRUE(catalog.HasBody<Character>(show->characterName)) << show->characterName;
                        EXPECT_NE(Dialogue::GetParent(show->side), nullptr) << Dialogue::SideName(show->side);
                    }
            }
        }
    // Without this, a load that finds no dialogue at all would pass, since every check above sits
    // inside the loops.
    EXPECT_GT(scenes, 0);
    EXPECT_NE(Platform::TaggedBehaviour::FindFirst<Platform::ActionButton>(Dialogue::TapToContinueID), nullptr);
    page->Destroy();
}

} // namespace
