/*
 * Checks a single slot: how it orders and looks up its contents, what a hit reaches and scores,
 * where things fall from it, and how it is selected, disabled and removed. A slot keeps one list
 * per base kind in a fixed order, and the current content, the current colour and the reach of a
 * hit all follow from that order. Adding a content also updates its slotModule, so the slot and
 * the module must agree afterwards. Falling targets are worked out in a bake and filtered again
 * when they are asked for, so a block placed after the bake still counts.
 */
#include "tests/board/SlotFixtures.h"

#include "board/Effect.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::SlotContent;
using Kovrel::Utilities::TypeOf;
using Platform::SideFlags;

// Names the untyped overload once, with a plain vector as its result, so that the checks below can
// compare it directly.
std::vector<std::shared_ptr<SlotContent>> Contents(const Slot& slot) { return slot.GetAllContent(); }

TEST(Slot, ListsFollowTheContentOrderWhateverTheArrival) {
    Board board({"."});
    auto slot = board.At(0, 0);
    // Every slot starts with one empty list per base kind, in content order.
    std::vector<const Kovrel::Utilities::TypeInfo*> kinds;
    for (auto& [kind, list] : slot->content)
        kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<const Kovrel::Utilities::TypeInfo*>{&TypeOf<Block>(), &TypeOf<Chip>(),
                                                                       &TypeOf<SlotModifier>(),
                                                                       &TypeOf<ChipGenerator>()}));
    EXPECT_EQ(slot->GetCurrentContent(), nullptr);
    EXPECT_EQ(slot->GetCurrentColor(), ItemColorInfo::None);

    // The contents arrive in the reverse of the content order. Each new one therefore comes before
    // the earlier ones and becomes the current content.
    auto generator = board.Put<TGenerator>(0, 0);
    EXPECT_EQ(slot->GetCurrentContent(), generator);
    auto tag = board.Put<TTag>(0, 0);
    EXPECT_EQ(slot->GetCurrentContent(), tag);
    auto chip = std::make_shared<TChip>();
    chip->SetColorInfo(ItemColorInfo::ByID(2));
    board.Put(0, 0, chip);
    EXPECT_EQ(slot->GetCurrentContent(), chip);
    auto box = board.Put<TBox>(0, 0);
    EXPECT_EQ(slot->GetCurrentContent(), box);
    EXPECT_EQ(Contents(*slot), (std::vector<std::shared_ptr<SlotContent>>{box, chip, tag, generator}));
    // The box is not coloured, so the chip under it gives the colour.
    EXPECT_EQ(slot->GetCurrentColor(), ItemColorInfo::ByID(2));
    EXPECT_TRUE(slot->IsFilled());

    // Taking the contents off from the top brings back the next kind each time.
    slot->RemoveContent(box);
    EXPECT_EQ(slot->GetCurrentContent(), chip);
    slot->RemoveContent(chip);
    EXPECT_EQ(slot->GetCurrentContent(), tag);
    // The modifier and the generator are still in the slot, but neither makes it count as filled.
    EXPECT_FALSE(slot->IsFilled());
    slot->RemoveContent(tag);
    EXPECT_EQ(slot->GetCurrentContent(), generator);
}

