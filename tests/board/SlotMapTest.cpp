/*
 * Checks the slot map of a board: how a bake links the slots, finds falling targets and measures
 * the board, and how contents, selection and the drawn body follow the map. A test builds a Board
 * from text rows, the first row being the top one, then changes the map and bakes again. Slots sit
 * in all while they are on the board and in hidden while they are off it, and a bake links those
 * in all. It sets the links first, then raises onBaked, then works out the falling targets, so a
 * handler can still change the targets. Contents reach their slots through slotModule.
 */
#include "tests/board/SlotFixtures.h"

#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "serialization/EngineErrorLog.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::MultipleSlotModule;
using KMatchThree::Core::SingleSlotModule;
using KMatchThree::Core::SlotContent;
using KMatchThree::Core::SlotsBody;
using KMatchThree::Core::TempSlotModule;
using Platform::SideFlags;

using SlotList = std::vector<std::shared_ptr<Slot>>;

// Gives the coordinates in the map's own storage order, which need not be the order of the
// coordinates.
std::vector<GridPoint> Walk(const Slots& slots) { return slots.all.Keys(); }

// Moves a slot off the board the way the layer node does.
void HideSlot(Board& board, GridPoint coordinate) {
    // The pointer is fetched before the removal, because the coordinate no longer leads to the
    // slot once it has left all.
    auto slot = board.slots->Get(coordinate);
    board.slots->all.Remove(coordinate);
    board.slots->hidden.Add(coordinate, slot);
}

void ShowSlot(Board& board, GridPoint coordinate) {
    // The slot must be hidden already: the result of Find is dereferenced without a check.
    auto slot = *board.slots->hidden.Find(coordinate);
    board.slots->hidden.Remove(coordinate);
    board.slots->all.Add(coordinate, slot);
}

TEST(SlotMap, TheBakeLinksEightSidesAndNullOnABoardWithAHole) {
    Board board({"...", ". .", "..."});
    board.slots->Bake();
    auto corner = board.At(0, 0);
    std::vector<SideFlags> keys = corner->nearSlot.Keys();
    // The keys are fixed even where no neighbour exists, so a missing side is a null link and not
    // a missing key. Their order is part of the check.
    EXPECT_EQ(keys, (std::vector<SideFlags>{SideFlags::Right, SideFlags::TopRight, SideFlags::Top,
                                            SideFlags::TopLeft, SideFlags::Left, SideFlags::BottomLeft,
                                            SideFlags::Bottom, SideFlags::BottomRight, SideFlags::Null}));
    EXPECT_EQ((*corner)[SideFlags::Right], board.At(1, 0));
    EXPECT_EQ((*corner)[SideFlags::Top], board.At(0, 1));
    // The hole and the outside of the board give none.
    for (SideFlags side : {SideFlags::TopRight, SideFlags::TopLeft, SideFlags::Left, SideFlags::BottomLeft,
                           SideFlags::Bottom, SideFlags::BottomRight, SideFlags::Null})
        EXPECT_EQ((*corner)[side], nullptr) << Platform::Sides::ToString(side);
    // (0, 1) and (2, 2) both touch the hole at (1, 1), one from the left and one from the upper
    // right.
    EXPECT_EQ((*board.At(0, 1))[SideFlags::Right], nullptr);
    EXPECT_EQ((*board.At(2, 2))[SideFlags::BottomLeft], nullptr);
    EXPECT_EQ((*board.At(2, 2))[SideFlags::Left], board.At(1, 2));
    for (auto& [coordinate, slot] : board.slots->all) {
        EXPECT_EQ(slot->nearSlot.Count(), 9u);
        EXPECT_EQ(slot->slots(), board.slots);
    }
    // The hole stops the middle column falling; the outer columns fall.
    EXPECT_EQ(board.At(1, 2)->falling.At(SideFlags::Bottom).lock(), nullptr);
    // (2, 2) falls to (2, 1), as the right column has no gap. (1, 2) has the hole directly beneath
    // it and gets no target.
    EXPECT_EQ(board.At(2, 2)->falling.At(SideFlags::Bottom).lock(), board.At(2, 1));
}

