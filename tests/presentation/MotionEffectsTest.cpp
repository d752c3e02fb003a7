/*
 * Plays node, fly, transition, lined explosion and highlight effects on small bodies kept in the
 * shared asset catalog, and checks where they travel, how long they take and in what order they
 * report back. A test opens a MotionBoard, which registers the bodies on first use and runs one
 * frame, and then gives Effect::Emit a body's name and a list of callbacks. It steps the board in
 * frames of 1/16 s and reads positions, drawn slots or the recorded order from the effect it still
 * holds. The callbacks capture locals by reference, so an effect has to end or be killed while
 * those are in scope.
 */
#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "board/EffectTargetProvider.h"
#include "board/ItemColorPalette.h"
#include "board/MatchingPool.h"
#include "board/NodeEffectInterpolator.h"
#include "board/Slot.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundPlayer.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "platform/TintRepaint.h"
#include "presentation/FlyEffectLogicProvider.h"
#include "presentation/LinedExplosionLogicProvider.h"
#include "presentation/NodeEffect.h"
#include "presentation/SlotHighlighterLogicProvider.h"
#include "presentation/SlotRenderer.h"
#include "presentation/TransitionEffectLogicProvider.h"
#include "tests/level/TurnFixtures.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The motion, flight, wave and highlight effects, on bodies made here.
namespace {

using namespace Kovrel::Effects;
using KMatchThree::Core::EffectVectorProvider;
using KMatchThree::Core::FlyCallback;
using KMatchThree::Core::ItemColorInfo;
using KMatchThree::Core::NodeEffectCurveInterpolator;
using KMatchThree::Core::NodeEffectItemProvider;
using KMatchThree::Core::SlotRenderer;
using KMatchThree::Core::TransitionCallback;
using Platform::Vector2;
using TurnTests::Dt;
using TurnTests::TurnBoard;

// Keys of the bodies in the catalog: Add stores a body under its root's name, and the tests pass
// the same string to Effect::Emit. The prefix keeps them apart from the entries of other tests.
const char* const Node = "MotionTests.Node";
const char* const Fly = "MotionTests.Fly";
const char* const Glide = "MotionTests.Glide";
const char* const Point = "MotionTests.Point";
const char* const Waves = "MotionTests.Waves";
const char* const Flash = "MotionTests.Flash";

// Puts an EffectBody on the root ahead of the given parts, so a caller lists just what sets its
// effect apart.
std::shared_ptr<Platform::SceneObject> Root(const std::string& name, std::vector<std::shared_ptr<Platform::Component>> parts) {
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(name);
    root->AddComponent(std::make_shared<EffectBody>());
    for (auto& part : parts)
        root->AddComponent(part);
    return root;
}

// Takes the catalog key from the root, so the root must have its name before it gets here.
void Add(const std::shared_ptr<Platform::SceneObject>& root) {
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = root->Name();
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "motion tests");
}

// A "Hit" clip of two frames and a "Hit" sound.
std::vector<std::shared_ptr<Platform::Component>> HitParts() {
    // New components on every call, so Fly and Glide each get a library and players of their own.
    // The clip lasts 2/16 = 0.125 s, which lets a test tell a completion during the clip from one
    // before or after it.
    auto clips = std::make_shared<Platform::ClipLibrary>();
    clips->clips.push_back(PindlewoodTests::MoveClip("Hit", 2 * Dt));
    auto sounds = std::make_shared<Platform::SoundLibrary>();
    sounds->sounds.push_back(PindlewoodTests::NamedSound("Hit"));
    return {clips, std::make_shared<Platform::ClipPlayer>(), sounds, std::make_shared<Platform::SoundPlayer>()};
}

