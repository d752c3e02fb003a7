/*
 * Opens the preview's scenes by name at a given pixel size, steps them in frames of a sixtieth of
 * a second and checks the objects they build. The tests reach those objects through the preview's
 * canvas, the tag registry, the popup hosts or a scene's static accessors. The static parts are
 * shared by the whole process, so each test resets the scheduler before its first preview, and a
 * block or loop body ends one preview before the next one opens. Stepping comes before the checks
 * because the scenes do part of their work in frames.
 */
#include "app/UIPreview.h"
#include "meta/Character.h"
#include "meta/Dialogue.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapSpace.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemBar.h"
#include "meta/LifeSystemData.h"
#include "meta/SettingsPage.h"
#include "meta/StoreGood.h"
#include "meta/StoreGoodButton.h"
#include "meta/StoreItem.h"
#include "meta/SpeachBubble.h"
#include "meta/StoreList.h"
#include "platform/ActionButton.h"
#include "platform/ClipSampler.h"
#include "platform/ComposedPopupHost.h"
#include "platform/GlobalScheduler.h"
#include "platform/RichTextTags.h"
#include "platform/SceneObject.h"
#include "platform/TagRegistry.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIRect.h"
#include "platform/UISlider.h"
#include "platform/UIValueSelector.h"
#include "platform/VirtualScrollList.h"

#include "platform/ChainLine.h"
#include "platform/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scenes the UI screenshots are taken of, headless: what the window draws is set up.
// The map scene: the first world's map with level 1 won and level 2 current, in the camera's view.
TEST(UIPreview, TheMapScene) {
    // The scheduler is static, so work left in it by an earlier test could otherwise run in this
    // preview's frames.
    Platform::GlobalScheduler::Reset();
    Pindlewood::UIPreview preview;
    ASSERT_TRUE(preview.Open("map", 540, 960));
    preview.Step(1.0f / 60);
    auto space = KMatchThree::Core::LevelMapSpace::Current();
    ASSERT_TRUE(space && space->Map());
    // The cast passes over items that are not level buttons. The rest keep their order in the
    // list, so the first entry belongs to the first button listed.
    std::vector<bool> locked;
    for (auto& item : space->Items())
        if (auto button = std::dynamic_pointer_cast<KMatchThree::Seasons::LevelButton>(item))
            locked.push_back(button->locked);
    // This has to be an assertion that stops the test: the range below ends at begin() + 3, which
    // lies past the end of a shorter vector.
    ASSERT_GE(locked.size(), 3u);
    EXPECT_EQ(std::vector<bool>(locked.begin(), locked.begin() + 3), (std::vector<bool>{false, false, true}));
    // The preview draws with its own camera, which has to stand where the map's camera stands or
    // the picture would show another part of the map.
    EXPECT_EQ(preview.Camera().position, space->Camera().position);
    // The line runs through the buttons shown, drawn under them.
    auto line = space->Map()->Line()->GetComponentInChildren<Platform::ChainLine>(true);
    ASSERT_TRUE(line);
    EXPECT_GE(line->Points().size(), 3u);
    // The band is the renderer on the same object as the chain line, and its sorting layer decides
    // what it is drawn under.
    auto band = line->Owner()->GetComponent<Platform::MeshRenderer>();
    ASSERT_TRUE(band);
    EXPECT_EQ(band->SortingLayer(), "Field");

    // A finger drags the map down: the view goes up the map.
    auto start = preview.Camera().position;
    // The touch is placed relative to the camera as it stands at that call, so y is a distance
    // from the view's centre, not a fixed place on the map. The step after it gives each phase a
    // frame of its own before the next is injected.
    auto finger = [&](Platform::TouchPhase phase, float y) {
        preview.Touches().Inject({0, preview.Camera().position + Platform::Vector2(0, y), false, phase});
        preview.Step(1.0f / 60);
    };
    finger(Platform::TouchPhase::Began, 0);
    finger(Platform::TouchPhase::Moved, -1);
    finger(Platform::TouchPhase::Ended, -1);
    // The map follows the finger, so the camera moves the opposite way: a drag from 0 to -1 raises
    // it by 1.
    EXPECT_NEAR(space->Camera().position.y, start.y + 1, 1e-4f);
    EXPECT_EQ(preview.Camera().position, space->Camera().position);
}

