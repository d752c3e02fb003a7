/*
 * Checks the slot modifiers Jelly and SimpleModifier on a board of one cell and in their stored
 * text. The hit tests open the matching pool, put a chip and modifiers into the slot, hit the slot
 * and then step frames to watch layers, clips and removal. A shared body with two short clips
 * makes it visible which animation is playing. Hitting a slot returns the sum of what its contents
 * give, so the expected scores are written as sums.
 */
#include "tests/board/SlotFixtures.h"

#include "board/ContentInfoVariable.h"
#include "board/Effect.h"
#include "board/Jelly.h"
#include "board/SimpleModifier.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "serialization/Serializator.h"
#include "tests/platform/ClipFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::Jelly;
using KMatchThree::Core::LayeredVariable;
using KMatchThree::Core::SimpleModifier;
using KMatchThree::Core::SlotContent;
using Kovrel::Serialization::Serializator;

// A modifier body with the clips "LayerDown" and "Destroying", two frames each.
const char* const ModifierBody = "ModifierTests.Body";

// The asset catalogue is shared by all tests in the process, so the body is added once and later
// calls return at once.
void PrepareBody() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    PrepareOnce();
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(ModifierBody);
    auto library = std::make_shared<Platform::ClipLibrary>();
    for (const char* clip : {"LayerDown", "Destroying"})
        library->clips.push_back(PindlewoodTests::MoveClip(clip, 2 * Dt));
    root->AddComponent(library);
    root->AddComponent(std::make_shared<Platform::ClipPlayer>());
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = ModifierBody;
    body->root = root;
    // Contents refer to the body by name, so a test has to call PrepareBody before it puts a
    // content that uses WithBody on the board.
    Platform::AssetCatalog::Main().Add(body, "modifier tests");
}

// Gives the name of the current clip, or an empty string when there is no body, no player or no
// clip. The frame loop can therefore ask in any frame without checking first.
std::string PlayingClip(const SlotContent& content) {
    auto body = content.BodyObject();
    auto player = body ? body->GetComponent<Platform::ClipPlayer>() : nullptr;
    return player && player->CurrentClip() ? player->CurrentClip()->name : "";
}

// Hands back the same object with its own type, so the call can be nested inside Put.
template <class T> std::shared_ptr<T> WithBody(std::shared_ptr<T> content) {
    content->SetBodyName(ModifierBody);
    return content;
}

TEST(Modifier, AHitOnTheSlotReachesEveryModifierAndTheChip) {
    PrepareBody();
    Board board({"."});
    board.Pool()->Open();
    auto chip = board.Put<TChip>(0, 0);
    auto jelly = board.Put(0, 0, WithBody(std::make_shared<Jelly>()));
    auto simple = WithBody(std::make_shared<SimpleModifier>());
    // A new simple modifier has no layers and no rewards, so both are set here. With one layer,
    // the first hit destroys it.
    simple->SetLayer(1);
    simple->SetScoreReward(2);
    board.Put(0, 0, simple);
    auto slot = board.At(0, 0);
    // Modifiers added after the chip don't replace it as the slot's current content.
    EXPECT_EQ(slot->GetCurrentContent(), chip);

    // 1 is the default reward of a jelly, 2 the reward set above and 10 comes from the chip.
    EXPECT_EQ(slot->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 1 + 2 + 10);
    EXPECT_TRUE(jelly->destroying());
    EXPECT_TRUE(simple->destroying());
    EXPECT_TRUE(chip->destroying());

    // The jelly is out of its slot before its clip plays; the simple modifier stays listed until
    // its clip has ended.
    bool jellyClip = false, simpleClip = false;
    // Runs until both are gone. The limit of 30 frames ends the loop if one never goes, and the
    // IsAlive checks below then fail.
    for (int frame = 0; frame < 30 && (jelly->IsAlive() || simple->IsAlive()); ++frame) {
        board.Frame();
        if (PlayingClip(*jelly) == "Destroying") {
            jellyClip = true;
            EXPECT_FALSE(slot->HasContent<Jelly>());
        }
        if (PlayingClip(*simple) == "Destroying") {
            simpleClip = true;
            EXPECT_TRUE(slot->HasContent<SimpleModifier>());
        }
    }
    // The slot checks in the loop run only while a clip is playing. These flags make sure that
    // they ran at all.
    EXPECT_TRUE(jellyClip);
    EXPECT_TRUE(simpleClip);
    EXPECT_FALSE(jelly->IsAlive());
    EXPECT_FALSE(simple->IsAlive());
    EXPECT_EQ(slot->GetAllContent<KMatchThree::Core::SlotModifier>()->size(), 0u);
    // Every ticket taken during the destruction has been given back, so nothing would hold up a
    // wait on the pool.
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);
}