// Fills the catalog a single time per process, however many boards the tests make; the static flag
// outlives them all.
void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    Add(Root(Node, {std::make_shared<NodeEffectTag>()}));
    auto fly = HitParts();
    fly.push_back(std::make_shared<FlyEffectInfo>());
    Add(Root(Fly, fly));
    auto glide = HitParts();
    auto info = std::make_shared<TransitionEffectInfo>();
    // The two values of each pair are equal, so a pick between them cannot vary the glide and the
    // test can expect exact positions.
    info->speed = {2, 2};
    info->offsetDistace = {1, 1};
    info->offsetAngle = {90, 90};
    glide.push_back(info);
    Add(Root(Glide, glide));
    // Has neither clip nor sound, so a glide on this body has no hit to wait for before it
    // completes.
    auto point = std::make_shared<TransitionEffectInfo>();
    point->speed = {2, 2};
    Add(Root(Point, {point}));

    // The strip's two renderers sit on a child, not on the root. The body brings one such child,
    // and the two-line test still expects two waves from it.
    auto waves = Root(Waves, {std::make_shared<LinedExplosionEffect>()});
    auto wave = std::make_shared<Platform::SceneObject>();
    wave->SetName("Wave");
    wave->AddComponent(std::make_shared<SlotRenderer>());
    wave->AddComponent(std::make_shared<Platform::MeshRenderer>());
    wave->SetParent(waves);
    Add(waves);
    // The highlight draws on the root itself, so its renderers stand beside the tag.
    Add(Root(Flash, {std::make_shared<SlotHighlighterEffectTag>(), std::make_shared<SlotRenderer>(),
                     std::make_shared<Platform::MeshRenderer>(), std::make_shared<Platform::TintRepaint>()}));
}

