#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/Reaction.h"
#include "level/PuzzleSpace.h"
#include "platform/HapticPulse.h"
#include "platform/SpaceContext.h"
#include "serialization/Serializator.h"
#include "tests/board/BoardTestTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace KMatchThree;
using namespace KMatchThree::Core;
using BoardTests::TestLevelContent;

struct FieldFixture {
    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<Field> field;

    explicit FieldFixture(std::int64_t seed = 7) {
        auto level = std::make_shared<Level>();
        level->randomSeed = seed;
        field = Field::Create(level, space);
        space->Add(field);
    }
    ~FieldFixture() { space->Destroy(); }
    void Frame() { space->Step(1.0f / 60); }
};

TEST(LevelContent, VibrationTapStyleFollowsThePower) {
    struct Case {
        float power;
        Platform::HapticPulse::Style style;
    };
    for (auto [power, style] : {Case{0.7f, Platform::HapticPulse::Style::Peek}, Case{0.69f, Platform::HapticPulse::Style::Pop},
                                Case{1.0f, Platform::HapticPulse::Style::Peek}, Case{0.0f, Platform::HapticPulse::Style::Pop}}) {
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

TEST(LevelContent, StoredKeysEndWithTheIDAgain) {
    TestLevelContent content;
    content.SetID("Chip");
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(content),
              " {\n\t\"type\":\"BoardTests.TestLevelContent\",\n\t\"ID\":\"Chip\",\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Chip\"\n}");
    auto read = Kovrel::Serialization::Serializator::FromTextData<TestLevelContent>(
        R"( {"type":"BoardTests.TestLevelContent","ID":"Blue","storageElementFlags":"0","ID":"Blue"})");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetID(), "Blue");
    EXPECT_EQ(read->Size(), 1.0f);
}

TEST(LevelContent, BothExtensionBasesAreLevelExtensions) {
    BoardTests::TestFieldExtension fieldExtension;
    BoardTests::TestScriptExtension scriptExtension;
    const auto& expected = Kovrel::Utilities::TypeOf<LevelExtension>();
    EXPECT_EQ(&fieldExtension.GetContentBaseType(), &expected);
    EXPECT_EQ(&scriptExtension.GetContentBaseType(), &expected);
}

TEST(Field, RegistrationGivesGeneratorsInOrderAndOnlyOnce) {
    FieldFixture a(99), b(99);
    auto first = std::make_shared<TestLevelContent>(), second = std::make_shared<TestLevelContent>();
    a.field->AddContent(first);
    a.field->AddContent(second);
    auto seedOfSecond = second->Random().SeedValue();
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

TEST(Field, SeedZeroDrawsANewSeedIntoTheClone) {
    auto level = std::make_shared<Level>();
    auto space = std::make_shared<PuzzleSpace>();
    auto field = Field::Create(level, space);
    EXPECT_NE(level->randomSeed, 0);
    auto other = std::make_shared<Level>();
    auto second = Field::Create(other, space);
    EXPECT_NE(other->randomSeed, level->randomSeed);
}

TEST(LevelContent, HideAndKillRules) {
    FieldFixture fixture;
    auto content = std::make_shared<TestLevelContent>();
    fixture.field->AddContent(content);

    content->SetEnabled(false);
    content->Hide();
    fixture.Frame();
    EXPECT_TRUE(content->IsAlive());
    EXPECT_FALSE(content->IsEnabled());

    // Hiding and killing does not ask the enabled flag.
    content->HideAndKill();
    fixture.Frame();
    EXPECT_FALSE(content->IsAlive());
    EXPECT_EQ(content->field(), nullptr);
    EXPECT_FALSE(fixture.field->GetContext()->Contains(*content));

    // A dead content's hiding ends at once and leaves the flag alone.
    auto dead = std::make_shared<TestLevelContent>();
    fixture.field->AddContent(dead);
    dead->Kill();
    dead->SetEnabled(true);
    auto hiding = dead->Hiding();
    EXPECT_FALSE(hiding.Step());
    EXPECT_TRUE(dead->IsEnabled());
}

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
    EXPECT_EQ(copied->driver, nullptr);
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<HitContext>>{hit, copied}));
}

TEST(Reactor, AsksItsProviderOnceAtCreationAndOncePerReset) {
    int calls = 0;
    Reactor reactor([&calls]() -> Kovrel::Routine {
        ++calls;
        return {};
    }, nullptr);
    EXPECT_EQ(calls, 1);
    reactor.Reset();
    reactor.Reset();
    EXPECT_EQ(calls, 3);
}

} // namespace
