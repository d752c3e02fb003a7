/*
 * Checks blocks, the slot content that takes a hit in place of what lies under it: their layers
 * and score, their cover over one or more slots, their effect on falling, the outlines they draw
 * and their stored text. Most tests build a small board from rows of characters, put content on
 * it, hit slots and then read the slots, the score or the body. A hit changes layer and score at
 * once, while clips and removal need frames to be stepped. Tests that name a body template call
 * PrepareBodies first, which registers the templates in the shared catalog.
 */
#include "tests/board/SlotFixtures.h"

#include "board/BigBlock.h"
#include "board/LayoutBlock.h"
#include "board/SetActiveLayerTrigger.h"
#include "board/SimpleBlock.h"
#include "board/SpriteLayerTrigger.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/SideFlags.h"
#include "platform/SpaceContext.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "serialization/EngineErrorLog.h"
#include "serialization/Serializator.h"
#include "tests/platform/ClipFixtures.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace SlotTests;
using KMatchThree::Core::BigSimpleBlock;
using KMatchThree::Core::LayoutBlock;
using KMatchThree::Core::SetActiveLayerTrigger;
using KMatchThree::Core::SimpleBlock;
using KMatchThree::Core::SlotContent;
using KMatchThree::Core::SlotRenderer;
using KMatchThree::Core::SlotsBody;
using KMatchThree::Core::SpriteLayerTrigger;
using Kovrel::Serialization::Serializator;
using Platform::SideFlags;

// A box body: the clips "LayerDown" and "Destroying" (two frames each), a "Crack" child shown
// from layer 2 up, and a "Face" sprite that takes the last-layer sprite at layer 1.
const char* const BoxBody = "BlockTests.Box";
// Slot bodies with a field-area renderer on a child, and one without a renderer.
const char* const Outline = "BlockTests.Outline";
// Built just like the first outline but under a second name, so a test can tell sharing by
// template name from sharing by content.
const char* const OtherOutline = "BlockTests.OtherOutline";
const char* const BareOutline = "BlockTests.BareOutline";

// The static keeps one instance for the whole run. The template and the expectations compare
// sprites by pointer, so a new sprite for each call would not match.
std::shared_ptr<Platform::Sprite> LastLayerSprite() {
    static auto sprite = [] {
        auto made = std::make_shared<Platform::Sprite>();
        made->name = "BlockTests.Cracked";
        return made;
    }();
    return sprite;
}

// Registers an object tree as a body template that bodies can be made from by name. The main
// catalog is shared by the process, so a name must not be used twice; the "BlockTests." prefix
// keeps these apart from other entries.
void AddTemplate(const std::string& name, const std::shared_ptr<Platform::SceneObject>& root) {
    root->SetName(name);
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "block tests");
}

// The renderer path is set in either case. Without the renderer it points to a child that does not
// exist, which is the state the missing renderer test needs.
std::shared_ptr<Platform::SceneObject> OutlineRoot(bool withRenderer) {
    auto root = std::make_shared<Platform::SceneObject>();
    auto body = std::make_shared<SlotsBody>();
    body->slotRendererPath = "Area";
    root->AddComponent(body);
    if (withRenderer) {
        auto area = std::make_shared<Platform::SceneObject>();
        area->SetName("Area");
        area->AddComponent(std::make_shared<SlotRenderer>());
        area->AddComponent(std::make_shared<Platform::MeshRenderer>());
        area->SetParent(root);
    }
    return root;
}