// A level board with a palette, so that effects can turn a colour number into a tint: 0 is red, 1
// green, 2 blue. A chip written as "b" has colour 1.
struct MotionBoard : TurnBoard {
    explicit MotionBoard(const std::vector<std::string>& rows = {}) : TurnBoard(rows) {
        PrepareOnce();
        auto palette = std::make_shared<KMatchThree::Core::ItemColorPalette>();
        palette->colors = {Platform::Color(1, 0, 0, 1), Platform::Color(0, 1, 0, 1), Platform::Color(0, 0, 1, 1)};
        field->AddContent(palette);
        // A first frame, so that engine and space time have a frame time.
        Frame();
    }
    // Frames until the effect is gone; the frames it took.
    int RunOut(const std::shared_ptr<Effect>& effect, int limit = 200) {
        // The limit keeps an endless effect from hanging the test; 200 frames are 12.5 s. Reaching
        // it raises no failure here, so callers check the effect or its callbacks afterwards. A
        // null or finished effect gives 0.
        int frames = 0;
        while (effect && effect->IsAlive() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

// One step at the default pace covers 5/16 = 0.3125 units. Three steps make 0.9375, short of 1.0;
// the fourth would pass the target, and the effect must then stand exactly on it.
TEST(NodeEffect, ArrivesAtItsInterpolatorsPaceThenReachesAndCompletes) {
    struct Case {
        const char* name;
        float distance;
        std::shared_ptr<KMatchThree::Core::NodeEffectInterpolator> interpolator;
        int frames;
    };
    // The default: 5 units per second, 1.0 unit in 0.2 s (the fourth step of 1/16 s). A curve of
    // 0.25 s takes four steps whatever the distance.
    const std::vector<Case> cases{{"default", 1.0f, nullptr, 4},
                                  {"curve near", 0.5f, std::make_shared<NodeEffectCurveInterpolator>(0.25f, 1.0f, 90), 4},
                                  {"curve far", 6.0f, std::make_shared<NodeEffectCurveInterpolator>(0.25f, 0.0f, 0), 4}};
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        MotionBoard board;
        std::vector<std::string> order;
        auto target = std::make_shared<EffectVectorProvider>(Vector2(test.distance, 0));
        target->onReachTarget = [&] { order.push_back("reach"); };
        EffectCallbacks callbacks{target, std::make_shared<CompleteCallback>([&] { order.push_back("complete"); })};
        // A null interpolator is left out of the list, which selects the default pace.
        if (test.interpolator)
            callbacks.push_back(test.interpolator);
        auto effect = Effect::Emit(*board.field, Node, {0, 0}, callbacks);
        ASSERT_NE(effect, nullptr);
        // Starts at 1 because Emit already makes the first step, so a count of 4 means three
        // frames in the loop.
        int steps = 1;
        while (effect->IsAlive() && steps < 50) {
            board.Frame();
            ++steps;
        }
        EXPECT_EQ(steps, test.frames);
        EXPECT_EQ(effect->Position(), Vector2(test.distance, 0));
        EXPECT_EQ(order, (std::vector<std::string>{"reach", "complete"}));
    }
}

// The target dies in mid-flight. With a getter the flight goes on to the second item and reaches
// it; without one the effect completes on the spot and the target's reach callback stays silent.
TEST(NodeEffect, FollowsAReplacementTargetAndStopsWhereItIsWithoutOne) {
    for (bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "gone");
        MotionBoard board({"aaaa"});
        auto first = board.At(1, 0);
        auto second = board.At(3, 0);
        bool reached = false;
        bool completed = false;
        auto target = std::make_shared<NodeEffectItemProvider>(
            first, replaced ? NodeEffectItemProvider::Getter([&] { return second; }) : nullptr);
        target->onReachTarget = [&] { reached = true; };
        auto effect = Effect::Emit(*board.field, Node, board.At(0, 0)->Position(),
                                   {target, std::make_shared<CompleteCallback>([&] { completed = true; })});
        // Lets the flight get under way first, so the target is lost on the way and not before the
        // start.
        board.Frame();
        first->Kill();
        board.RunOut(effect);
        EXPECT_TRUE(completed);
        EXPECT_EQ(reached, replaced);
        // The ended effect is still held, so its last position can be read: on the second item, or
        // left of the first, where the loss of the target stopped it.
        if (replaced)
            EXPECT_EQ(effect->Position(), second->Position());
        else
            EXPECT_LT(effect->Position().x, first->Position().x);
    }
}

TEST(FlyEffect, LandsExactlyOnItsTargetAndCompletesBeforeItsHitClip) {
    MotionBoard board;
    const Vector2 goal(3, -2);
    std::vector<std::string> order;
    // Declared ahead of the callback, which looks up the body's clip player through it. It is null
    // until Emit returns, so the flight must not complete inside Emit.
    std::shared_ptr<Effect> effect;
    auto fly = std::make_shared<FlyCallback>();
    fly->accuracy = 0.7f;
    fly->pullTarget = [&] { return goal; };
    fly->onComplete = [&] {
        auto player = effect->BodyObject()->GetComponent<Platform::ClipPlayer>();
        order.push_back(player->IsPlaying("Hit") ? "complete after hit" : "complete");
    };
    // The list of played sounds is shared by the whole program; clearing it makes the one entry
    // counted below this flight's own.
    Platform::SoundPlayer::ClearPlayed();
    effect = Effect::Emit(*board.field, Fly, {0, 0}, {fly});
    ASSERT_NE(effect, nullptr);
    Vector2 landed;
    // Notes the position at the moment the effect ends. It is compared with the goal without a
    // tolerance, so coming close is not enough.
    effect->onEnd += [&] { landed = effect->Position(); };
    board.RunOut(effect, 600);
    EXPECT_FALSE(effect->IsAlive());
    EXPECT_EQ(landed, goal);
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
    ASSERT_EQ(Platform::SoundPlayer::Played().size(), 1u);
    EXPECT_EQ(Platform::SoundPlayer::Played()[0].name, "Hit");
}

TEST(FlyEffect, AsksForItsTargetOnTheSpaceClock) {
    // Space time frozen: the set-up's ask and the gate's first, at once; nothing more however
    // many frames pass. Running: again every 0.2 s of space time (whole frames: every fourth).
    for (float scale : {0.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        MotionBoard board;
        board.space->Clock().SetScale(scale);
        int asks = 0;
        auto fly = std::make_shared<FlyCallback>();
        // Three frames make 0.1875 s, short of the 0.2 s interval, and the fourth makes 0.25 s.
        // Sixteen frames therefore add four asks to the first two, which gives 6. The target lies
        // 400 units away so that the flight is still going after that second.
        fly->pullTarget = [&] {
            ++asks;
            return Vector2(400, 0);
        };
        auto effect = Effect::Emit(*board.field, Fly, {0, 0}, {fly});
        board.Frames(16);
        EXPECT_EQ(asks, scale == 0 ? 2 : 6);
        // The flight is far from over and its callback refers to asks, which goes out of scope
        // before the board does.
        effect->Kill();
    }
}

TEST(TransitionEffect, GlidesAlongItsBentPathAndCompletesAfterItsHitClip) {
    MotionBoard board;
    std::vector<std::string> order;
    std::shared_ptr<Effect> effect;
    auto glide = std::make_shared<TransitionCallback>();
    glide->destinationPoint = {1, 0};
    glide->onComplete = [&] {
        auto player = effect->BodyObject()->GetComponent<Platform::ClipPlayer>();
        order.push_back(player->IsPlaying() ? "complete during hit" : "complete");
    };
    // Path speed 2 over a length of 1 + 1: half way after 0.5 s, eight frames.
    effect = Effect::Emit(*board.field, Glide, {0, 0}, {glide});
    // Eight frames cover 8/16 * 2 = 1 of the path's 2 units: x is half way to 1 and the bend has
    // lifted y to 0.25. Emit itself adds no travel here, unlike with the node effect.
    board.Frames(8);
    EXPECT_NEAR(effect->Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(effect->Position().y, 0.25f, 1e-5f);
    board.Frames(8);
    EXPECT_EQ(effect->Position(), Vector2(1, 0));
    // The glide has arrived, but the two-frame clip has yet to run out. The fly effect does it the
    // other way round and completes before its clip.
    EXPECT_TRUE(order.empty());
    board.RunOut(effect);
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
}

TEST(TransitionEffect, APathOfNoLengthArrivesAtItsFirstStepEvenOnAStillFrame) {
    MotionBoard board;
    // With the clock at 0 no step brings any time, so the arrival can come only from the path
    // having no length.
    board.space->Clock().SetScale(0);
    bool completed = false;
    auto glide = std::make_shared<TransitionCallback>();
    glide->destinationPoint = {2, 1};
    glide->onComplete = [&] { completed = true; };
    auto effect = Effect::Emit(*board.field, Point, {2, 1}, {glide});
    ASSERT_NE(effect, nullptr);
    // Emit hands back a live effect even though it already stands on its destination; the arrival
    // belongs to the first frame.
    EXPECT_TRUE(effect->IsAlive());
    board.Frame();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(effect->IsAlive());
    EXPECT_EQ(effect->Position(), Vector2(2, 1));
}

TEST(LinedExplosion, DrawsOneClampedStripPerLineTurnedToItsSide) {
    MotionBoard board;
    auto lines = std::make_shared<LinedExplosionCallback::Lines>();
    auto right = std::make_shared<LineInfo>(Platform::SideFlags::Right, 0);
    // The line of size 3 gets 3 + 1 = 4 slots. By that count a size of 20 would need 21, but the
    // strip stops at 13.
    right->size = 20;
    auto slanted = std::make_shared<LineInfo>(Platform::SideFlags::TopRight, 1);
    slanted->size = 3;
    *lines = {right, slanted};
    auto effect = Effect::Emit(*board.field, Waves, {0, 0}, {std::make_shared<LinedExplosionCallback>(lines)});
    ASSERT_NE(effect, nullptr);
    auto pool = effect->BodyObject()->GetComponent<LinedExplosionEffect>();
    ASSERT_EQ(pool->Waves().size(), 2u);
    // Kept in locals so that the waves can still be examined after the effect has ended.
    auto first = pool->Waves()[0];
    auto second = pool->Waves()[1];
    EXPECT_EQ(first->GetComponent<SlotRenderer>()->GetSlots().size(), 13u);
    EXPECT_EQ(second->GetComponent<SlotRenderer>()->GetSlots().size(), 4u);
    // A diagonal strip is turned by 45 degrees and stretched by the square root of 2, since a
    // diagonal step is that much longer than a straight one.
    EXPECT_NEAR(second->Rotation().ZAngle(), 45.0f, 1e-3f);
    EXPECT_NEAR(second->LocalScale().x, 1.41421f, 1e-4f);
    // Offset 1 of a line running top right lies one step top left.
    EXPECT_NEAR(second->LocalPosition().x, -0.7f, 1e-6f);
    EXPECT_NEAR(second->LocalPosition().y, 0.7f, 1e-6f);
    board.RunOut(effect);
    EXPECT_FALSE(effect->IsAlive());
    // A finished wave is switched off and emptied, so nothing of the old strip is left on it.
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(first->GetComponent<SlotRenderer>()->GetSlots().empty());
}

// The callback is made without any lines. Emit still returns an effect, but one that ended inside
// the call, so a result that is not null may already be dead.
TEST(LinedExplosion, AnEmptyLineListEndsAtOnce) {
    MotionBoard board;
    auto effect = Effect::Emit(*board.field, Waves, {0, 0}, {std::make_shared<LinedExplosionCallback>()});
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsAlive());
}

// None and Universal name no single colour, so both fall back to the centre's chip.
TEST(SlotHighlight, DrawsTheGroupAroundItsCentreInTheGroupsOrTheCentresColour) {
    struct Case {
        ItemColorInfo color;
        Platform::Color tint;
    };
    // The centre's chip is colour 1 (green); a known group colour wins.
    const std::vector<Case> cases{{ItemColorInfo::ByID(2), Platform::Color(0, 0, 1, 1)},
                                  {ItemColorInfo::None, Platform::Color(0, 1, 0, 1)},
                                  {ItemColorInfo::Universal, Platform::Color(0, 1, 0, 1)}};
    for (auto& test : cases) {
        MotionBoard board({"aba"});
        auto effect = Effect::Emit(*board.field, Flash, board.At(1, 0)->Position(),
                                   {std::make_shared<SlotHighlightCallback>(
                                       std::vector{board.At(0, 0), board.At(1, 0), board.At(2, 0)}, board.At(1, 0),
                                       test.color)});
        ASSERT_NE(effect, nullptr);
        auto renderer = effect->BodyObject()->GetComponent<SlotRenderer>();
        // Slots are counted from the centre, not from the board's corner: column 0 with the centre
        // in column 1 becomes -1.
        EXPECT_EQ(renderer->GetSlots(), (std::vector<Platform::GridPoint>{{-1, 0}, {0, 0}, {1, 0}}));
        EXPECT_EQ(renderer->Owner()->GetComponent<Platform::MeshRenderer>()->GetColor(), test.tint);
        effect->Kill();
    }
}

TEST(SlotHighlight, HoldsOnePoolTicketForAtLeastItsFlashAndGivesItBackOnce) {
    struct Case {
        const char* name;
        std::function<void(MotionBoard&, Effect&)> end;
    };
    // The case without a function lets the flash run its course. Stopping the scheduler halts the
    // space's routines with no call to Kill, and the ticket must come back all the same.
    const std::vector<Case> cases{
        {"ends", nullptr},
        {"killed", [](MotionBoard&, Effect& effect) { effect.Kill(); }},
        {"stopped with its space", [](MotionBoard& board, Effect&) { board.space->Scheduler().StopAll(); }},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        MotionBoard board({"aa"});
        auto pool = KMatchThree::Core::MatchingPool::Get(*board.field->GetContext());
        pool->Open();
        const double start = board.space->Clock().Time();
        auto effect = Effect::Emit(*board.field, Flash, {0, 0},
                                   {std::make_shared<SlotHighlightCallback>(std::vector{board.At(0, 0)}, board.At(0, 0),
                                                                            ItemColorInfo::None)});
        EXPECT_EQ(pool->OpenTickets(), 1u);
        if (!test.end) {
            // Measures on the space clock how long the ticket is held. Six frames make 0.375 s, so
            // at least seven are needed to pass 0.4 s. The bound of 2 s ends the loop if the
            // ticket stays out.
            double returned = start;
            while (pool->OpenTickets() == 1 && returned - start < 2) {
                board.Frame();
                returned = board.space->Clock().Time();
            }
            EXPECT_GE(returned - start, 0.4);
            board.RunOut(effect);
        } else
            test.end(board, *effect);
        EXPECT_EQ(pool->OpenTickets(), 0u);
        EXPECT_TRUE(pool->IsDirty());
        // Gives a second return of the same ticket the chance to show up in the count.
        board.Frames(3);
        EXPECT_EQ(pool->OpenTickets(), 0u);
        pool->Dispose();
    }
}

} // namespace
