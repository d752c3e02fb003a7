/*
 * Tests shard bursts in two settings: as bare components stepped by hand, and as effects emitted
 * into a level's space. LooseBurst builds a root with three child templates and drives the
 * scheduler that Play receives. ShardBoard registers two bodies, one plain and one with
 * rigidbodies, and simulates physics before each board frame. Impulses and contact handlers reach
 * a burst through ShardCallback. Pieces stay in LiveParticles until their age passes their
 * lifetime or a handler deactivates them, and the burst ends once none is left.
 */
#include "board/Effect.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/EngineTime.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/CollisionRelay2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/PhysicParticles.h"
#include "presentation/ShardParticelsEffectLogicProvider.h"
#include "presentation/ShardParticles.h"
#include "tests/level/TurnFixtures.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kovrel::Effects;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;
using TurnTests::Dt;

// A burst body outside any effect, stepped by the test: engine time, then the scheduler.
template <class Shards> struct LooseBurst {
    explicit LooseBurst(std::vector<std::shared_ptr<ParticleInfo>> infos = {std::make_shared<ParticleInfo>("Piece", 1)}) {
        // Engine time is shared by the whole program, so each burst starts it afresh and does not
        // inherit the state an earlier test left.
        Platform::EngineTime::Current().Reset();
        root = SceneObject::Create("Burst");
        for (auto* name : {"Piece", "Other", "None"}) {
            auto piece = SceneObject::Create(name, root);
            // Only the physics kind moves its pieces by rigidbody. A gravity scale of 0 keeps the
            // world's gravity off them.
            if constexpr (std::is_same_v<Shards, PhysicParticles>) {
                piece->template AddComponent<Platform::Rigidbody2D>()->gravityScale = 0;
                piece->template AddComponent<Platform::CircleCollider2D>()->radius = 0.1f;
            }
        }
        shards = std::make_shared<Shards>();
        shards->particleInfos = std::move(infos);
        root->AddComponent(shards);
    }
    // The routines stop before the root goes, so none of them can run on destroyed pieces.
    ~LooseBurst() {
        scheduler.StopAll();
        root->Destroy();
    }
    // Time must advance first, because the routines the scheduler resumes work with the length of
    // the new frame.
    void Frame() {
        Platform::EngineTime::Current().Advance(Dt);
        scheduler.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    std::shared_ptr<SceneObject> root;
    std::shared_ptr<Shards> shards;
    Platform::RoutineScheduler scheduler;
};

std::shared_ptr<ParticleInfo> Info(const char* path, int count) { return std::make_shared<ParticleInfo>(path, count); }

TEST(ShardParticles, EachPieceDrawsInOrderAndMovesUnderGravityForTheFrameTime) {
    LooseBurst<ShardParticles> burst({Info("Piece", 2)});
    auto& shards = *burst.shards;
    shards.lifetime = {0.5f, 1.5f};
    shards.initialScale = {0.5f, 1};
    shards.initialRotation = {0, 90};
    shards.rotation = {-90, 90};
    shards.randomRotationAsix = true;
    shards.gravity = {0, -2};
    ShardCallback callback({0.5f, 0});
    shards.Callback(callback);
    // Puts the shared generator into a known state and builds a twin with the same seed and
    // position. The twin then predicts each value, as long as the test draws in the same order as
    // Play: lifetime, rotation, axis, speed, spin, scale.
    auto& main = *Kovrel::KRandom::main();
    main.SetLast(4242);
    Kovrel::KRandom draws(main.SeedValue(), 4242);
    shards.Play(burst.scheduler);

    ASSERT_EQ(shards.LiveParticles().size(), 2u);
    for (auto& particle : shards.LiveParticles()) {
        SCOPED_TRACE(testing::Message() << "piece " << (&particle - shards.LiveParticles().data()));
        EXPECT_FLOAT_EQ(particle.lifetime, draws.Range(0.5f, 1.5f));
        EXPECT_FLOAT_EQ(particle.rotation, draws.Range(0.0f, 90.0f));
        // Drawn into named variables one after the other. As arguments of one call they could be
        // evaluated in any order, and the angles would be mixed up.
        float x = draws.Range(0.0f, 360.0f), y = draws.Range(0.0f, 360.0f), z = draws.Range(0.0f, 360.0f);
        Vector3 axis = Platform::Quaternion::Euler(x, y, z).Rotate({0, 0, 1});
        EXPECT_FLOAT_EQ(particle.asix.x, axis.x);
        EXPECT_FLOAT_EQ(particle.asix.z, axis.z);
        // The speeds come from the default range of -1 to 1. The callback's impulse of 0.5 is
        // added to x after the draw and takes no random number itself.
        float speedX = draws.Range(-1.0f, 1.0f), speedY = draws.Range(-1.0f, 1.0f);
        EXPECT_EQ(particle.speed, Vector2(speedX + 0.5f, speedY));
        EXPECT_FLOAT_EQ(particle.rotationSpeed, draws.Range(-90.0f, 90.0f));
        EXPECT_FLOAT_EQ(particle.scale, draws.Range(0.5f, 1.0f));
        // The first update has no frame time: the piece shows at the origin, at scale 0.
        EXPECT_EQ(particle.transform->LocalPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(particle.transform->LocalScale(), Vector3(0, 0, 0));
    }
    // Equal positions of both generators show that Play drew nothing beyond the values checked
    // above.
    EXPECT_EQ(main.Last(), draws.Last());

    // Four frames: speed first, then position (semi-implicit), spin about the drawn axis.
    auto start = shards.LiveParticles();
    // The vector taken just before holds the particles' values from before these frames, while
    // transform still leads to the live piece. The old values can thus be stepped by hand and
    // compared with what the burst did.
    burst.Frames(4);
    for (std::size_t i = 0; i < start.size(); ++i) {
        auto expected = start[i];
        for (int frame = 0; frame < 4; ++frame) {
            // The order shows in the result. Gravity changes the speed by -0.125 a frame, so over
            // four frames it lowers the piece by 0.125 * (1 + 2 + 3 + 4) / 16 = 0.078125. Moving
            // before speeding up would give 0.046875.
            expected.speed += shards.gravity * Dt;
            expected.position += expected.speed * Dt;
        }
        auto& piece = *expected.transform;
        EXPECT_NEAR(piece.LocalPosition().x, expected.position.x, 1e-6f);
        EXPECT_NEAR(piece.LocalPosition().y, expected.position.y, 1e-6f);
        // The piece grows in step with its age: at 0.25 s a piece with a lifetime of 1 and a drawn
        // scale of 0.8 shows at 0.2. The shortest lifetime is 0.5 s, so both pieces are still
        // alive here.
        float scale = expected.scale * (4 * Dt) / expected.lifetime;
        EXPECT_NEAR(piece.LocalScale().x, scale, 1e-6f);
        // A turn about an axis leaves that axis where it is, so any tilt of the result would mean
        // a different axis was used.
        Vector3 turned = piece.LocalRotation().Rotate(expected.asix);
        EXPECT_NEAR(turned.z, expected.asix.z, 1e-5f) << "the axis is the spin's own";
        // A quaternion and its negative stand for the same rotation, hence the absolute values.
        auto back = Platform::Quaternion::AngleAxis(expected.rotation + 4 * Dt * expected.rotationSpeed, expected.asix);
        EXPECT_NEAR(std::abs(back.w), std::abs(piece.LocalRotation().w), 1e-5f);
    }
}

TEST(ShardParticles, EulerAnglesTurnAboutZThenXThenY) {
    struct Case {
        Vector3 angles;
        Vector3 axis;
    };
    // The last two cases depend on the order. With (90, 90, 0) the x turn takes +z to -y, which
    // the y turn leaves alone; y first would end on +x. With (90, 0, 90) the z turn leaves +z
    // alone and x takes it to -y; x first would also end on +x.
    for (auto& c : std::vector<Case>{{{90, 0, 0}, {0, -1, 0}}, {{0, 90, 0}, {1, 0, 0}}, {{0, 0, 90}, {0, 0, 1}},
                                     {{90, 90, 0}, {0, -1, 0}}, {{90, 0, 90}, {0, -1, 0}}}) {
        Vector3 axis = Platform::Quaternion::Euler(c.angles.x, c.angles.y, c.angles.z).Rotate({0, 0, 1});
        EXPECT_NEAR(axis.x, c.axis.x, 1e-6f) << c.angles.x << " " << c.angles.y << " " << c.angles.z;
        EXPECT_NEAR(axis.y, c.axis.y, 1e-6f) << c.angles.x << " " << c.angles.y << " " << c.angles.z;
        EXPECT_NEAR(axis.z, c.axis.z, 1e-6f) << c.angles.x << " " << c.angles.y << " " << c.angles.z;
    }
    // (1, 0, 0) turned by z = 90 and then x = 90 ends on +z.
    Vector3 x = Platform::Quaternion::Euler(90, 0, 90).Rotate({1, 0, 0});
    EXPECT_NEAR(x.z, 1, 1e-6f);
}

TEST(ShardParticles, ADefaultPieceGrowsFromNothingAndARestingOneFallsAtOneUnitPerSecond) {
    LooseBurst<ShardParticles> burst;
    auto& shards = *burst.shards;
    // Without a starting speed, gravity alone accounts for the speed checked at the end.
    shards.initialSpeedX = shards.initialSpeedY = {0, 0};
    shards.Play(burst.scheduler);
    auto piece = burst.root->Find("Piece");
    EXPECT_TRUE(piece->ActiveSelf());
    EXPECT_EQ(piece->LocalScale(), Vector3(0, 0, 0));
    // Eight frames are half of the default lifetime of one second, so the piece is at half size.
    burst.Frames(8);
    EXPECT_FLOAT_EQ(piece->LocalScale().x, 0.5f);
    burst.Frames(8);
    // Alive at an age equal to its lifetime, at full size, one second of gravity later.
    ASSERT_EQ(shards.LiveParticles().size(), 1u);
    // 1/16 has an exact binary form, so sixteen frames add up to exactly 1 and the speed can be
    // compared without a tolerance.
    EXPECT_EQ(shards.LiveParticles()[0].speed, Vector2(0, -1));
    EXPECT_FLOAT_EQ(piece->LocalScale().x, 1);
    EXPECT_TRUE(piece->ActiveSelf());
    // One frame past the lifetime the piece is switched off, the burst stops playing and its
    // routine leaves the scheduler.
    burst.Frame();
    EXPECT_FALSE(shards.IsPlaying());
    EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_EQ(burst.scheduler.Count(), 0u);
}

TEST(ShardParticles, ACountGivesTheTemplateAndItsCopiesBesideIt) {
    // A count of 3 means the template and two copies. A count of 0 and a path without a child add
    // no piece, so the list holds four, while the root holds its three templates and two copies.
    LooseBurst<ShardParticles> burst({Info("Piece", 3), Info("Other", 1), Info("None", 0), Info("Missing", 2)});
    auto& pieces = burst.shards->Pieces();
    std::vector<std::string> names;
    for (auto& piece : pieces) {
        names.push_back(piece->Name());
        EXPECT_EQ(piece->Parent(), burst.root);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Piece", "Piece", "Piece", "Other"}));
    EXPECT_EQ(pieces[0], burst.root->Find("Piece"));
    EXPECT_EQ(burst.root->ChildCount(), 5u);
    // A destroyed piece has the copies made again; the templates stay.
    auto copy = pieces[1];
    // Index 1 is one of the copies; index 0 is the template itself.
    copy->Destroy();
    EXPECT_EQ(burst.shards->Pieces().size(), 4u);
    EXPECT_EQ(burst.root->ChildCount(), 5u);
    burst.shards->DestroyParticles();
    // Both copies are gone and the three templates remain, including those no piece was made from.
    EXPECT_EQ(burst.root->ChildCount(), 3u);
}

// A lifetime of 0 would read the curve at 0 / 0.
template <class Shards> void ExpectALifelessPieceToEndAtOnce() {
    LooseBurst<Shards> burst;
    burst.shards->lifetime = {0, 0};
    // Play runs the first update itself, so the piece is already at full size and switched off
    // before any frame passes. The burst notices that it is over in the frame after.
    burst.shards->Play(burst.scheduler);
    auto piece = burst.root->Find("Piece");
    EXPECT_FALSE(std::isnan(piece->LocalScale().x));
    EXPECT_FLOAT_EQ(piece->LocalScale().x, 1);
    EXPECT_FALSE(piece->ActiveSelf());
    burst.Frame();
    EXPECT_FALSE(burst.shards->IsPlaying());
}

TEST(ShardParticles, APieceWithoutLifetimeEndsAfterItsFirstUpdateWithoutNaN) {
    ExpectALifelessPieceToEndAtOnce<ShardParticles>();
    ExpectALifelessPieceToEndAtOnce<PhysicParticles>();
}

// Effect bodies of the shard provider, emitted into a level's space.
const char* const Shards = "ShardTests.Shards";
const char* const Physic = "ShardTests.Physic";

// Registers a body with one child template that is played as two pieces. Both pieces start at the
// same place.
void AddShardBody(const char* name, std::shared_ptr<ShardPieces> shards, bool physic) {
    auto root = std::make_shared<SceneObject>();
    root->SetName(name);
    root->AddComponent(std::make_shared<EffectBody>());
    shards->particleInfos = {Info("Piece", 2)};
    // Leaves the callbacks' impulse as the only source of starting speed, so the tests can compare
    // speeds exactly.
    shards->initialSpeedX = shards->initialSpeedY = {0, 0};
    root->AddComponent(shards);
    auto piece = std::make_shared<SceneObject>();
    piece->SetName("Piece");
    if (physic) {
        auto body = std::make_shared<Platform::Rigidbody2D>();
        body->gravityScale = 0;
        piece->AddComponent(body);
        auto collider = std::make_shared<Platform::CircleCollider2D>();
        // Two circles on the same spot overlap from the start, which lets the tests see when the
        // pieces begin to collide with each other.
        collider->radius = 0.1f;
        piece->AddComponent(collider);
        piece->AddComponent(std::make_shared<Platform::CollisionRelay2D>());
    }
    piece->SetParent(root);
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "shard tests");
}

// Each ShardBoard calls this, but the catalog must receive the two bodies only once.
void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    AddShardBody(Shards, std::make_shared<ShardParticles>(), false);
    AddShardBody(Physic, std::make_shared<PhysicParticles>(), true);
}

struct ShardBoard : TurnTests::TurnBoard {
    ShardBoard() { PrepareOnce(); }
    // The physics world is not part of the board, so a wall left standing would be hit by the
    // pieces of the next test.
    ~ShardBoard() {
        for (auto& wall : walls)
            wall->Destroy();
    }
    // Physics first, as the game's frame runs it.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Contacts of a step are raised before the pieces age in that step, so a handler
            // called in the first step sees a particle time of 0.
            Platform::Physics2D::Simulate(Dt);
            Frame();
        }
    }
    void Wall(Vector2 at) {
        // A collider without a rigidbody stays put. Placed at the origin, it overlaps pieces
        // emitted there.
        auto wall = SceneObject::Create("Wall");
        wall->SetPosition(Vector3(at.x, at.y, 0));
        wall->AddComponent<Platform::BoxCollider2D>()->size = {1, 0.1f};
        walls.push_back(wall);
    }
    std::vector<std::shared_ptr<SceneObject>> walls;
};