// Safe to repeat: the flag lets the first call do the work and later ones return, so no template
// is registered twice.
void PrepareBodies() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    PrepareOnce();

    auto box = std::make_shared<Platform::SceneObject>();
    auto library = std::make_shared<Platform::ClipLibrary>();
    for (const char* clip : {"LayerDown", "Destroying"})
        library->clips.push_back(PindlewoodTests::MoveClip(clip, 2 * Dt));
    box->AddComponent(library);
    box->AddComponent(std::make_shared<Platform::ClipPlayer>());
    auto crack = std::make_shared<Platform::SceneObject>();
    crack->SetName("Crack");
    // Only the layer is set. With the comparisons it is built with, the trigger shows its object
    // at its layer and above: on at 3 and 2, off at 1.
    auto shown = std::make_shared<SetActiveLayerTrigger>();
    shown->layer = 2;
    crack->AddComponent(shown);
    crack->SetParent(box);
    auto face = std::make_shared<Platform::SceneObject>();
    face->SetName("Face");
    face->AddComponent(std::make_shared<Platform::SpriteRenderer>());
    // Its layer is left as built, which is 1: the sprite appears when a block comes down to its
    // last layer.
    auto sprite = std::make_shared<SpriteLayerTrigger>();
    sprite->sprite = LastLayerSprite();
    face->AddComponent(sprite);
    face->SetParent(box);
    AddTemplate(BoxBody, box);

    AddTemplate(Outline, OutlineRoot(true));
    AddTemplate(OtherOutline, OutlineRoot(true));
    AddTemplate(BareOutline, OutlineRoot(false));
}

// Gives an empty string when the block has no body, the body has no player or no clip is current,
// so callers need no null checks.
std::string PlayingClip(const SlotContent& content) {
    auto body = content.BodyObject();
    auto player = body ? body->GetComponent<Platform::ClipPlayer>() : nullptr;
    return player && player->CurrentClip() ? player->CurrentClip()->name : "";
}

// Keeps the order of the slots, so comparing the result checks the order as well as the set.
std::vector<GridPoint> Coordinates(const std::vector<std::shared_ptr<Slot>>& slots) {
    std::vector<GridPoint> found;
    for (auto& slot : slots)
        found.push_back(slot->coordinate);
    return found;
}

TEST(Block, ASimpleBlockLosesALayerPerHitAndIsDestroyedAtItsLast) {
    PrepareBodies();
    Board board({"."});
    board.Pool()->Open();
    auto block = std::make_shared<SimpleBlock>();
    block->SetBodyName(BoxBody);
    block->SetScoreReward(20);
    block->SetLayerScoreReward(5);
    block->SetLayer(3);
    board.Put(0, 0, block);
    auto slot = board.At(0, 0);
    auto body = block->BodyObject();
    ASSERT_NE(body, nullptr);
    auto crack = body->Find("Crack");
    auto face = body->Find("Face")->GetComponent<Platform::SpriteRenderer>();
    // Joining shows the current layer: the crack is up for 2 and more.
    EXPECT_TRUE(crack->ActiveSelf());
    EXPECT_EQ(face->GetSprite(), nullptr);

    // What one hit must leave behind. The score is the running total and not the gain of that hit.
    struct Step {
        int layer;
        int score;
        bool crackShown;
        bool lastSprite;
    };
    // The block starts at layer 3 and pays 5 for each layer lost. The first hit leaves layer 2 and
    // a score of 5, with the crack still shown. The second leaves layer 1 and a score of 10, hides
    // the crack and sets the last sprite.
    for (auto step : {Step{2, 5, true, false}, Step{1, 10, false, true}}) {
        slot->HitAndScore(board.HitOf({{0, 0}}, HitReason::Matching));
        EXPECT_EQ(block->layer(), step.layer);
        EXPECT_EQ(board.gameplay->score->Value(), step.score);
        EXPECT_EQ(crack->ActiveSelf(), step.crackShown) << step.layer;
        EXPECT_EQ(face->GetSprite() == LastLayerSprite(), step.lastSprite) << step.layer;
        EXPECT_FALSE(block->destroying());
        EXPECT_EQ(slot->GetCurrentContent(), block);
        board.Frame();
        EXPECT_EQ(PlayingClip(*block), "LayerDown") << step.layer;
        // The clip is two frames long, so these frames let it run out before the next hit starts
        // it again.
        board.Frames(4);
    }

    // The last layer: the destroying score, then "LayerDown" once more and "Destroying", both
    // while the slot is already free.
    slot->HitAndScore(board.HitOf({{0, 0}}, HitReason::Matching));
    // The last hit pays the block's own reward and not the layer reward: 10 + 20 = 30, where
    // adding both would give 35.
    EXPECT_EQ(board.gameplay->score->Value(), 30);
    EXPECT_TRUE(block->destroying());
    EXPECT_EQ(block->layer(), 0);
    // Each clip is noted once however many frames it plays, so the list holds the order of the
    // clips and does not depend on their exact length.
    std::vector<std::string> clipsOffTheSlot;
    // The limit of 30 frames ends the loop even if the block never goes away; the check of IsAlive
    // after it then fails.
    for (int frame = 0; frame < 30 && block->IsAlive(); ++frame) {
        board.Frame();
        std::string clip = PlayingClip(*block);
        if (clip.empty())
            continue;
        EXPECT_EQ(slot->GetCurrentContent(), nullptr) << clip;
        if (clipsOffTheSlot.empty() || clipsOffTheSlot.back() != clip)
            clipsOffTheSlot.push_back(clip);
    }
    EXPECT_EQ(clipsOffTheSlot, (std::vector<std::string>{"LayerDown", "Destroying"}));
    EXPECT_FALSE(block->IsAlive());
    // A block being destroyed holds a ticket of the pool, as the next test counts. It must have
    // given it back by the time it is gone.
    EXPECT_EQ(board.Pool()->OpenTickets(), 0u);
    // Read again after the clips, to show that the reward is paid at the hit and not a second time
    // at the end.
    EXPECT_EQ(board.gameplay->score->Value(), 30);
}