TEST(Slot, TypedQueriesMapATypeToItsBaseKind) {
    Board board({"."});
    auto slot = board.At(0, 0);
    auto tag = board.Put<TTag>(0, 0);
    auto jelly = board.Put<TJelly>(0, 0);

    // Only the first content of the kind's list is looked at; HasContent looks at all of it.
    EXPECT_EQ(slot->GetContent<TJelly>(), nullptr);
    EXPECT_TRUE(slot->HasContent<TJelly>());
    EXPECT_EQ(slot->GetContent<TTag>(), tag);
    EXPECT_EQ(slot->GetContent<SlotModifier>(), tag);
    EXPECT_FALSE(slot->HasContent<TChip>());
    EXPECT_EQ(slot->GetContent<Block>(), nullptr);

    // A list keyed by the base kind exists (empty) for chips; none is keyed by a concrete kind.
    auto chips = slot->GetAllContent<Chip>();
    ASSERT_TRUE(chips.has_value());
    EXPECT_TRUE(chips->empty());
    // No value means that no list has this key, which differs from the empty list returned for
    // Chip.
    EXPECT_FALSE(slot->GetAllContent<TChip>().has_value());
    // Looks for a list under exactly the given type, so the jelly is not found by its own type.
    // For Chip the list exists but is empty, which also gives false.
    EXPECT_FALSE(slot->HasBaseContent<TJelly>());
    EXPECT_TRUE(slot->HasBaseContent<SlotModifier>());
    EXPECT_FALSE(slot->HasBaseContent<Chip>());
    auto modifiers = slot->GetAllContent<SlotModifier>();
    ASSERT_TRUE(modifiers.has_value());
    EXPECT_EQ(modifiers->size(), 2u);
    // An interface is mapped through the storage's prototypes; without one it finds nothing.
    EXPECT_EQ(slot->GetContent<IColored>(), nullptr);
}

TEST(Slot, AUniqueContentEvictsTheOthersOfItsKindButDoesNotKillThem) {
    // Declared before the board, whose slots raise events into it until it is gone.
    std::vector<std::string> events;
    Board board({"..", ".."});
    auto a = board.At(0, 0), b = board.At(1, 0);
    auto oldChip = board.Put<TChip>(0, 0);
    auto newChip = board.Put<TChip>(1, 0);
    // The handlers outlive this scope's chips (the board goes last), so they name them by address.
    auto name = [oldOne = oldChip.get(), newOne = newChip.get()](const std::shared_ptr<SlotContent>& c) {
        // Compares addresses only, so the handlers hold no shared pointer to the chips.
        return std::string(c.get() == newOne ? "new" : c.get() == oldOne ? "old" : "?");
    };
    a->onAddContent +=
        [&events, name](const std::shared_ptr<SlotContent>& c) { events.push_back("A+" + name(c)); };
    a->onRemoveContent +=
        [&events, name](const std::shared_ptr<SlotContent>& c) { events.push_back("A-" + name(c)); };
    b->onRemoveContent +=
        [&events, name](const std::shared_ptr<SlotContent>& c) { events.push_back("B-" + name(c)); };

    // The chip leaves its old slot before it enters the new one, which gives the order "B-new",
    // "A+new".
    a->AddContent(newChip);
    // The evicted chip only loses this slot: no event, still alive, no slot in its module.
    EXPECT_EQ(events, (std::vector<std::string>{"B-new", "A+new"}));
    EXPECT_EQ(Contents(*a), (std::vector<std::shared_ptr<SlotContent>>{newChip}));
    EXPECT_TRUE(Contents(*b).empty());
    EXPECT_TRUE(oldChip->IsAlive());
    EXPECT_FALSE(oldChip->slotModule->HasSlot());
    // The module of the moved chip points to a, while the evicted chip's module has no slot left.
    EXPECT_EQ(newChip->slotModule->Slot(), a);

    // Modifiers share a slot; adding one again keeps a single entry.
    auto tag = board.Put<TTag>(0, 0);
    auto jelly = board.Put<TJelly>(0, 0);
    // Adding the tag again takes out its old entry and puts it at the end, so the list changes
    // from tag, jelly to jelly, tag.
    a->AddContent(tag);
    EXPECT_EQ(*a->GetAllContent<SlotModifier>(), (std::vector<std::shared_ptr<SlotModifier>>{jelly, tag}));
}