TEST(SlotMap, AHiddenSlotKeepsItsFallingKeysButLosesLinksAndTargets) {
    Board board({"...", "...", "..."});
    board.slots->Bake();
    ASSERT_EQ(board.At(2, 2)->falling.At(SideFlags::Bottom).lock(), board.At(2, 1));
    auto hiddenSlot = board.At(2, 1);
    // A second key with an empty target shows that the bake keeps the key set as it finds it, and
    // not just the usual Bottom key.
    hiddenSlot->falling.Add(SideFlags::Left, {});
    HideSlot(board, {2, 1});
    board.slots->Bake();

    // The slot had a live target at Bottom before it was hidden. The bake empties that target but
    // leaves the key, so the falling directions are still known when the slot is shown again.
    EXPECT_EQ(hiddenSlot->falling.Keys(), (std::vector<SideFlags>{SideFlags::Bottom, SideFlags::Left}));
    for (auto& [side, target] : hiddenSlot->falling)
        EXPECT_EQ(target.lock(), nullptr);
    for (auto& [side, neighbour] : hiddenSlot->nearSlot)
        EXPECT_EQ(neighbour.lock(), nullptr);
    // Its neighbours on the board see a gap there.
    EXPECT_EQ((*board.At(2, 2))[SideFlags::Bottom], nullptr);
    EXPECT_EQ((*board.At(1, 1))[SideFlags::Right], nullptr);
    // The upper slot lost its target through the same bake, since the slot it fell to is no longer
    // in all.
    EXPECT_EQ(board.At(2, 2)->falling.At(SideFlags::Bottom).lock(), nullptr);
}

TEST(SlotMap, ALinkCutInOnBakedChangesTheTargetsOfTheSameBake) {
    Board board({".", "."});
    auto top = board.At(0, 1);
    board.slots->Bake();
    EXPECT_EQ(top->falling.At(SideFlags::Bottom).lock(), board.At(0, 0));
    int baked = 0;
    board.slots->onBaked += [&] {
        ++baked;
        // The link is cut after the bake has set it and before the targets are read from it.
        // Cutting it before Bake would not last, as the bake would link the two slots again.
        top->Set(SideFlags::Bottom, nullptr);
    };
    board.slots->Bake();
    EXPECT_EQ(baked, 1);
    EXPECT_EQ(top->falling.At(SideFlags::Bottom).lock(), nullptr);
}

TEST(SlotMap, TheEdgeHoldsEverySlotRectangle) {
    Board empty(std::vector<std::string>{});
    empty.slots->Bake();
    // With no slots to measure, the edge is a fixed 3.5 by 3.5 rectangle at the origin, not an
    // empty one.
    EXPECT_EQ(empty.slots->edge, Platform::Rect(0, 0, 3.5f, 3.5f));

    // The slots are (0, 1), (1, 1) and (0, 0). Two cells of 0.7 give 1.4 each way, and the missing
    // (1, 0) does not shrink the rectangle.
    Board board({"..", ". "});
    board.slots->Bake();
    EXPECT_FLOAT_EQ(board.slots->edge.x, 0);
    EXPECT_FLOAT_EQ(board.slots->edge.y, 0);
    EXPECT_FLOAT_EQ(board.slots->edge.width, 1.4f);
    EXPECT_FLOAT_EQ(board.slots->edge.height, 1.4f);
    // The wide slot now spans -0.5 to 1.2 across. Its right side stays inside the 1.4 reached by
    // (1, 1), so the edge grows on the left alone: 1.4 + 0.5 = 1.9.
    board.Put<TWideTag>(0, 0)->grow = 0.5f;
    board.slots->Bake();
    EXPECT_FLOAT_EQ(board.slots->edge.x, -0.5f);
    EXPECT_FLOAT_EQ(board.slots->edge.width, 1.9f);
}