TEST(Block, ABlockShieldsTheChipAndModifiersOfItsSlot) {
    PrepareBodies();
    Board board({"..."});
    board.Pool()->Open();
    auto chip = board.Put<TChip>(0, 0);
    auto jelly = board.Put<TJelly>(0, 0);
    auto block = board.Put<SimpleBlock>(0, 0);
    auto layout = std::make_shared<LayoutBlock>();
    layout->slotRenderer = Outline;
    board.Put<TChip>(1, 0);
    board.Put(1, 0, layout);

    // The design's chip stays listed under the block.
    EXPECT_EQ(board.At(0, 0)->GetAllContent(),
              (std::vector<std::shared_ptr<SlotContent>>{block, chip, jelly}));
    // The hit stops at the block: it alone is destroyed, while the chip stays whole and the jelly
    // keeps its layer of 1.
    EXPECT_EQ(board.At(0, 0)->Hit(board.HitOf({{0, 0}}, HitReason::Matching)), 1);
    EXPECT_TRUE(block->destroying());
    EXPECT_FALSE(chip->destroying());
    EXPECT_EQ(jelly->layer(), 1);

    // A layout block takes the hit and nothing happens.
    EXPECT_EQ(board.At(1, 0)->Hit(board.HitOf({{1, 0}}, HitReason::Player)), 0);
    EXPECT_EQ(board.At(1, 0)->GetCurrentContent(), layout);
    EXPECT_FALSE(layout->destroyed);
    // The one ticket belongs to the block hit at (0, 0). The layout block returned 0 for its hit
    // and opened none.
    EXPECT_EQ(board.Pool()->OpenTickets(), 1u);

    // One block per slot: a new one takes the old one's place.
    auto other = board.Put<SimpleBlock>(2, 0);
    auto next = board.Put<SimpleBlock>(2, 0);
    EXPECT_EQ(board.At(2, 0)->GetAllContent(), std::vector<std::shared_ptr<SlotContent>>{next});
    // The replaced block is still owned by this test, but it must have let go of the slot, or two
    // blocks would claim the same one.
    EXPECT_FALSE(other->slotModule->HasSlot());
}