TEST(Slot, AnEvictedBigContentKeepsItsOtherLinks) {
    Board board({"...", "..."});
    auto big = board.Put<TBigBox>(0, 0);
    ASSERT_EQ(big->slotModule->Slots().size(), 4u);
    // The block covers (0, 0), (0, 1), (1, 0) and (1, 1). Both contents are blocks, and a slot
    // keeps one block, so the new box pushes the big one out of (1, 1) alone.
    auto intruder = board.Put<TBox>(1, 1);
    // The box took (1, 1) from the big block; its three other slots still list it.
    EXPECT_EQ(board.At(1, 1)->GetCurrentContent(), intruder);
    auto left = big->slotModule->Slots();
    EXPECT_EQ(left, (std::vector<std::shared_ptr<Slot>>{board.At(0, 0), board.At(0, 1), board.At(1, 0)}));
    for (auto& slot : left)
        EXPECT_EQ(slot->GetCurrentContent(), big);
}

TEST(Slot, RemovingAContentTheSlotDoesNotHoldStillRaisesTheEvent) {
    int removed = 0;
    Board board({".."});
    auto chip = board.Put<TChip>(1, 0);
    board.At(0, 0)->onRemoveContent += [&](const std::shared_ptr<SlotContent>&) { ++removed; };
    // The chip sits in (1, 0), while the removal is asked of (0, 0). The event is raised without
    // checking whether the slot held the content.
    board.At(0, 0)->RemoveContent(chip);
    EXPECT_EQ(removed, 1);
    // The chip's own slot is untouched.
    EXPECT_EQ(board.At(1, 0)->GetCurrentContent(), chip);
    EXPECT_EQ(chip->slotModule->Slot(), board.At(1, 0));
}

TEST(Slot, AddingNeedsAContentThatJoinedTheField) {
    Board board({"."});
    // A chip that was only constructed has not joined the field and is refused in the same way as
    // a null pointer.
    EXPECT_THROW(board.At(0, 0)->AddContent(std::make_shared<TChip>()), Kovrel::NullReferenceError);
    EXPECT_THROW(board.At(0, 0)->AddContent(nullptr), Kovrel::NullReferenceError);
}

// What a hit on a slot reaches, by what the slot holds.
TEST(Slot, HitsReachTheBlockAloneElseTheModifiersThenTheChip) {
    // The fill function puts the contents in, and the other fields say what one matching hit must
    // leave behind.
    struct Case {
        std::string name;
        std::function<void(Board&)> fill;
        // What Hit returns: the sum over the contents it reached.
        int points;
        // Layers left on the jelly (-1: none), whether the chip and the generator were reached.
        int jellyLayers;
        // Compared only where the slot still gives a chip after the hit. The case without a chip
        // carries false.
        bool chipHit;
    };
    const std::vector<Case> cases = {
        {"block over jelly and chip",
         [](Board& b) {
             // The block takes the whole hit: the jelly keeps both layers and the chip is not
             // touched.
             b.Put<TJelly>(0, 0)->SetLayer(2);
             b.Put<TChip>(0, 0);
             b.Put<TBox>(0, 0)->SetLayer(2);
         },
         2, 2, false},
        {"chip on a two-layer jelly",
         [](Board& b) {
             // Without a block the hit passes through both kinds: the jelly gives 1 point and
             // drops from two layers to one, the chip gives 10.
             b.Put<TJelly>(0, 0)->SetLayer(2);
             b.Put<TChip>(0, 0);
         },
         1 + 10, 1, true},
        {"jelly and generator only",
         [](Board& b) {
             // The generator adds no points and is not being destroyed afterwards, so a hit does
             // not reach it.
             b.Put<TGenerator>(0, 0);
             b.Put<TJelly>(0, 0)->SetLayer(2);
         },
         1, 1, false},
        {"a tag that is not destroyable",
         [](Board& b) {
             // The tag adds nothing and does not stop the hit, so the 10 points are the chip's.
             b.Put<TTag>(0, 0);
             b.Put<TChip>(0, 0);
         },
         10, -1, true},
    };
    // The board is new for each case, so no layers or chips carry over.
    for (auto& c : cases) {
        Board board({"."});
        board.Pool()->Open();
        c.fill(board);
        auto slot = board.At(0, 0);
        EXPECT_EQ(slot->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), c.points) << c.name;
        auto jelly = slot->GetAllContent<SlotModifier>();
        int layers = -1;
        // Goes through the whole modifier list, because a typed query would look at the first
        // entry only. The value -1 stays if no jelly is found.
        for (auto& modifier : *jelly)
            if (auto typed = std::dynamic_pointer_cast<TJelly>(modifier))
                layers = typed->layer();
        EXPECT_EQ(layers, c.jellyLayers) << c.name;
        if (auto chip = slot->GetContent<TChip>()) {
            EXPECT_EQ(chip->destroying(), c.chipHit) << c.name;
        }
        if (auto generator = slot->GetContent<TGenerator>()) {
            EXPECT_FALSE(generator->destroying()) << c.name;
        }
    }
}