TEST(ShardParticelsEffectLogicProvider, TheBurstTakesTheLastImpulseRunsOnTheSpaceClockAndEndsTheEffect) {
    ShardBoard board;
    board.space->Clock().SetScale(2);
    // The second impulse replaces the first; a sum would be (1, 1).
    EffectCallbacks callbacks = {std::make_shared<ShardCallback>(Vector2(1, 0)),
                                 std::make_shared<ShardCallback>(Vector2(0, 1))};
    auto effect = Effect::Emit(*board.space, Shards, {0, 0}, callbacks);
    ASSERT_NE(effect, nullptr);
    auto shards = effect->BodyObject()->GetComponent<ShardParticles>();
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->Impulse(), Vector2(0, 1));
    ASSERT_EQ(shards->LiveParticles().size(), 2u);
    EXPECT_EQ(shards->LiveParticles()[0].speed, Vector2(0, 1));
    // A second of the space's clock at twice the speed.
    board.Step(8);
    // Eight frames at scale 2 make 8/16 * 2 = 1 s, exactly the lifetime, and a piece is still
    // alive at that age. On engine time just half a second would have passed, and the two further
    // frames would not be enough to end the effect.
    EXPECT_TRUE(effect->IsAlive());
    board.Step(2);
    EXPECT_FALSE(effect->IsAlive());
    for (auto& piece : shards->Pieces())
        EXPECT_FALSE(piece->ActiveSelf());

    // Back from the pool, the body has forgotten the impulse.
    auto again = Effect::Emit(*board.space, Shards, {0, 0}, {});
    // The same component comes back, so whatever the first burst left on it would show here.
    ASSERT_EQ(again->BodyObject()->GetComponent<ShardParticles>(), shards);
    EXPECT_EQ(shards->Impulse(), Vector2(0, 0));
    EXPECT_EQ(shards->LiveParticles()[0].speed, Vector2(0, 0));
}