// The shape is 2 x 2 with the anchor at its lower left. From (2, 6) it would take (2, 6), (2, 7),
// (3, 6) and (3, 7); the board ends at y = 6, so (2, 6) and (3, 6) are left. Slots off the board
// are dropped and the block is still placed.
TEST(Block, ABigBlockCoversTheSlotsOfItsShapeThatTheBoardHas) {
    struct Case {
        GridPoint anchor;
        std::vector<GridPoint> covered;
    };
    // A 7 x 7 board: x and y from 0 to 6.
    const std::vector<Case> cases = {
        {{4, 5}, {{4, 5}, {4, 6}, {5, 5}, {5, 6}}},
        {{2, 6}, {{2, 6}, {3, 6}}},
        {{6, 1}, {{6, 1}, {6, 2}}},
        {{6, 6}, {{6, 6}}},
    };
    for (auto& c : cases) {
        Board board(std::vector<std::string>(7, "......."));
        auto big = board.Put<BigSimpleBlock>(c.anchor.x, c.anchor.y);
        // The anchor first, then the shape's offsets in their order.
        EXPECT_EQ(Coordinates(big->slotModule->Slots()), c.covered);
        for (auto point : c.covered)
            EXPECT_EQ(board.At(point.x, point.y)->GetCurrentContent(), big);
    }
}

TEST(Block, ABigBlockIsHitOncePerHitContextHoweverManyOfItsSlotsItTouches) {
    // In the last case no slot of the block is in the group at all. It is still destroyed, because
    // a matching hit on a chip beside it reaches it too.
    struct Case {
        std::string name;
        std::vector<GridPoint> group;
    };
    // The block covers (1, 1) to (2, 2); chips stand at (0, 1) and (3, 1).
    const std::vector<Case> cases = {
        {"two of its slots", {{1, 1}, {2, 1}}},
        {"a chip beside it and one of its slots", {{0, 1}, {1, 1}, {2, 2}}},
        {"chips on both sides", {{0, 1}, {3, 1}}},
    };
    for (auto& c : cases) {
        Board board({"....", "....", "....", "...."});
        board.Pool()->Open();
        board.Put<TChip>(0, 1);
        board.Put<TChip>(3, 1);
        auto big = board.Put<BigSimpleBlock>(1, 1);
        big->SetScoreReward(7);
        // One context is handed to all slots of the group. It is what tells the block that the
        // second touch belongs to a hit it has already taken.
        auto hit = board.HitOf(c.group, HitReason::Matching);
        for (auto point : c.group)
            board.At(point.x, point.y)->HitAndScore(hit);
        EXPECT_TRUE(big->destroying()) << c.name;
        // The chips hit in the group score 10 each.
        int chips = 0;
        // Chips stand in columns 0 and 3 and the block in 1 and 2, so x tells them apart. The
        // three cases give 7, 17 and 27; a block counted twice would add another 7.
        for (auto point : c.group)
            chips += (point.x == 0 || point.x == 3) ? 1 : 0;
        EXPECT_EQ(board.gameplay->score->Value(), 7 + 10 * chips) << c.name;

        // Destroying takes some frames, so the slots are read after them. All four must be free,
        // not just the ones that were hit.
        board.Frames(8);
        EXPECT_FALSE(big->IsAlive()) << c.name;
        for (int x = 1; x <= 2; ++x)
            for (int y = 1; y <= 2; ++y)
                EXPECT_EQ(board.At(x, y)->GetCurrentContent(), nullptr) << c.name;
    }
}