TEST(Slot, AnEmptySlotOrADestroyedContentTakesNoHit) {
    Board board({"."});
    board.Pool()->Open();
    auto slot = board.At(0, 0);
    // With nothing in the slot the hit itself is not needed, so even null gives 0.
    EXPECT_EQ(slot->Hit(nullptr), 0);
    auto chip = board.Put<TChip>(0, 0);
    // The chip is still in the slot, but its mark is enough for the hit to give no points.
    chip->MarkAsDestroyed();
    EXPECT_EQ(slot->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 0);
    // A hit that reaches nothing must not leave a ticket open in the pool.
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);
}

// The score effect carries the colour it shows the points in.
ItemColorInfo LastEffectColor(Board& board) {
    // The last effect among the members of the field's context is taken as the latest one.
    auto effects = board.field->GetContext()->GetMembers<Kovrel::Effects::Effect>();
    if (effects.empty())
        return ItemColorInfo::None;
    // An effect without a repaint callback counts as having no colour, the same as no effect at
    // all.
    auto repaint = effects.back()->GetCallback<Kovrel::Effects::RepaintCallback>();
    return repaint ? repaint->colorInfo : ItemColorInfo::None;
}

TEST(Slot, HitAndScoreShowsThePointsInTheColourFromBeforeTheHit) {
    Board board({".."});
    board.Pool()->Open();
    auto first = std::make_shared<TPaintedBox>();
    first->SetColorInfo(ItemColorInfo::ByID(3));
    board.Put(0, 0, first);
    board.At(0, 0)->HitAndScore(board.HitOf({{0, 0}}, HitReason::Matching));
    // The painted box moves on to the next colour when hit, here from 3 to 4. That makes it
    // visible that the slot read the colour before the hit.
    EXPECT_EQ(first->colorInfo(), ItemColorInfo::ByID(4));
    EXPECT_EQ(LastEffectColor(board), ItemColorInfo::ByID(3));
    EXPECT_EQ(board.gameplay->score->Value(), 4);

    // A content hit directly shows its colour after the hit.
    auto second = std::make_shared<TPaintedBox>();
    second->SetColorInfo(ItemColorInfo::ByID(1));
    board.Put(1, 0, second);
    second->HitAndScore(board.HitOf({{1, 0}}, HitReason::Matching));
    // The same kind of box goes from 1 to 2, and the effect shows 2. The order of reading and
    // hitting is thus the reverse of the slot's.
    EXPECT_EQ(LastEffectColor(board), ItemColorInfo::ByID(2));
    // Each box gives 4 points, so the second hit brings the total to 8.
    EXPECT_EQ(board.gameplay->score->Value(), 8);
}

