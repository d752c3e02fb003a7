#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/CollisionRelay2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Exact in binary: sixteen frames make one second.
constexpr float Dt = 0.0625f;

struct PhysicsScene {
    PhysicsScene() { Physics2D::Reset(); }
    ~PhysicsScene() {
        for (auto& object : objects)
            object->Destroy();
        Physics2D::Reset();
    }

    std::shared_ptr<SceneObject> Box(const std::string& name, Vector2 at, Vector2 size, bool dynamic) {
        auto object = SceneObject::Create(name);
        object->SetPosition(Vector3(at.x, at.y, 0));
        if (dynamic) {
            auto body = object->AddComponent<Rigidbody2D>();
            body->angularDrag = 0;
        }
        object->AddComponent<BoxCollider2D>()->size = size;
        auto relay = object->AddComponent<CollisionRelay2D>();
        relay->onCollisionEnter += [this, name](const Collision2D& collision) {
            contacts.push_back(name + ">" + collision.otherCollider->Owner()->Name());
        };
        objects.push_back(object);
        return object;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            Physics2D::Simulate(Dt);
    }

    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<std::string> contacts;
};

TEST(Physics2D, BodiesFallAndTurnInFixedStepsAndTheirObjectsFollow) {
    PhysicsScene scene;
    EXPECT_EQ(Physics2D::Gravity(), Vector2(0, -9.81f));
    auto piece = scene.Box("Piece", {1, 2}, {0.2f, 0.2f}, true);
    auto body = piece->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(body->IsSimulated());
    body->SetRotation(90);
    body->SetAngularVelocity(180);
    // What is left of a frame carries over: sixteen frames of 1/16 s are sixty steps.
    int steps = 0;
    for (int i = 0; i < 16; ++i)
        steps += Physics2D::Simulate(Dt);
    EXPECT_EQ(steps, 60);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 0, 1e-6f);
    EXPECT_LT(piece->Position().y, 2 - 4.5f);
    EXPECT_NEAR(piece->Position().x, 1, 1e-5f);
    // Degrees in and out, radians inside: a quarter turn plus half a turn per second.
    EXPECT_NEAR(piece->Rotation().ZAngle(), 270, 0.01f);
    EXPECT_NEAR(body->AngularVelocity(), 180, 1e-3f);
    for (float bad : {-1.0f, NAN, INFINITY})
        EXPECT_EQ(Physics2D::Simulate(bad), 0);

    // Out of the world while inactive; back where the object stands.
    piece->SetActive(false);
    EXPECT_FALSE(body->IsSimulated());
    piece->SetPosition({5, 5, 0});
    piece->SetActive(true);
    EXPECT_TRUE(body->IsSimulated());
    EXPECT_EQ(body->Position(), Vector2(5, 5));
    EXPECT_EQ(body->Velocity(), Vector2(0, 0));
}

TEST(Physics2D, ContactsAreReportedToBothSidesUnlessThePairIsIgnored) {
    PhysicsScene scene;
    Physics2D::SetGravity({0, 0});
    auto left = scene.Box("Left", {0, 0}, {0.2f, 0.2f}, true);
    auto right = scene.Box("Right", {1, 0}, {0.2f, 0.2f}, true);
    auto wall = scene.Box("Wall", {0, -1}, {2, 0.2f}, false);
    auto& leftCollider = *left->GetComponent<Collider2D>();
    auto& rightCollider = *right->GetComponent<Collider2D>();
    EXPECT_EQ(leftCollider.AttachedRigidbody(), left->GetComponent<Rigidbody2D>());
    EXPECT_EQ(wall->GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);

    Physics2D::IgnoreCollision(leftCollider, rightCollider);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(rightCollider, leftCollider));
    left->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    scene.Run(8);
    // Through each other: the left box is past the right one.
    EXPECT_TRUE(scene.contacts.empty());
    EXPECT_GT(left->Position().x, 1.5f);

    // Overlapping when the pair may touch again: the contact begins at the next step.
    left->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    left->GetComponent<Rigidbody2D>()->SetPosition({1.05f, 0});
    scene.Run(1);
    EXPECT_TRUE(scene.contacts.empty());
    Physics2D::IgnoreCollision(leftCollider, rightCollider, false);
    scene.Run(1);
    EXPECT_EQ(scene.contacts, (std::vector<std::string>{"Left>Right", "Right>Left"}));

    // Others are not ignored: falling onto the wall.
    scene.contacts.clear();
    right->GetComponent<Rigidbody2D>()->SetVelocity({0, -4});
    scene.Run(8);
    ASSERT_FALSE(scene.contacts.empty());
    EXPECT_EQ(scene.contacts[0], "Right>Wall");

    // A static collider stands where its object is moved to.
    auto post = scene.Box("Post", {10, 10}, {0.2f, 0.2f}, false);
    scene.Run(1);
    scene.contacts.clear();
    post->SetPosition(left->Position());
    scene.Run(1);
    EXPECT_EQ(scene.contacts, (std::vector<std::string>{"Left>Post", "Post>Left"}));
}

} // namespace