// Columns for the falling walk, top row first: '.' a free slot, 'o' a simple block as it is
// stored (an obstacle), 'h' one stored as a hole, 'b' the lower-left slot of a big block.
TEST(Block, FallingStopsAtObstaclesAndPassesThroughHoles) {
    // An empty target means that a chip in the top slot of the first column has nowhere to fall
    // straight down.
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        std::optional<GridPoint> target;
    };
    // In the second case the top slot (0, 2) looks past the hole at (0, 1) and finds (0, 0). In
    // the last case the anchor is at (0, 1), but the block also covers (0, 2), right under the top
    // slot (0, 3), and so stops the fall.
    const std::vector<Case> cases = {
        {"obstacle below", {".", "o", "."}, std::nullopt},
        {"hole below", {".", "h", "."}, GridPoint(0, 0)},
        {"hole then obstacle", {".", "h", "o", "."}, std::nullopt},
        {"a big block's covered slot", {"..", "..", "b.", ".."}, std::nullopt},
    };
    // The blocks come from stored text, so the cases also cover how the blocking key is read:
    // without it a block is an obstacle, with "1" it is a hole.
    const std::string obstacle = R"( {"type":"KMatchThree.Core.SimpleBlock","ID":"Box"})";
    const std::string hole = R"( {"type":"KMatchThree.Core.SimpleBlock","ID":"Hole","blockingType":"1"})";
    for (auto& c : cases) {
        // The letters belong to this test and not to the board's own row format, so the board is
        // built from a copy with free slots and the blocks are put on it afterwards.
        std::vector<std::string> plain = c.rows;
        for (auto& row : plain)
            for (auto& cell : row)
                cell = '.';
        Board board(plain);
        int height = static_cast<int>(c.rows.size());
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < static_cast<int>(c.rows[static_cast<std::size_t>(row)].size()); ++x) {
                char cell = c.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
                // Rows are written from the top, while y counts from the bottom: with three rows,
                // row 0 is y = 2 and row 2 is y = 0.
                int y = height - 1 - row;
                if (cell == 'o' || cell == 'h')
                    board.Put(x, y, Serializator::FromTextData<SimpleBlock>(cell == 'h' ? hole : obstacle));
                else if (cell == 'b')
                    board.Put<BigSimpleBlock>(x, y);
            }
        // Baking works out the falling links from the blocks on the board, so it comes after the
        // last of them is placed.
        board.slots->Bake();
        // The top slot of the first column.
        auto top = board.At(0, height - 1);
        // The links are weak pointers. Locking one that leads nowhere gives null, which the cases
        // with no target expect.
        auto target = top->falling.At(SideFlags::Bottom).lock();
        if (c.target)
            EXPECT_EQ(target, board.At(c.target->x, c.target->y)) << c.name;
        else
            EXPECT_EQ(target, nullptr) << c.name;
    }

    // A hole is passed over only while its block is there; the slot itself never lets a chip go.
    Board board({".", ".", "."});
    board.Pool()->Open();
    auto holeBlock = board.Put(0, 1, Serializator::FromTextData<SimpleBlock>(hole));
    board.slots->Bake();
    EXPECT_EQ(board.At(0, 2)->falling.At(SideFlags::Bottom).lock(), board.At(0, 0));
    EXPECT_TRUE(board.At(0, 1)->GetFallingSlots().empty());
    // Once the hole block is hit and gone and the links are baked again, the slot at (0, 1) is an
    // ordinary one, and the top slot's target moves up from (0, 0) to (0, 1).
    holeBlock->Hit(board.HitOf({{0, 1}}, HitReason::Matching));
    board.Frames(8);
    board.slots->Bake();
    EXPECT_EQ(board.At(0, 2)->falling.At(SideFlags::Bottom).lock(), board.At(0, 1));
}