TEST(PhysicParticles, PiecesPassThroughEachOtherForThreeTenthsOfASecondButNotThroughOthers) {
    for (bool wall : {false, true}) {
        ShardBoard board;
        if (wall)
            board.Wall({0, 0});
        std::vector<std::pair<int, std::string>> contacts;
        // Declared outside the loop because the handler reads it by reference to label each
        // contact with the frame it came in.
        int frame = 0;
        auto action = [&](const Platform::Collision2D& collision, const PhysicParticle&) {
            contacts.emplace_back(frame, collision.otherCollider->Owner()->Name());
        };
        auto effect = Effect::Emit(*board.space, Physic, {0, 0}, {std::make_shared<ShardCallback>(Vector2(), action)});
        ASSERT_NE(effect, nullptr);
        for (frame = 1; frame <= 8; ++frame)
            board.Step();
        ASSERT_FALSE(contacts.empty()) << wall;
        if (wall) {
            // The wall is hit in the very first step, while the pieces still ignore each other.
            EXPECT_EQ(contacts[0], (std::pair<int, std::string>{1, "Wall"}));
        } else {
            // 0.3 s is over in the fifth frame's update; the pieces meet at the next step.
            EXPECT_EQ(contacts[0], (std::pair<int, std::string>{6, "Piece"}));
        }
        // The handler refers to locals of this round, so the effect must be over before the next
        // one begins.
        effect->Kill();
    }
}

