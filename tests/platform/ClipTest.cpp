/*
 * Checks how a clip poses a tree of objects at a given time, and how it is read from text and
 * written back. Sampling finds each track's target by its path under the root, blends between the
 * two keys around the time and writes the result to that object or its components. Most cases
 * build keys and tracks in code through two small helpers and compare the pose afterwards; the
 * last test loads a clip from text and also asks it for the events between two times.
 */
#include "platform/Clip.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "serialization/Serializator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Platform;

// Fills every kind of value from one number, so the same key fits any property: 0.25 gives the
// vector (0.25, 0.5, 0) and the colour (0.25, 0, 0.75, 1). The distinct parts show whether x and
// y, or red and blue, are mixed up.
std::shared_ptr<ClipKey> Key(float time, float value, EaseCurve::Kind ease = EaseCurve::Linear) {
    auto key = std::make_shared<ClipKey>();
    key->time = time;
    key->value = value;
    key->vector = {value, value * 2, 0};
    key->color = {value, 0, 1 - value, 1};
    key->ease = ease;
    return key;
}

std::shared_ptr<ClipTrack> Track(std::string path, ClipProperty property, std::vector<std::shared_ptr<ClipKey>> keys) {
    auto track = std::make_shared<ClipTrack>();
    track->path = std::move(path);
    track->property = property;
    track->keys = std::move(keys);
    return track;
}

class Counter final : public ComponentOf<Counter> {
public:
    int animated = 0;
    // Sampling calls this on the components of the sampled root, so the count shows how many
    // samples the body was told of.
    void OnAnimate() override { ++animated; }
};

class ClipSample : public ::testing::Test {
protected:
    void SetUp() override {
        root = SceneObject::Create("Body");
        counter = root->AddComponent<Counter>();
        // The inner call makes "Shadow" under the root and "Glow" goes below it, which gives the
        // path "Shadow/Glow" that the tracks use.
        glow = SceneObject::Create("Glow", SceneObject::Create("Shadow", root));
        sprite = glow->AddComponent<SpriteRenderer>();
        // The label sits beside the sprite on one object, so that a single colour track has to
        // reach both.
        label = glow->AddComponent<TextLabel>();
        clip.length = 1;
        // An empty path means the root itself. The colour keys all have alpha 1, so any lower
        // alpha in the results comes from the Alpha track. The last track points at an object that
        // does not exist and must be passed over.
        clip.tracks = {Track("", ClipProperty::Position, {Key(0, 0), Key(0.5f, 1), Key(1, 3)}),
                       Track("", ClipProperty::Rotation, {Key(0, 0), Key(1, 90)}),
                       Track("Shadow/Glow", ClipProperty::Color, {Key(0, 0), Key(1, 1)}),
                       Track("Shadow/Glow", ClipProperty::Alpha, {Key(0.5f, 1), Key(1, 0.5f)}),
                       Track("Shadow", ClipProperty::Active, {Key(0, 1), Key(0.6f, 0)}),
                       Track("Missing", ClipProperty::Scale, {Key(0, 5)})};
    }

    std::shared_ptr<SceneObject> root, glow;
    std::shared_ptr<Counter> counter;
    std::shared_ptr<SpriteRenderer> sprite;
    std::shared_ptr<TextLabel> label;
    Clip clip;
};

TEST_F(ClipSample, AtKeyframesAndBetweenThem) {
    struct Case {
        float time;
        float x;
        float angle;
        float red;
        float alpha;
        bool shadowActive;
    };
    // At 0.6 the position is 0.2 of the way from key 0.5 to key 1, so x is 1 + 0.2 * 2 = 1.4, and
    // alpha is 1 - 0.2 * 0.5 = 0.9. The Active track does not blend: it switches exactly at its
    // key at 0.6. Alpha has no key before 0.5 and holds its first value until then.
    for (const auto& c : std::vector<Case>{{0, 0, 0, 0, 1, true},
                                           {0.25f, 0.5f, 22.5f, 0.25f, 1, true},
                                           {0.5f, 1, 45, 0.5f, 1, true},
                                           {0.6f, 1.4f, 54, 0.6f, 0.9f, false},
                                           {0.75f, 2, 67.5f, 0.75f, 0.75f, false},
                                           {1, 3, 90, 1, 0.5f, false},
                                           // Outside the clip the time is held at its ends.
                                           {7, 3, 90, 1, 0.5f, false},
                                           {-1, 0, 0, 0, 1, true}}) {
        SCOPED_TRACE(c.time);
        clip.Sample(*root, c.time);
        EXPECT_NEAR(root->LocalPosition().x, c.x, 1e-5f);
        EXPECT_NEAR(root->LocalPosition().y, c.x * 2, 1e-5f);
        EXPECT_NEAR(root->LocalRotation().ZAngle(), c.angle, 1e-3f);
        EXPECT_NEAR(sprite->GetColor().r, c.red, 1e-5f);
        EXPECT_NEAR(sprite->GetColor().b, 1 - c.red, 1e-5f);
        EXPECT_NEAR(sprite->GetColor().a, c.alpha, 1e-5f);
        EXPECT_EQ(label->GetColor(), sprite->GetColor());
        EXPECT_EQ(root->Find("Shadow")->ActiveSelf(), c.shadowActive);
    }
    // The missing path changed nothing, and the root heard of every sample.
    EXPECT_EQ(root->LocalScale(), Vector3::One());
    // One call for each of the eight samples above, however many tracks the clip has.
    EXPECT_EQ(counter->animated, 8);
}