TEST(SlotMap, ABigContentCoversTheSlotsOfItsShapeThatExist) {
    struct Case {
        GridPoint anchor;
        std::vector<GridPoint> covered;
    };
    // The shape is two by two, going right and up from the anchor. At (2, 2) three of its cells
    // fall outside the board, and at (2, 0) the right column does, so just the cells with a slot
    // are covered. They are listed column by column.
    for (auto& c : {Case{{1, 1}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}}, Case{{2, 2}, {{2, 2}}},
                    Case{{2, 0}, {{2, 0}, {2, 1}}}}) {
        // Declared before the board, whose slots raise events into them until it is gone.
        int added = 0, removed = 0;
        Board board({"...", "...", "..."});
        for (auto& [coordinate, slot] : board.slots->all)
            slot->onAddContent += [&](const std::shared_ptr<SlotContent>&) { ++added; };
        auto big = board.Put<TBigBox>(c.anchor.x, c.anchor.y);
        SlotList expected;
        for (auto point : c.covered)
            expected.push_back(board.At(point.x, point.y));
        EXPECT_EQ(big->slotModule->Slots(), expected) << c.anchor.ToString();
        EXPECT_EQ(big->slotModule->Center(), c.anchor);
        // Only the centre announces it; the covered slots are linked silently.
        EXPECT_EQ(added, 1);
        for (auto& slot : expected) {
            EXPECT_EQ(slot->GetCurrentContent(), big);
            EXPECT_TRUE(slot->HasContent<TBigBox>());
        }
        // The result has one entry per covered slot, so the same block comes back several times.
        EXPECT_EQ(big->slotModule->GetContent<Block>().size(), expected.size());
        EXPECT_TRUE(big->slotModule->HasBaseContent<Block>());

        // Leaving the board leaves every covered slot.
        for (auto& slot : expected)
            slot->onRemoveContent +=
                [&removed, held = big.get()](const std::shared_ptr<SlotContent>& content) {
                    // The content is compared by address and the handler holds no shared pointer,
                    // so the handler does not keep the content alive.
                    removed += content.get() == held;
                };
        big->BreakParent();
        // Unlike the arrival, the departure is announced by each covered slot: four events for the
        // anchor (1, 1), one for (2, 2) and two for (2, 0).
        EXPECT_EQ(removed, static_cast<int>(expected.size()));
        for (auto& slot : expected)
            EXPECT_EQ(slot->GetCurrentContent(), nullptr);
        EXPECT_FALSE(big->slotModule->HasSlot());
        // A module for several slots answers Null once it has no centre.
        EXPECT_EQ(big->slotModule->Center(), GridPoint::Null());
    }
}

TEST(SlotMap, ABigContentMovedToAnotherSlotRelinksItsShape) {
    Board board({"...", "..."});
    auto big = board.Put<TBigBox>(0, 0);
    // The old shape covers columns 0 and 1, the new one columns 1 and 2. Column 1 belongs to both,
    // so its slots must end with a single entry for the block, which the last loop checks.
    board.At(1, 0)->AddContent(big);
    EXPECT_EQ(big->slotModule->Slots(),
              (SlotList{board.At(1, 0), board.At(1, 1), board.At(2, 0), board.At(2, 1)}));
    EXPECT_EQ(board.At(0, 0)->GetCurrentContent(), nullptr);
    EXPECT_EQ(board.At(0, 1)->GetCurrentContent(), nullptr);
    for (auto& slot : big->slotModule->Slots())
        EXPECT_EQ(*slot->GetAllContent<Block>(), std::vector<std::shared_ptr<Block>>{big});
}