// Boards for the falling walk: '.' a free slot, 'o' an obstacle block, 'h' a hole block, ' ' no
// slot. Every slot falls toward Bottom.
TEST(Slot, FallingTargetsWalkThroughHolesButNeverAcrossObstacles) {
    using Gap = Block::BlockingType;
    // One column of cells, listed from top to bottom, with a starting slot and the slot it should
    // fall to.
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        // How a place without a slot counts during the walk: as a hole to pass through or as an
        // obstacle.
        Gap gap;
        GridPoint from;
        // No value means that the slot has nowhere to fall.
        std::optional<GridPoint> target;
    };
    // Two limits hold even when gaps count as holes. The neighbour directly below must exist, so a
    // gap there ends the walk at once. The walk also ends at the edge of the board: from (0, 2)
    // over holes at (0, 1) and (0, 0) no free slot follows, so there is no target.
    const std::vector<Case> cases = {
        {"free slot below", {".", "."}, Gap::Obstacle, {0, 1}, GridPoint(0, 0)},
        {"hole block below", {".", "h", "."}, Gap::Obstacle, {0, 2}, GridPoint(0, 0)},
        {"two holes below", {".", "h", "h", "."}, Gap::Obstacle, {0, 3}, GridPoint(0, 0)},
        {"obstacle below", {".", "o", "."}, Gap::Obstacle, {0, 2}, std::nullopt},
        {"bottom row", {".", "."}, Gap::Obstacle, {0, 0}, std::nullopt},
        {"direct neighbour missing", {".", " ", "."}, Gap::Hole, {0, 2}, std::nullopt},
        {"gap after a hole, gaps are holes", {".", "h", " ", "."}, Gap::Hole, {0, 3}, GridPoint(0, 0)},
        {"gap after a hole, gaps are obstacles", {".", "h", " ", "."}, Gap::Obstacle, {0, 3}, std::nullopt},
        {"only holes down to the edge", {".", "h", "h"}, Gap::Hole, {0, 2}, std::nullopt},
    };
    for (auto& c : cases) {
        // Obstacles and holes are blocks that stand in real slots. Their letters become '.' for
        // building the board, and the spaces stay as places without a slot.
        std::vector<std::string> plain = c.rows;
        for (auto& row : plain)
            for (auto& cell : row)
                if (cell != ' ')
                    cell = '.';
        Board board(plain);
        // Has to be set before the bake, which uses it to work out the targets.
        board.gameplay->nullSlotBlockingType = c.gap;
        int height = static_cast<int>(c.rows.size());
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < static_cast<int>(c.rows[static_cast<std::size_t>(row)].size()); ++x) {
                char cell = c.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
                // Rows are listed from the top while y counts from the bottom: of four rows, row 1
                // is y = 4 - 1 - 1 = 2.
                if (cell == 'o' || cell == 'h')
                    board.Put<TWall>(x, height - 1 - row)->blockingType =
                        cell == 'h' ? Gap::Hole : Gap::Obstacle;
            }
        // The walls must be in place by now, as a block added after the bake does not change the
        // stored targets.
        board.slots->Bake();
        auto slot = board.At(c.from.x, c.from.y);
        // The Bottom key is there in each case, even when its target is empty.
        ASSERT_EQ(slot->falling.Keys(), std::vector<SideFlags>{SideFlags::Bottom}) << c.name;
        auto target = slot->falling.At(SideFlags::Bottom).lock();
        if (c.target) {
            EXPECT_EQ(target, board.At(c.target->x, c.target->y)) << c.name;
            EXPECT_EQ(slot->GetFallingSlots(), std::vector<std::shared_ptr<Slot>>{target}) << c.name;
        } else {
            EXPECT_EQ(target, nullptr) << c.name;
        }
    }
}

TEST(Slot, FallingSlotsSkipInactiveTargetsAndInactiveSlotsGiveNone) {
    Board board({".", ".", "."});
    board.slots->Bake();
    auto top = board.At(0, 2), middle = board.At(0, 1);
    EXPECT_EQ(top->GetFallingSlots(), std::vector<std::shared_ptr<Slot>>{middle});
    // A block put in after the bake keeps the target but makes it inactive.
    board.Put<TBox>(0, 1);
    EXPECT_EQ(top->falling.At(SideFlags::Bottom).lock(), middle);
    EXPECT_TRUE(top->GetFallingSlots().empty());
    EXPECT_TRUE(middle->GetFallingSlots().empty());
    // Starts as Hole so that the change to Obstacle shows that IsBlocked wrote the type of the box
    // into it.
    Block::BlockingType blocking = Block::BlockingType::Hole;
    EXPECT_TRUE(middle->IsBlocked(blocking));
    EXPECT_EQ(blocking, Block::BlockingType::Obstacle);
    EXPECT_FALSE(top->IsBlocked(blocking));
    EXPECT_EQ(blocking, Block::BlockingType::Obstacle);
}