TEST_F(ClipSample, EasingShapesTheBlend) {
    // The ease of the earlier key shapes the stretch up to the next one: halfway, InCubic gives
    // 0.5 * 0.5 * 0.5 = 0.125, where a linear blend would give 0.5.
    clip.tracks = {Track("", ClipProperty::Scale, {Key(0, 0, EaseCurve::InCubic), Key(1, 1)})};
    clip.Sample(*root, 0.5f);
    EXPECT_NEAR(root->LocalScale().x, 0.125f, 1e-6f);
}

TEST(Clip, ReadsSortedKeysAndReportsEventsBetweenTimes) {
    // Both the keys and the events are written in the wrong order, later times first, so the
    // checks below hold only if reading puts them in order.
    auto clip = Kovrel::Serialization::Serializator::FromTextData<Clip>(
        " {\n\t\"type\":\"Platform.Clip\",\n\t\"name\":\"Hide\",\n\t\"length\":\"0.5\",\n\t\"tracks\":{\n\t\t{\n"
        "\t\t\t\"type\":\"Platform.ClipTrack\",\n\t\t\t\"property\":\"2\",\n\t\t\t\"keys\":{\n"
        "\t\t\t\t{\n\t\t\t\t\t\"type\":\"Platform.ClipKey\",\n\t\t\t\t\t\"time\":\"0.5\",\n"
        "\t\t\t\t\t\"vector\":\"0x0x1\"\n\t\t\t\t},\n"
        "\t\t\t\t{\n\t\t\t\t\t\"type\":\"Platform.ClipKey\",\n\t\t\t\t\t\"time\":\"0\",\n"
        "\t\t\t\t\t\"vector\":\"1x1x1\"\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t},\n\t\"events\":{\n"
        "\t\t{\n\t\t\t\"type\":\"Platform.ClipEvent\",\n\t\t\t\"time\":\"0.25\",\n\t\t\t\"name\":\"Vibrate\",\n"
        "\t\t\t\"parameter\":\"0.7\"\n\t\t},\n"
        "\t\t{\n\t\t\t\"type\":\"Platform.ClipEvent\",\n\t\t\t\"time\":\"0\",\n\t\t\t\"name\":\"Start\"\n\t\t}\n"
        "\t}\n}");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->tracks.size(), 1u);
    auto root = SceneObject::Create("Body");
    clip->Sample(*root, 0.25f);
    // Halfway between the scales (1, 1, 1) and (0, 0, 1), x is 0.5 and z stays at 1.
    EXPECT_NEAR(root->LocalScale().x, 0.5f, 1e-6f);
    EXPECT_NEAR(root->LocalScale().z, 1.0f, 1e-6f);

    // The start of the range is left out and its end is included, so ranges laid end to end report
    // each event once. An event at time 0 is found only from a start below 0, here -1.
    auto early = clip->EventsBetween(-1, 0.25f);
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0]->name, "Start");
    EXPECT_EQ(early[1]->name, "Vibrate");
    EXPECT_FLOAT_EQ(early[1]->parameter, 0.7f);
    EXPECT_TRUE(clip->EventsBetween(0.25f, 0.5f).empty());
    EXPECT_EQ(clip->EventsBetween(0, 0.25f).size(), 1u);

    // A round trip through the text keeps the clip.
    auto again = Kovrel::Serialization::Serializator::FromTextData<Clip>(
        Kovrel::Serialization::Serializator::ToTextData(*clip));
    ASSERT_TRUE(again);
    // Comparing the written texts covers the tracks, keys and events together, without naming each
    // field.
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(*again),
              Kovrel::Serialization::Serializator::ToTextData(*clip));
}

} // namespace