// Writes each selection callback into a shared log under the chip's name, so a test can compare
// the exact order of calls.
class SelectionChip final : public TChip {
public:
    // Not owned. It must be set before the chip is selected, as the callbacks use it without a
    // null check, and the vector must live as long as callbacks can come.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnSelect() override { log->push_back("select " + name); }
    void OnUnselect() override { log->push_back("unselect " + name); }
};

TEST(SlotMap, SelectionKeepsOneEntryPerSlotAndClearsInOrder) {
    std::vector<std::string> log;
    Board board({"..."});
    for (int x = 0; x < 3; ++x) {
        auto chip = std::make_shared<SelectionChip>();
        chip->log = &log;
        chip->name = std::to_string(x);
        board.Put(x, 0, chip);
    }
    auto a = board.At(0, 0), b = board.At(1, 0), c = board.At(2, 0);
    board.slots->Select(b);
    board.slots->Select(a);
    // The second Select of b neither moves it nor calls its chip again: the log holds one "select
    // 1".
    board.slots->Select(b);
    EXPECT_EQ(board.slots->selection, (SlotList{b, a}));
    board.slots->Unselect(c);
    // The explicit std::ptrdiff_t picks the overload that takes an index. With two entries, 2 is
    // just past the end and -1 is before the start, and both are ignored.
    board.slots->Unselect(std::ptrdiff_t{2});
    board.slots->Unselect(std::ptrdiff_t{-1});
    EXPECT_EQ(board.slots->selection, (SlotList{b, a}));
    board.slots->Select(c);
    // Index 0 is b at this point, from the list b, a, c, so the log gets "unselect 1".
    board.slots->Unselect(std::ptrdiff_t{0});
    EXPECT_EQ(board.slots->selection, (SlotList{a, c}));
    // The remaining entries are unselected from front to back: a, then c.
    board.slots->ClearSelection();
    EXPECT_TRUE(board.slots->selection.empty());
    EXPECT_FALSE(a->isSelected);
    EXPECT_EQ(log, (std::vector<std::string>{"select 1", "select 0", "select 2", "unselect 1", "unselect 0",
                                             "unselect 2"}));
}

