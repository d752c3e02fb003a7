/*
 * Checks two small scene components: a hand that moves between the two cells of a suggested move,
 * and a picker that sets a sprite when its object is activated. The hand tests run on a TurnBoard,
 * whose frames move the hand and whose gameplay announces the next turn; the picker needs no
 * board.
 */
#include "board/Slot.h"
#include "board/Slots.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "presentation/HelperHand.h"
#include "presentation/SetRandomSprite.h"
#include "tests/level/TurnFixtures.h"

#include <gtest/gtest.h>

// The hint hand's to and fro, its end at the next turn, and the random sprite.
namespace {

using KMatchThree::Core::HelperHand;
using KMatchThree::Core::MatchThreeGameplay;
using KMatchThree::Core::Slot;
using Platform::GridPoint;

struct Hand {
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Hand");
    std::shared_ptr<HelperHand> hand = std::make_shared<HelperHand>();
    Hand() { object->AddComponent(hand); }
    // The hand's object may already be gone, because an animated hand destroys it after the next
    // turn.
    ~Hand() {
        if (!object->IsDestroyed())
            object->Destroy();
    }
    Platform::Vector2 At() const {
        auto position = object->LocalPosition();
        return {position.x, position.y};
    }
};

TEST(HelperHand, GoesToAndFroEveryFourSecondsOfSpaceTimeUntilTheNextTurn) {
    TurnTests::TurnBoard board({"aab", "bba"});
    Hand hand;
    MatchThreeGameplay::Move move;
    move.A = GridPoint(0, 0);
    move.B = GridPoint(1, 0);
    hand.hand->Animate(move, board.field);
    const auto start = Slot::CellCenter(move.A);
    const auto end = Slot::CellCenter(move.B);
    EXPECT_NEAR(hand.At().x, start.x, 1e-5);
    // Half a round trip: 32 frames reach the far cell and 32 more return, so a full cycle takes 64
    // frames.
    board.Frames(32);
    EXPECT_NEAR(hand.At().x, end.x, 1e-3);
    board.Frames(32);
    EXPECT_NEAR(hand.At().x, start.x, 1e-3);
    board.gameplay->OnNextTurn();
    board.Frames(2);
    EXPECT_TRUE(hand.object->IsDestroyed());
}

TEST(HelperHand, AMoveToACellWithoutASlotLeavesTheHandWhereItIs) {
    TurnTests::TurnBoard board({"aab", "bba"});
    Hand hand;
    hand.object->SetLocalPosition({5, 5, 0});
    MatchThreeGameplay::Move move;
    move.A = GridPoint(2, 1);
    // The board is three columns wide, so x = 3 lies just past the last column while move.A is
    // still on the board.
    move.B = GridPoint(3, 1);
    hand.hand->Animate(move, board.field);
    board.Frames(20);
    // No animation began, so the next turn has nothing to end and the object survives.
    board.gameplay->OnNextTurn();
    board.Frames(2);
    EXPECT_FALSE(hand.object->IsDestroyed());
    EXPECT_EQ(hand.At().x, 5.0f);
}

TEST(SetRandomSprite, ShowsOneOfItsSpritesOrNoneWithoutAny) {
    auto object = Platform::SceneObject::Create("Sprite");
    // The object starts inactive so that each SetActive(true) below is a real activation, which is
    // when the sprite is chosen.
    object->SetActive(false);
    auto renderer = object->AddComponent<Platform::SpriteRenderer>();
    auto picker = object->AddComponent<KMatchThree::Core::SetRandomSprite>();
    auto only = std::make_shared<Platform::Sprite>();
    picker->sprites = {only};
    for (int i = 0; i < 3; ++i) {
        object->SetActive(true);
        EXPECT_EQ(renderer->GetSprite(), only);
        object->SetActive(false);
    }
    // The renderer still holds the earlier sprite, so a null afterwards shows that an empty list
    // clears it.
    picker->sprites.clear();
    object->SetActive(true);
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    object->Destroy();
}

} // namespace