TEST(Slot, RemovingTheSlotHidesAndKillsItsContents) {
    int destroyedEvents = 0;
    Board board({".."});
    auto slot = board.At(0, 0);
    auto chip = board.Put<TChip>(0, 0);
    auto tag = board.Put<TTag>(0, 0);
    board.field->events->onSlotContentDestroyed +=
        [&](const std::shared_ptr<SlotContent>&) { ++destroyedEvents; };
    // The contents die with their slot, within the one frame that follows.
    slot->Kill();
    board.Frames(1);
    EXPECT_FALSE(chip->IsAlive());
    EXPECT_FALSE(tag->IsAlive());
    EXPECT_TRUE(chip->destroyed);
    // The chip is marked destroyed, but this is not a scored destruction: the field event is not
    // raised and the score stays 0.
    EXPECT_EQ(destroyedEvents, 0);
    EXPECT_EQ(board.gameplay->score->Value(), 0);
}

TEST(Slot, DisablingHidesTheContentsAndTouchesSkipIt) {
    Board board({"."});
    auto slot = board.At(0, 0);
    auto chip = board.Put<TChip>(0, 0);
    EXPECT_TRUE(slot->IsAvaliableForClick(0));
    slot->SetEnabled(false);
    // Disabling is checked after one frame, while enabling the slot again reaches the chip at
    // once, with no frame between.
    board.Frames(1);
    EXPECT_FALSE(slot->IsAvaliableForClick(0));
    EXPECT_FALSE(chip->IsEnabled());
    slot->SetEnabled(true);
    EXPECT_TRUE(chip->IsEnabled());
    EXPECT_TRUE(slot->IsInteractable());
}

TEST(Slot, SelectionMarksTheSlotOnce) {
    Board board({"."});
    auto slot = board.At(0, 0);
    // Without a content it is only marked.
    slot->OnSelect();
    EXPECT_TRUE(slot->isSelected);
    slot->OnUnselect();
    EXPECT_FALSE(slot->isSelected);
    // Unselecting a slot that is not selected is allowed and changes nothing.
    slot->OnUnselect();
    EXPECT_FALSE(slot->isSelected);
}

TEST(Slot, TheRectangleIsTheCellChangedByRectModifiers) {
    Board board({".."});
    auto slot = board.At(1, 0);
    // The position is the centre of the cell: (1 + 0.5) * 0.7 = 1.05 across and 0.5 * 0.7 = 0.35
    // up. The rectangle starts at the cell's left side, 0.7.
    EXPECT_FLOAT_EQ(slot->Position().x, 1.05f);
    EXPECT_FLOAT_EQ(slot->Position().y, 0.35f);
    auto plain = slot->GetRect();
    EXPECT_FLOAT_EQ(plain.x, 0.7f);
    EXPECT_FLOAT_EQ(plain.width, 0.7f);
    board.Put<TWideTag>(1, 0);
    // The two tags add up. The first keeps its default of 0.1 and the second has 0.2, so each side
    // moves out by 0.3: x is 0.7 - 0.3 = 0.4 and the width 0.7 + 0.6 = 1.3.
    board.Put<TWideTag>(1, 0)->grow = 0.2f;
    auto wide = slot->GetRect();
    EXPECT_FLOAT_EQ(wide.x, 0.4f);
    EXPECT_FLOAT_EQ(wide.width, 1.3f);
}

} // namespace