// The dialogue scene: the fox and the owl on their places, the fox's line in the bubble with its
// arrow, and the tap to go on, as the screenshot is taken.
TEST(UIPreview, TheDialogueScene) {
    Platform::GlobalScheduler::Reset();
    Pindlewood::UIPreview preview;
    ASSERT_TRUE(preview.Open("dialogue", 360, 640));
    // Thirty frames are half a second, so the checks see the scene after its opening frames and
    // not on its first one.
    for (int frame = 0; frame < 30; ++frame)
        preview.Step(1.0f / 60);
    // A side without a place or a character adds nothing. The comparison then fails on a shorter
    // list and no null is followed.
    std::vector<std::string> shown;
    for (const char* side : {"Character.Left", "Character.Right"})
        if (auto place = Platform::TagRegistry::Find(side))
            if (auto character = place->GetComponentInChildren<Kovrel::Dialogues::Character>())
                shown.push_back(character->characterID);
    EXPECT_EQ(shown, (std::vector<std::string>{"fox", "owl"}));
    auto bubblePlace = Platform::TagRegistry::Find("Character.Bubble");
    ASSERT_NE(bubblePlace, nullptr);
    auto bubble = bubblePlace->GetComponentInChildren<Kovrel::Dialogues::SpeachBubble>();
    ASSERT_NE(bubble, nullptr);
    // The expected line is read from the text table by its key, so a change of wording or language
    // does not break the test.
    EXPECT_EQ(bubble->Label()->Text(), Platform::TextTable::Get("Levels/Meadow/meadow_1/intro"));
    EXPECT_TRUE(bubble->Arrow()->Owner()->ActiveSelf());
    // An arrow can be active and still be laid out with no width; the size check rules that out.
    EXPECT_GT(bubble->Arrow()->Size().x, 10.0f);
    auto tap = Platform::TaggedBehaviour::FindFirst<Platform::ActionButton>("Dialogue.TapToContinue");
    ASSERT_NE(tap, nullptr);
    // Unlike the check of the arrow's own flag above, this one also fails when a parent of the tap
    // area is hidden.
    EXPECT_TRUE(tap->Owner()->ActiveInHierarchy());
}

