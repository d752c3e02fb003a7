/*
 * These tests check labels that fill placeholders in a format text, and the record of vibration
 * requests. A LabelTemplate takes a value from its own set first, then from the shared
 * LabelValues, and puts the result into the TextLabel on the same object. Shared values and haptic
 * settings are static, so they outlive a test and have to be cleared or set back.
 */
#include "platform/HapticPulse.h"
#include "platform/LabelTemplate.h"
#include "platform/LabelValues.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

class LabelTemplateTest : public ::testing::Test {
protected:
    // Shared values would otherwise fill placeholders in later tests that expect them to be
    // unknown.
    void TearDown() override { LabelValues::Clear(); }

    // Gives the object a TextLabel to show the result, then adds a template that already has its
    // ID and format.
    static std::shared_ptr<LabelTemplate> Make(const std::shared_ptr<SceneObject>& object, std::string id,
                                               std::string format) {
        object->AddComponent<TextLabel>();
        auto label = std::make_shared<LabelTemplate>();
        label->SetID(std::move(id));
        label->SetFormat(std::move(format));
        object->AddComponent(label);
        return label;
    }
};

TEST_F(LabelTemplateTest, FillsOwnValuesThenSharedOnesAndKeepsUnknownPlaceholders) {
    auto object = SceneObject::Create("Level");
    // The format ends with a brace that never closes; it has to stay as plain text, like the
    // unknown {missing}.
    auto label = Make(object, "LevelNumber.Test", "Level {value} of {World}: {Coin}{Coin_symbol} {missing} {");
    long long coins = 12;
    // The provider reads the variable by reference, so a later change to it is there at the next
    // reading without a new call to SetInteger.
    LabelValues::SetInteger("Coin", [&] { return coins; });
    LabelValues::Set("Coin_symbol", "c");
    label->SetValue("value", "3");
    LabelValues::Set("World", "Meadow");
    auto text = object->GetComponent<TextLabel>();
    EXPECT_EQ(text->Text(), "Level 3 of Meadow: 12c {missing} {");

    // A provider is asked when the label reads; announcing the change refreshes shown labels.
    coins = 40;
    EXPECT_EQ(text->Text(), "Level 3 of Meadow: 12c {missing} {");
    LabelValues::Changed("Coin");
    EXPECT_EQ(text->Text(), "Level 3 of Meadow: 40c {missing} {");
    // The label's own value wins over a shared one of the same name.
    LabelValues::Set("value", "shared");
    EXPECT_EQ(label->Text().substr(0, 7), "Level 3");
}

TEST_F(LabelTemplateTest, DisabledLabelsCatchUpWhenEnabled) {
    auto object = SceneObject::Create("Score");
    auto label = Make(object, "Field.Score.Test", "{Score}");
    LabelValues::Set("Score", "10");
    // While the object is inactive the label keeps showing 10; the new value appears once it is
    // active again.
    object->SetActive(false);
    LabelValues::Set("Score", "20");
    auto text = object->GetComponent<TextLabel>();
    EXPECT_EQ(text->Text(), "10");
    object->SetActive(true);
    EXPECT_EQ(text->Text(), "20");
}

TEST_F(LabelTemplateTest, FoundByIDAmongTaggedBehaviours) {
    auto first = SceneObject::Create("A");
    auto a = Make(first, "Lookup.Test", "{value}");
    auto second = SceneObject::Create("B");
    second->SetActive(false);
    auto b = Make(second, "Lookup.Test", "{value}");
    // The label on the inactive object is found too, and the results follow the order in which the
    // labels were made.
    EXPECT_EQ(TaggedBehaviour::Find<LabelTemplate>("Lookup.Test"), (std::vector<std::shared_ptr<LabelTemplate>>{a, b}));
    for (auto& label : TaggedBehaviour::Find<LabelTemplate>("Lookup.Test"))
        label->SetValue("value", "7");
    // A value set on the label itself reaches the text even while its object is inactive, whereas
    // a shared value waits for activation.
    EXPECT_EQ(second->GetComponent<TextLabel>()->Text(), "7");
    b->SetID("Moved.Test");
    EXPECT_EQ(TaggedBehaviour::FindFirst<LabelTemplate>("Moved.Test"), b);
    first->Destroy();
    // One label has moved to another ID and the other went with its destroyed object, so the old
    // ID finds nothing.
    EXPECT_TRUE(TaggedBehaviour::Find<LabelTemplate>("Lookup.Test").empty());
}

TEST(HapticPulse, RecordsWhatTheSettingAndDeviceLetThrough) {
    // Of the five requests below two are recorded. The second tap comes while taps are
    // unsupported, the long vibration while haptics are disabled, and the last one has length 0.
    HapticPulse::ClearRequests();
    HapticPulse::Vibrate(0.02f);
    HapticPulse::Tap(HapticPulse::Style::Peek);
    HapticPulse::SetSupportsTaps(false);
    HapticPulse::Tap(HapticPulse::Style::Pop);
    HapticPulse::SetSupportsTaps(true);
    HapticPulse::SetEnabled(false);
    HapticPulse::Vibrate(1);
    HapticPulse::SetEnabled(true);
    HapticPulse::Vibrate(0);

    const auto& asked = HapticPulse::Requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, HapticPulse::Kind::Vibration);
    EXPECT_FLOAT_EQ(asked[0].length, 0.02f);
    EXPECT_EQ(asked[1].kind, HapticPulse::Kind::Tap);
    EXPECT_EQ(asked[1].style, HapticPulse::Style::Peek);
    // The record is static, so it is emptied for whichever test runs next.
    HapticPulse::ClearRequests();
}

} // namespace