// Sharing goes by template name within one field: the first two blocks name the same template and
// must get the same body object, while the third names another and gets its own.
TEST(Block, LayoutBlocksOfOneTemplateShareOneSlotBodyThatOutlinesAllTheirSlots) {
    PrepareBodies();
    Board board({"....", "...."});
    auto layout = [&](int x, int y, const std::string& name) {
        auto block = std::make_shared<LayoutBlock>();
        block->slotRenderer = name;
        // Named or not, a layout block takes no body.
        block->SetBodyName(BoxBody);
        return board.Put(x, y, block);
    };
    auto first = layout(0, 0, Outline);
    auto second = layout(3, 1, Outline);
    auto third = layout(1, 1, OtherOutline);
    EXPECT_EQ(first->BodyObject(), nullptr);

    // The block hands out its slot body by a more general type; the cast gives null if it is
    // missing or of another class, which the assertions below look for.
    auto bodyOf = [](const std::shared_ptr<LayoutBlock>& block) {
        return std::dynamic_pointer_cast<SlotsBody>(block->slotsBody());
    };
    auto shared = bodyOf(first);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(bodyOf(second), shared);
    ASSERT_NE(bodyOf(third), nullptr);
    EXPECT_NE(bodyOf(third), shared);
    // The slots are listed in the order in which the blocks joined, not sorted.
    EXPECT_EQ(shared->slotRenderer->GetSlots(), (std::vector<GridPoint>{{0, 0}, {3, 1}}));
    EXPECT_EQ(bodyOf(third)->slotRenderer->GetSlots(), (std::vector<GridPoint>{{1, 1}}));
    // The body hangs under the field's root at its origin, named after its template.
    auto object = shared->Owner();
    EXPECT_EQ(object->Parent(), board.field->root);
    // With no offset from the field's root, the slot coordinates drawn by the body need no
    // correction.
    EXPECT_EQ(object->LocalPosition(), Platform::Vector3());
    EXPECT_EQ(object->Name(), Outline);
    // No frame has been stepped in this test, so the mesh must be there as soon as the slots are
    // added.
    EXPECT_FALSE(shared->slotRenderer->GetMesh()->IsEmpty());

    // Moving a block to another slot adds that slot; nothing takes coordinates away.
    board.At(2, 0)->AddContent(first);
    EXPECT_EQ(shared->slotRenderer->GetSlots(), (std::vector<GridPoint>{{0, 0}, {3, 1}, {2, 0}}));
    board.At(3, 1)->AddContent(first);
    // The slot (3, 1) is already listed from the second block, so adding it again must not give a
    // second entry.
    EXPECT_EQ(shared->slotRenderer->GetSlots().size(), 3u);
}

TEST(Block, ALayoutBlockDrawsIntoASlotBodyOfTheFieldContextByName) {
    PrepareBodies();
    // The slot map's own body is such a body.
    Board board({".."}, 7, Outline);
    // The board was given the template's name, so a body of that name is in the field context
    // before any layout block joins.
    auto mapBody = std::dynamic_pointer_cast<SlotsBody>(board.slots->Body());
    ASSERT_NE(mapBody, nullptr);
    auto block = std::make_shared<LayoutBlock>();
    block->slotRenderer = Outline;
    board.Put(1, 0, block);
    // The block must take the map's body found under the name and not make a second one, so its
    // slot shows up in the map body's own list.
    EXPECT_EQ(block->slotsBody(), mapBody);
    EXPECT_EQ(mapBody->slotRenderer->GetSlots(), (std::vector<GridPoint>{{1, 0}}));

    // Without a template, or without a renderer on it, nothing is drawn and the block stays.
    for (const std::string name : {"BlockTests.Missing", BareOutline}) {
        // A new capture for each name keeps the message about the first one from satisfying the
        // check for the second.
        PindlewoodTests::LogCapture log;
        auto lost = std::make_shared<LayoutBlock>();
        lost->SetID("Outline");
        lost->slotRenderer = name;
        board.Put(0, 0, lost);
        EXPECT_EQ(board.At(0, 0)->GetCurrentContent(), lost) << name;
        // The quotes are part of the search, so the message has to give the full name and not just
        // a longer word that contains it.
        EXPECT_TRUE(log.Mentions("'" + name + "'")) << name;
    }
}