TEST(SlotMap, AShownSlotTakesTheMostRecentlyFreedPlace) {
    Board board({"...."});
    EXPECT_EQ(Walk(*board.slots), (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    HideSlot(board, {1, 0});
    HideSlot(board, {3, 0});
    // Places 1 and 3 were freed in that order, so (1, 0) takes place 3, the last one freed, and is
    // now walked after (2, 0).
    ShowSlot(board, {1, 0});
    EXPECT_EQ(Walk(*board.slots), (std::vector<GridPoint>{{0, 0}, {2, 0}, {1, 0}}));
    // One free place is left, place 1, so (3, 0) lands between (0, 0) and (2, 0).
    ShowSlot(board, {3, 0});
    EXPECT_EQ(Walk(*board.slots), (std::vector<GridPoint>{{0, 0}, {3, 0}, {2, 0}, {1, 0}}));
    board.slots->Bake();
    // Links are found by coordinate, so the changed walking order does not affect them.
    EXPECT_EQ((*board.At(1, 0))[SideFlags::Right], board.At(2, 0));
}

TEST(SlotMap, ModulesWithoutSlotsAndTheSlotsOwnModule) {
    SingleSlotModule single;
    EXPECT_TRUE(single.Slots().empty());
    EXPECT_FALSE(single.HasSlot());
    EXPECT_EQ(single.Position(), Platform::Vector2());
    // The two module kinds differ without a slot: a single one throws when asked for its centre, a
    // multiple one returns Null.
    EXPECT_THROW(single.Center(), Kovrel::NullReferenceError);
    MultipleSlotModule multiple;
    EXPECT_EQ(multiple.Center(), GridPoint::Null());
    EXPECT_EQ(multiple.Slot(), nullptr);

    Board board({".."});
    auto slot = board.At(1, 0);
    auto own = slot->GetTempModule();
    // A slot hands out the same module on a second request.
    EXPECT_EQ(slot->GetTempModule(), own);
    std::vector<std::string> engineLog;
    // SetSink returns the sink it replaces, which is put back after the two calls so that later
    // errors go where they went before.
    auto previous = Kovrel::Serialization::EngineErrorLog::SetSink(
        [&](const std::string& text) { engineLog.push_back(text); });
    // The module belongs to its slot and cannot be moved or emptied. Both calls log an error and
    // change nothing, so it still reports (1, 0).
    own->SetCenterSlot(board.At(0, 0));
    own->Remove(slot);
    Kovrel::Serialization::EngineErrorLog::SetSink(previous);
    EXPECT_EQ(engineLog, (std::vector<std::string>{"It is not supported!", "It is not supported!"}));
    EXPECT_EQ(own->Slots(), SlotList{slot});
    EXPECT_EQ(own->Center(), GridPoint(1, 0));
    EXPECT_EQ(own->Position(), slot->Position());

    // A single module's typed content is its slot's first of the kind, while it is alive.
    auto chip = board.Put<TChip>(0, 0);
    EXPECT_EQ(chip->slotModule->GetContent<TChip>(), std::vector<std::shared_ptr<TChip>>{chip});
    EXPECT_TRUE(chip->slotModule->GetContent<TBox>().empty());
    EXPECT_TRUE(chip->slotModule->HasContent<TChip>());
}

TEST(SlotMap, TheBodyIsRebuiltAfterItsShowAndHiddenBeforeTheKill) {
    Board board({"..", ".."}, 7, BoardBody);
    board.slots->FirstBake();
    auto body = std::dynamic_pointer_cast<SlotsBody>(board.slots->slotsBody);
    ASSERT_NE(body, nullptr);
    // FirstBake leaves the show running, and the bakes below depend on that state.
    EXPECT_TRUE(body->IsAnimating());
    // The first rebuild came before the show started: the plate and a sprite per slot.
    auto cells = board.slots->all.Keys();
    EXPECT_EQ(body->slotRenderer->GetSlots(), cells);
    ASSERT_EQ(body->Slots().size(), 4u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto object = body->Slots()[i]->Owner();
        // Sprites stand at cell centres: column 0 gives 0.5 * 0.7 = 0.35, column 1 gives 1.05.
        // They follow the order of the map's keys.
        EXPECT_FLOAT_EQ(object->LocalPosition().x, (cells[i].x + 0.5f) * 0.7f);
        EXPECT_FLOAT_EQ(object->LocalPosition().y, (cells[i].y + 0.5f) * 0.7f);
    }

    // A bake during the show waits for its end; later bakes reuse the sprites.
    HideSlot(board, {1, 1});
    board.slots->Bake();
    // The renderer still has the old four slots, although all holds three by now.
    EXPECT_EQ(body->slotRenderer->GetSlots().size(), 4u);
    int frames = 0;
    // The cap of ten frames ends the loop even if the animation never stops. The count is used
    // again for the hiding.
    while (body->IsAnimating() && frames < 10) {
        board.Frame();
        ++frames;
    }
    EXPECT_FALSE(body->IsAnimating());
    EXPECT_EQ(body->slotRenderer->GetSlots(), board.slots->all.Keys());
    auto sprites = body->Slots();
    board.slots->Bake();
    EXPECT_EQ(body->Slots(), sprites);
    int shown = 0;
    // Active sprites are counted, not list entries, so the total must match the three slots left
    // on the board.
    for (auto& sprite : body->Slots())
        shown += sprite->Owner()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);

    board.slots->HideAndKill();
    EXPECT_TRUE(body->IsAnimating());
    EXPECT_TRUE(board.slots->IsAlive());
    // The slots stay alive while the body hides. The wait is the number of frames counted for the
    // show, plus one for the kill.
    board.Frames(frames + 1);
    EXPECT_FALSE(board.slots->IsAlive());
}

} // namespace