TEST(UIPreview, TheScenesOfTheScreenshots) {
    Platform::GlobalScheduler::Reset();
    {
        // Popup hosts are looked up by name, so this preview must be gone before the next block
        // asks for "Popup" again.
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("lifebar", 360, 640));
        // Its clocks move with its frames: after a second the bar reads the clock again.
        for (int frame = 0; frame < 61; ++frame)
            preview.Step(1.0f / 60);
        auto bar = preview.Canvas()->GetComponentInChildren<Kovrel::Features::LifeSystemBar>();
        ASSERT_TRUE(bar);
        std::vector<float> hearts;
        for (auto& icon : bar->Icons())
            hearts.push_back(icon->Time());
        ASSERT_EQ(hearts.size(), 5u);
        EXPECT_EQ(hearts[1], 1);
        // The third heart is the one filling up. The timer's 12:34 is 754 seconds left of 1200, so
        // 446 seconds, or 7:26, have passed and the icon stands at 446 / 1200, about 0.372. The
        // tolerance of 0.001 is 1.2 seconds on that scale.
        EXPECT_NEAR(hearts[2], (7 * 60 + 26) / 1200.0f, 1e-3f);
        EXPECT_EQ(hearts[3], 0);
        EXPECT_EQ(bar->Owner()->Find("Timer")->GetComponent<Platform::TextLabel>()->Text(), "12:34");
        EXPECT_FALSE(Platform::ComposedPopupHost::Find("Popup")->CurrentPage());
    }
    {
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("nolife", 360, 640));
        preview.Step(1.0f / 60);
        auto host = Platform::ComposedPopupHost::Find("Popup");
        // Both halves are needed: the host may exist with no page open, as the life bar scene has
        // just shown.
        ASSERT_TRUE(host && host->CurrentPage());
        EXPECT_EQ(host->Panel()->ChildCount(), 5u);
    }
    {
        // The shipped store, its products priced from the stand-in store's listing.
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("store", 540, 960));
        preview.Step(1.0f / 60);
        auto list = preview.Canvas()->GetComponentInChildren<Kovrel::Store::StoreList>();
        ASSERT_TRUE(list);
        // The expected count comes from the storage and not from a number written here, so goods
        // can be added to the store without touching this test.
        EXPECT_EQ(list->ScrollList()->Items().size(), Kovrel::Store::StoreItem::storage().GetItems<Kovrel::Store::StoreGood>().size());
        // Goods without a cost label or with a hidden buy button are left out, so the indexes
        // below count the goods on sale with a price. The tags are stripped to compare the price
        // without its styling.
        std::vector<std::string> costs;
        for (auto& button : preview.Canvas()->GetComponentsInChildren<Kovrel::Store::StoreGoodButton>())
            if (auto cost = button->Cost(); cost && button->Buy()->Owner()->ActiveSelf())
                costs.push_back(Platform::RichTextTags::Strip(cost->Text()));
        ASSERT_GE(costs.size(), 2u);
        EXPECT_EQ(costs[0], "1.99 EUR");
        EXPECT_EQ(costs[1], "3.99 EUR");
    }
    {
        // A running level's warning: leaving burns the life at stake.
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("loselife", 360, 640));
        preview.Step(1.0f / 60);
        // The same data object is read again after the click, which shows that the popup's button
        // changes the shared life count.
        auto lives = Kovrel::Features::LifeSystem::data();
        EXPECT_EQ(lives->count, 2);
        EXPECT_TRUE(lives->lifeLock);
        auto host = Platform::ComposedPopupHost::Find("Popup");
        ASSERT_TRUE(host && host->CurrentPage());
        ASSERT_EQ(host->Panel()->ChildCount(), 4u);
        // The fourth child is the button that confirms leaving. The count asserted above keeps the
        // index in range. The click takes the lives from 2 to 1 and releases the lock.
        host->Panel()->GetChild(3)->GetComponent<Platform::ActionButton>()->Click();
        EXPECT_EQ(lives->count, 1);
        EXPECT_FALSE(lives->lifeLock);
    }
    {
        // The settings page outside a level, at the preview's volumes, with the shipped project's
        // support and privacy buttons and the language filled in.
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open("settings", 360, 640));
        preview.Step(1.0f / 60);
        auto host = Platform::ComposedPopupHost::Find("Sidebar");
        // A missing host, a closed sidebar and a page of another type all end up as null here, and
        // the assertion below catches all three.
        auto page = host ? std::dynamic_pointer_cast<KMatchThree::SettingsPage>(host->CurrentPage()) : nullptr;
        ASSERT_TRUE(page && page->Music() && page->Language());
        EXPECT_FLOAT_EQ(page->Music()->Value(), 0.7f);
        EXPECT_EQ(page->Language()->Options().size(), Platform::TextTable::Languages().size());
        // Other widgets on the page may hold action buttons too, so the owner's name and a caption
        // are required. The list also pins the order of the buttons.
        std::vector<std::string> buttons;
        for (auto& button : page->Content()->GetComponentsInChildren<Platform::ActionButton>(true))
            if (auto caption = button->Caption(); caption && button->Owner()->Name() == "ComposedButton")
                buttons.push_back(caption->Text());
        EXPECT_EQ(buttons, (std::vector<std::string>{"Account", "Help and support", "Privacy policy"}));
    }
    // Every scene opens and runs.
    for (const auto& scene : Pindlewood::UIPreview::Scenes()) {
        // A new preview for each scene keeps them apart, and the name is added to the assertion to
        // tell which scene failed to open.
        Pindlewood::UIPreview preview;
        ASSERT_TRUE(preview.Open(scene, 360, 640)) << scene;
        for (int frame = 0; frame < 10; ++frame)
            preview.Step(1.0f / 60);
    }
    Pindlewood::UIPreview unknown;
    // An unknown name is refused by the return value.
    EXPECT_FALSE(unknown.Open("nowhere", 360, 640));
    // The scheduler outlives this test, so it is emptied for whatever runs next in the process.
    Platform::GlobalScheduler::Reset();
}

} // namespace