TEST(Block, LayerTriggersActOnWhereTheCountStandsAgainstTheirLayer) {
    // The count is the number of layers left that is passed to the trigger. The comparisons stay
    // as built, so an object is active when the count is at its layer or above.
    struct Case {
        int triggerLayer;
        int count;
        bool active;
    };
    const std::vector<Case> cases = {
        {2, 3, true}, {2, 2, true}, {2, 1, false}, {1, 1, true}, {1, 2, true}, {1, 5, true}, {1, 0, false},
    };
    for (auto c : cases) {
        // Triggers are found under inactive objects as well.
        auto root = Platform::SceneObject::Create("Root");
        auto hidden = Platform::SceneObject::Create("Hidden", root);
        // With the parent switched off, the trigger's object is inactive in the tree whatever its
        // own flag says, so a search of active objects alone would miss it.
        hidden->SetActive(false);
        auto shown = Platform::SceneObject::Create("Shown", hidden);
        auto trigger = shown->AddComponent<SetActiveLayerTrigger>();
        trigger->layer = c.triggerLayer;
        // The flag starts as the opposite of what is expected, so a trigger that does nothing
        // fails in each case.
        shown->SetActive(!c.active);
        KMatchThree::Core::LayerTrigger::Trigger(*root, c.count);
        EXPECT_EQ(shown->ActiveSelf(), c.active) << c.triggerLayer << " at " << c.count;
        root->Destroy();
    }

    // A sprite trigger acts only at its own layer; without a sprite renderer it reports and
    // leaves the body alone.
    auto root = Platform::SceneObject::Create("Root");
    auto face = root->AddComponent<Platform::SpriteRenderer>();
    auto sprite = root->AddComponent<SpriteLayerTrigger>();
    sprite->layer = 2;
    sprite->sprite = LastLayerSprite();
    KMatchThree::Core::LayerTrigger::Trigger(*root, 3);
    KMatchThree::Core::LayerTrigger::Trigger(*root, 1);
    // The counts 3 and 1 lie on either side of layer 2 and neither sets the sprite, so this
    // trigger asks for an exact match where the other one takes a range.
    EXPECT_EQ(face->GetSprite(), nullptr);
    KMatchThree::Core::LayerTrigger::Trigger(*root, 2);
    EXPECT_EQ(face->GetSprite(), LastLayerSprite());

    std::vector<std::string> errors;
    // The sink captures a local vector by reference. The earlier sink is put back before the
    // assertion on the number of errors, since a failed assertion leaves the test at once and
    // would leave the sink pointing at a dead vector.
    auto previous = Kovrel::Serialization::EngineErrorLog::SetSink(
        [&](const std::string& text) { errors.push_back(text); });
    auto bare = Platform::SceneObject::Create("Bare");
    // The trigger's layer is 1 by default, so a count of 1 makes it act and look for the renderer
    // that is not there.
    bare->AddComponent<SpriteLayerTrigger>();
    KMatchThree::Core::LayerTrigger::Trigger(*bare, 1);
    Kovrel::Serialization::EngineErrorLog::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Bare'"), std::string::npos);
    root->Destroy();
    bare->Destroy();
}