TEST(Modifier, JellyUnderAChipLosesALayerWithEachHitOnTheSlot) {
    PrepareBody();
    Board board({"."});
    board.Pool()->Open();
    board.Put<TChip>(0, 0);
    auto jelly = WithBody(std::make_shared<Jelly>());
    // Two layers and different rewards tell the two cases apart: losing a layer pays 4, losing the
    // last one pays 9.
    jelly->SetLayer(2);
    jelly->SetLayerScoreReward(4);
    jelly->SetScoreReward(9);
    jelly->SetLayerDownEffect(EffectBody);
    board.Put(0, 0, jelly);
    auto slot = board.At(0, 0);

    EXPECT_EQ(slot->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 4 + 10);
    EXPECT_EQ(jelly->layer(), 1);
    EXPECT_FALSE(jelly->destroying());
    // The layer-down effect, at the jelly.
    auto effects = board.field->GetContext()->GetMembers<Kovrel::Effects::Effect>();
    // The effect exists right after the hit, before any frame has run, while the clip is looked
    // for one frame later.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->Position(), jelly->Position());
    board.Frame();
    EXPECT_EQ(PlayingClip(*jelly), "LayerDown");
    board.Frames(8);
    // With the chip gone, the jelly becomes the slot's current content.
    EXPECT_EQ(slot->GetCurrentContent(), slot->GetContent<Jelly>());

    // A new chip falls in; the next match takes the last layer.
    board.Put<TChip>(0, 0);
    slot->HitAndScore(board.HitOf({{0, 0}}, HitReason::Matching));
    // Hit only returned its 14 points, HitAndScore also books them, so the total holds the second
    // hit alone: 9 + 10 = 19.
    EXPECT_EQ(board.gameplay->score->Value(), 9 + 10);
    EXPECT_TRUE(jelly->destroying());
    board.Frames(12);
    EXPECT_FALSE(jelly->IsAlive());
    EXPECT_FALSE(slot->HasContent<Jelly>());
}

TEST(Modifier, LayeredModifiersCarryTheirDefaultsAndShareTheirSlot) {
    struct Case {
        std::string name;
        // Held through the interface, so both classes go through the same checks.
        std::shared_ptr<KMatchThree::Core::ILayered> content;
        int value;
    };
    // A new jelly has one layer and rewards of 1; a new simple modifier takes all from its
    // prototype.
    for (const auto& c : {Case{"jelly", std::make_shared<Jelly>(), 1},
                          Case{"simple modifier", std::make_shared<SimpleModifier>(), 0}}) {
        EXPECT_EQ(c.content->scoreReward(), c.value) << c.name;
        EXPECT_EQ(c.content->layersCount(), c.value) << c.name;
        EXPECT_EQ(c.content->layer(), c.value) << c.name;
        EXPECT_EQ(c.content->layerScoreReward(), c.value) << c.name;
        EXPECT_EQ(c.content->layerDownEffect(), std::nullopt) << c.name;
        // Casting to a reference throws if the content isn't a SlotContent, so no null check is
        // needed.
        auto& content = dynamic_cast<SlotContent&>(*c.content);
        std::vector<std::string> variables;
        for (const auto* type : content.GetVariables())
            variables.push_back(type->FullName());
        EXPECT_EQ(variables, std::vector<std::string>{"KMatchThree.Core.LayeredVariable"}) << c.name;
        auto layers = std::make_shared<LayeredVariable>();
        layers->count = 3;
        // The variable's count ends up as the current layer, replacing the default of 1 or 0.
        content.SetupVariable(layers);
        EXPECT_EQ(c.content->layer(), 3) << c.name;
    }

    Board board({"."});
    auto first = board.Put<Jelly>(0, 0);
    auto second = board.Put<Jelly>(0, 0);
    auto simple = board.Put<SimpleModifier>(0, 0);
    // Two modifiers of the same class may share a slot, and the list keeps the order in which they
    // were put there.
    EXPECT_EQ(*board.At(0, 0)->GetAllContent<KMatchThree::Core::SlotModifier>(),
              (std::vector<std::shared_ptr<KMatchThree::Core::SlotModifier>>{first, second, simple}));
}

TEST(Modifier, StoredKeysRoundTrip) {
    Jelly jelly;
    jelly.SetID("Jelly");
    jelly.SetLayer(2);
    jelly.SetLayerDownEffect("Splash");
    std::string text = Serializator::ToTextData(jelly);
    // The ID key appears twice, and both places must stay for the text to match. Keys without a
    // value are written with nothing after the colon. Setting the layer to 2 leaves layersCount at
    // its default of 1.
    EXPECT_EQ(
        text,
        " {\n\t\"type\":\"KMatchThree.Core.Jelly\",\n\t\"ID\":\"Jelly\",\n\t\"storageElementFlags\":\"0\",\n"
        "\t\"ID\":\"Jelly\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"destroyingEffect\":,\n"
        "\t\"scoreReward\":\"1\",\n\t\"destroyingDelay\":\"0.2\",\n\t\"layer\":\"2\",\n"
        "\t\"layersCount\":\"1\",\n\t\"layerScoreReward\":\"1\",\n\t\"layerDownEffect\":\"Splash\",\n"
        "\t\"color\":\"255.255.255.255\"\n}");
    auto back = Serializator::FromTextData<Jelly>(text);
    ASSERT_NE(back, nullptr);
    // Writing the copy again compares all stored fields at once, without naming them.
    EXPECT_EQ(Serializator::ToTextData(*back), text);

    // A stored simple modifier takes its layers from the text.
    auto simple = Serializator::FromTextData<SimpleModifier>(
        R"( {"type":"KMatchThree.Core.SimpleModifier","ID":"Ice","scoreReward":"3","layer":"2",)"
        R"("layersCount":"2"})");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->scoreReward(), 3);
    EXPECT_EQ(simple->layer(), 2);
    EXPECT_EQ(simple->layersCount(), 2);
    // The text has no layerScoreReward, so the default of 0 stays.
    EXPECT_EQ(simple->layerScoreReward(), 0);
}

} // namespace