TEST(PhysicParticles, APooledBodyFiresOnlyItsOwnEmittersActionsFromZeroImpulse) {
    ShardBoard board;
    board.Wall({0, 0});
    std::vector<std::string> fired;
    // Makes a handler that records its name and the particle's age. The name is captured by value,
    // since the parameter is gone once the handler has been returned.
    auto named = [&](std::string name) {
        return [&fired, name](const Platform::Collision2D& collision, const PhysicParticle& particle) {
            // Keeps contacts between the two pieces out of the record.
            if (collision.otherCollider->Owner()->Name() == "Wall")
                fired.push_back(name + "@" + std::to_string(particle.time));
        };
    };
    // The impulse comes from the last callback alone, but the actions of both are kept.
    auto first = Effect::Emit(*board.space, Physic, {0, 0},
                              {std::make_shared<ShardCallback>(Vector2(3, 0), named("A")),
                               std::make_shared<ShardCallback>(Vector2(2, 0), named("B"))});
    auto physic = first->BodyObject()->GetComponent<PhysicParticles>();
    EXPECT_EQ(physic->Impulse(), Vector2(2, 0));
    board.Step();
    // Both actions of one emitter, once for each piece.
    EXPECT_EQ(fired, (std::vector<std::string>{"A@0.000000", "B@0.000000", "A@0.000000", "B@0.000000"}));
    // Sends the body back to the pool so that the bursts below are played on it again.
    first->Kill();

    // The first round emits without callbacks and must fire nothing, not even A or B from before.
    // The second fires C alone, once for each piece.
    for (int burst = 0; burst < 2; ++burst) {
        fired.clear();
        EffectCallbacks callbacks;
        if (burst == 1)
            callbacks.push_back(std::make_shared<ShardCallback>(Vector2(), named("C")));
        auto again = Effect::Emit(*board.space, Physic, {0, 0}, callbacks);
        ASSERT_EQ(again->BodyObject()->GetComponent<PhysicParticles>(), physic);
        EXPECT_EQ(physic->Impulse(), Vector2(0, 0));
        // Checked before the step, because a contact with the wall could change the velocity.
        for (auto& body : physic->Bodies())
            EXPECT_EQ(body->Velocity(), Vector2(0, 0));
        board.Step();
        if (burst == 0)
            EXPECT_TRUE(fired.empty());
        else
            EXPECT_EQ(fired, (std::vector<std::string>{"C@0.000000", "C@0.000000"}));
        // The next round expects the same component, so the body has to be free again by then.
        again->Kill();
    }
}

TEST(PhysicParticles, APieceThatAHandlerDeactivatesDiesInTheNextUpdate) {
    ShardBoard board;
    board.Wall({0, 0});
    // The particle comes as const, but its rigidbody still leads to the piece, so a handler can
    // switch the piece off.
    auto deactivate = [](const Platform::Collision2D& collision, const PhysicParticle& particle) {
        if (collision.otherCollider->Owner()->Name() == "Wall")
            particle.rigidbody->Owner()->SetActive(false);
    };
    auto effect = Effect::Emit(*board.space, Physic, {0, 0}, {std::make_shared<ShardCallback>(Vector2(), deactivate)});
    auto physic = effect->BodyObject()->GetComponent<PhysicParticles>();
    EXPECT_EQ(physic->LiveParticles().size(), 2u);
    // The contact arrives in the physics part of this step and the update that follows in the same
    // step drops both pieces, long before their lifetime is over.
    board.Step();
    EXPECT_TRUE(physic->LiveParticles().empty());
    // With no live piece left, the burst is over and takes the effect with it.
    board.Step();
    EXPECT_FALSE(effect->IsAlive());
}

} // namespace