TEST(Block, StoredKeysFollowTheSlotContentKeys) {
    SimpleBlock simple;
    simple.SetID("Box");
    // A hole is written as "1" and an obstacle as "0", so the two values must keep their numbers
    // for stored levels to read the same.
    simple.blockingType = KMatchThree::Core::Block::BlockingType::Hole;
    // The whole text is compared, so the order of the keys, the tabs and the form of empty values
    // are all fixed. "ID" stands in it twice, once ahead of the flags and once among the content's
    // own keys.
    EXPECT_EQ(Serializator::ToTextData(simple),
              " {\n\t\"type\":\"KMatchThree.Core.SimpleBlock\",\n\t\"ID\":\"Box\","
              "\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Box\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"destroyingEffect\":,\n"
              "\t\"scoreReward\":\"1\",\n\t\"destroyingDelay\":\"0.2\",\n\t\"layer\":\"1\",\n"
              "\t\"layersCount\":\"1\",\n\t\"layerScoreReward\":\"1\",\n\t\"layerDownEffect\":,\n"
              "\t\"color\":\"255.255.255.255\",\n\t\"breakLines\":\"0\",\n\t\"blockingType\":\"1\"\n}");
    LayoutBlock layout;
    layout.SetID("Layout");
    layout.slotRenderer = "Frame";
    // A layout block writes no score, delay or layer keys, in keeping with its taking hits without
    // effect.
    EXPECT_EQ(Serializator::ToTextData(layout),
              " {\n\t\"type\":\"KMatchThree.Core.LayoutBlock\",\n\t\"ID\":\"Layout\","
              "\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Layout\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"color\":\"255.255.255.255\",\n"
              "\t\"blockingType\":\"0\",\n\t\"slotRenderer\":\"Frame\"\n}");
    BigSimpleBlock big;
    big.SetID("Big");
    // The big block has score and delay keys but none for layers.
    EXPECT_EQ(Serializator::ToTextData(big),
              " {\n\t\"type\":\"KMatchThree.Core.BigSimpleBlock\",\n\t\"ID\":\"Big\","
              "\n\t\"storageElementFlags\":\"0\",\n"
              "\t\"ID\":\"Big\",\n\t\"shortName\":,\n\t\"miniIcon\":,\n\t\"destroyingEffect\":,\n"
              "\t\"scoreReward\":\"0\",\n\t\"destroyingDelay\":\"0.2\",\n\t\"color\":\"255.255.255.255\",\n"
              "\t\"blockingType\":\"0\"\n}");

    // Round trips give the same text; the shape of a big block is never stored.
    for (const SlotContent* content : std::initializer_list<const SlotContent*>{&simple, &layout, &big}) {
        std::string text = Serializator::ToTextData(*content);
        // Reading goes through the base class, so the "type" key has to pick the right class.
        // Comparing the text written again covers each stored key without naming the fields one by
        // one.
        auto back = Serializator::FromTextData<SlotContent>(text);
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(Serializator::ToTextData(*back), text);
    }
    // The text holds no size, so the 2 x 2 found here comes from the class itself.
    auto bigBack = Serializator::FromTextData<BigSimpleBlock>(Serializator::ToTextData(big));
    EXPECT_EQ(std::dynamic_pointer_cast<KMatchThree::Core::RectBigShape>(bigBack->GetBigShape())->size,
              GridPoint(2, 2));

    // A prototype without the block's key is an obstacle.
    auto bare =
        Serializator::FromTextData<SimpleBlock>(R"( {"type":"KMatchThree.Core.SimpleBlock","ID":"Bare"})");
    EXPECT_EQ(bare->blockingType, KMatchThree::Core::Block::BlockingType::Obstacle);
    // A missing key does not keep the value of a new block: one made in code writes a reward of 1
    // above, while one read without the key has 0.
    EXPECT_EQ(bare->scoreReward(), 0);

    // The triggers' fields come from the body templates.
    SetActiveLayerTrigger trigger;
    trigger.layer = 3;
    trigger.less = false;
    trigger.greater = true;
    // The field "equal" is not set here, so its default of true has to survive the trip along with
    // the values set by hand.
    auto triggerBack = Serializator::FromTextData<SetActiveLayerTrigger>(Serializator::ToTextData(trigger));
    ASSERT_NE(triggerBack, nullptr);
    EXPECT_EQ(triggerBack->layer, 3);
    EXPECT_FALSE(triggerBack->less);
    EXPECT_TRUE(triggerBack->equal);
    EXPECT_TRUE(triggerBack->greater);
}

} // namespace
