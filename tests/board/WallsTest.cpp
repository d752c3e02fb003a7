#include "tests/board/SlotFixtures.h"

#include "board/SimpleChip.h"
#include "board/SlotContentBody.h"
#include "board/StraightChipPhysic.h"
#include "board/Walls.h"
#include "board/WallsVariable.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/SceneObject.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Walls on small boards built by hand: the links they cut, the bodies they draw, and the stored
// forms of the extension and its layout.
namespace {

using namespace SlotTests;
using KMatchThree::Core::SimpleChip;
using KMatchThree::Core::SlotContentBody;
using KMatchThree::Core::StraightChipPhysic;
using KMatchThree::Core::Walls;
using KMatchThree::Core::WallsVariable;
using Kovrel::Serialization::Serializator;
using Kovrel::Utilities::OrientationLine;
using Platform::SideFlags;
using Platform::Vector3;

constexpr OrientationLine H = OrientationLine::Horizontal;
constexpr OrientationLine V = OrientationLine::Vertical;

const char* const VerticalBody = "WallTests.Vertical";
const char* const HorizontalBody = "WallTests.Horizontal";
const char* const CornerBody = "WallTests.Corner";

using Layout = std::vector<std::pair<GridPoint, OrientationLine>>;

void AddTemplatesOnce() {
    static bool added = false;
    if (added)
        return;
    added = true;
    // Only the first template carries its own body component; the others get one when made.
    for (const char* name : {VerticalBody, HorizontalBody, CornerBody}) {
        auto root = std::make_shared<Platform::SceneObject>();
        root->SetName(name);
        if (name == VerticalBody)
            root->AddComponent(std::make_shared<SlotContentBody>());
        auto body = std::make_shared<Platform::BodyTemplate>();
        body->name = name;
        body->root = root;
        Platform::AssetCatalog::Main().Add(body, "wall tests");
    }
}

std::shared_ptr<WallsVariable> LayoutOf(const Layout& layout) {
    auto variable = std::make_shared<WallsVariable>();
    for (auto& [cell, flags] : layout)
        variable->orientations.Set(cell, flags);
    return variable;
}

// A board whose slot map was first baked, as the field build leaves it for its extensions.
struct WallBoard : Board {
    explicit WallBoard(const std::vector<std::string>& rows) : Board(rows) {
        AddTemplatesOnce();
        slots->Bake();
    }

    std::shared_ptr<Walls> AddWalls(const Layout& layout, bool withLayout = true) {
        return AddWalls(withLayout ? LayoutOf(layout) : nullptr);
    }
    std::shared_ptr<Walls> AddWalls(const std::shared_ptr<WallsVariable>& layout) {
        walls = std::make_shared<Walls>();
        walls->SetID("Walls");
        walls->verticalWallBodyName = VerticalBody;
        walls->horizontalWallBodyName = HorizontalBody;
        walls->cornerBodyName = CornerBody;
        if (layout)
            walls->SetupVariable(layout);
        field->AddContent(walls);
        return walls;
    }

    // Every (slot, side) whose neighbour link is missing although the cell on that side is a slot.
    std::vector<std::pair<GridPoint, SideFlags>> Cuts() const {
        std::vector<std::pair<GridPoint, SideFlags>> cuts;
        for (auto& [coordinate, slot] : slots->all)
            for (SideFlags side : Platform::Sides::All())
                if (slots->Get(coordinate + Platform::Sides::Offset(side)) && !(*slot)[side])
                    cuts.emplace_back(coordinate, side);
        return cuts;
    }

    // The local positions of the bodies made from one template, in the order they were made.
    std::vector<Vector3> PositionsOf(const std::string& name) const {
        std::vector<Vector3> positions;
        for (auto& body : walls->bodies)
            if (body->Owner()->Name() == name)
                positions.push_back(body->Owner()->LocalPosition());
        return positions;
    }

    std::shared_ptr<Walls> walls;
};

const std::vector<std::string> FiveByFive{".....", ".....", ".....", ".....", "....."};

Vector3 At07(float x, float y) { return {x * 0.7f, y * 0.7f, 0}; }

void ExpectPositions(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected,
                     const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << what << " #" << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << what << " #" << i;
        EXPECT_FLOAT_EQ(actual[i].z, 0) << what << " #" << i;
    }
}

// The layout as a level file stores it: the cells, then their flags.
std::shared_ptr<WallsVariable> StoredLayout(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (auto& item : items)
            text += (text.empty() ? "\"" : ",\"") + item + "\"";
        return "{" + text + "}";
    };
    auto layout = Serializator::FromTextData<WallsVariable>(R"( {"type":"KMatchThree.Core.WallsVariable","orientationKeys":)" +
                                                            list(keys) + R"(,"orientationValues":)" + list(values) + "}");
    EXPECT_NE(layout, nullptr);
    return layout;
}

TEST(Walls, ALayoutCutsLinksInMapOrderAndDrawsItsWallsAndCornersAfterEveryBake) {
    using Cut = std::pair<GridPoint, SideFlags>;
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        std::vector<std::string> keys, values;
        // The links missing between neighbouring slots; not looked at when none.
        std::optional<std::vector<Cut>> cuts;
        std::vector<Vector3> vertical, horizontal, corners;
    };
    // Slots are walked top row first, left to right; a diagonal checked after its partner was cut
    // is cut too, so one end of a wall keeps the links that were checked before the cuts reached
    // them: (1, 3) -> (2, 2) and (1, 2) -> (2, 3) below the bottom edge of (2, 3).
    const std::vector<Case> cases{
        {"bottom edge of (2, 3)",
         FiveByFive,
         {"2x3"},
         {"4"},
         std::vector<Cut>{{GridPoint(2, 3), SideFlags::BottomLeft},
                          {GridPoint(2, 3), SideFlags::Bottom},
                          {GridPoint(2, 3), SideFlags::BottomRight},
                          {GridPoint(3, 3), SideFlags::BottomLeft},
                          {GridPoint(2, 2), SideFlags::TopRight},
                          {GridPoint(2, 2), SideFlags::Top},
                          {GridPoint(2, 2), SideFlags::TopLeft},
                          {GridPoint(3, 2), SideFlags::TopLeft}},
         {},
         {At07(2.5f, 3)},
         {}},
        {"left edge of (2, 3)",
         FiveByFive,
         {"2x3"},
         {"2"},
         std::vector<Cut>{{GridPoint(1, 3), SideFlags::Right},
                          {GridPoint(1, 3), SideFlags::TopRight},
                          {GridPoint(1, 3), SideFlags::BottomRight},
                          {GridPoint(2, 3), SideFlags::TopLeft},
                          {GridPoint(2, 3), SideFlags::Left},
                          {GridPoint(2, 3), SideFlags::BottomLeft},
                          {GridPoint(1, 2), SideFlags::TopRight},
                          {GridPoint(2, 2), SideFlags::TopLeft}},
         {At07(2, 3.5f)},
         {},
         {}},
        // The corner of Top and Right (value 5) shows a body; the diagonal past its outer side
        // stays open.
        {"an L",
         FiveByFive,
         {"2x3"},
         {"6"},
         std::vector<Cut>{{GridPoint(1, 3), SideFlags::Right},
                          {GridPoint(1, 3), SideFlags::TopRight},
                          {GridPoint(1, 3), SideFlags::BottomRight},
                          {GridPoint(2, 3), SideFlags::TopLeft},
                          {GridPoint(2, 3), SideFlags::Left},
                          {GridPoint(2, 3), SideFlags::BottomLeft},
                          {GridPoint(2, 3), SideFlags::Bottom},
                          {GridPoint(2, 3), SideFlags::BottomRight},
                          {GridPoint(3, 3), SideFlags::BottomLeft},
                          {GridPoint(1, 2), SideFlags::TopRight},
                          {GridPoint(2, 2), SideFlags::TopRight},
                          {GridPoint(2, 2), SideFlags::Top},
                          {GridPoint(2, 2), SideFlags::TopLeft},
                          {GridPoint(3, 2), SideFlags::TopLeft}},
         {At07(2, 3.5f)},
         {At07(2.5f, 3)},
         {At07(2, 3)}},
        // A corner with only one straight neighbour closes the diagonal past it.
        {"a cut next to a missing cell",
         {"..", " ."},
         {},
         {},
         std::vector<Cut>{{GridPoint(0, 1), SideFlags::BottomRight}, {GridPoint(1, 0), SideFlags::TopLeft}},
         {},
         {},
         {}},
        {"a full square keeps every diagonal", {"..", ".."}, {}, {}, std::vector<Cut>{}, {}, {}, {}},
        // A wall on the board's rim or beside a missing cell separates nothing, but is drawn.
        {"edges with no slot behind",
         FiveByFive,
         {"0x2", "3x0", "9x9"},
         {"2", "4", "6"},
         std::vector<Cut>{},
         {At07(0, 2.5f), At07(9, 9.5f)},
         {At07(3.5f, 0), At07(9.5f, 9)},
         {At07(9, 9)}},
        {"a straight run has no corner",
         FiveByFive,
         {"2x3", "2x4"},
         {"2", "2"},
         std::nullopt,
         {At07(2, 3.5f), At07(2, 4.5f)},
         {},
         {}},
        {"a horizontal run has no corner",
         FiveByFive,
         {"1x3", "2x3"},
         {"4", "4"},
         std::nullopt,
         {},
         {At07(1.5f, 3), At07(2.5f, 3)},
         {}},
        {"a T of Right, Left and Top",
         FiveByFive,
         {"2x3", "1x3"},
         {"6", "4"},
         std::nullopt,
         {At07(2, 3.5f)},
         {At07(2.5f, 3), At07(1.5f, 3)},
         {At07(2, 3)}},
        {"a cross",
         FiveByFive,
         {"2x3", "1x3", "2x2"},
         {"6", "4", "2"},
         std::nullopt,
         {At07(2, 3.5f), At07(2, 2.5f)},
         {At07(2.5f, 3), At07(1.5f, 3)},
         {At07(2, 3)}},
        // Angles of Top and Right and of Top and Left at the two lower corners.
        {"a cup",
         FiveByFive,
         {"1x3", "2x3"},
         {"6", "2"},
         std::nullopt,
         {At07(1, 3.5f), At07(2, 3.5f)},
         {At07(1.5f, 3)},
         {At07(1, 3), At07(2, 3)}},
        // Four cells and three flags: the fourth cell, which would wall the two slots apart,
        // has no wall.
        {"four keys and three values",
         {".."},
         {"5x5", "6x6", "7x7", "1x0"},
         {"2", "4", "6"},
         std::vector<Cut>{},
         {At07(5, 5.5f), At07(7, 7.5f)},
         {At07(6.5f, 6), At07(7.5f, 7)},
         {At07(7, 7)}},
    };
    for (auto& item : cases) {
        WallBoard board(item.rows);
        EXPECT_TRUE(board.Cuts().empty()) << item.name;
        auto walls = board.AddWalls(StoredLayout(item.keys, item.values));
        // Every bake rebuilds the links from scratch, and the walls cut them again before the
        // falling targets are worked out.
        for (const char* when : {"when added", "after a bake"}) {
            if (item.cuts) {
                EXPECT_EQ(board.Cuts(), *item.cuts) << item.name << " " << when;
            }
            for (auto& [coordinate, slot] : board.slots->all)
                for (auto& [side, target] : slot->falling) {
                    if (target.lock()) {
                        EXPECT_NE((*slot)[side], nullptr) << item.name << " " << when;
                    }
                }
            ExpectPositions(board.PositionsOf(VerticalBody), item.vertical, item.name + ": vertical");
            ExpectPositions(board.PositionsOf(HorizontalBody), item.horizontal, item.name + ": horizontal");
            ExpectPositions(board.PositionsOf(CornerBody), item.corners, item.name + ": corners");
            EXPECT_EQ(walls->bodies.size(), item.vertical.size() + item.horizontal.size() + item.corners.size());
            for (auto& body : walls->bodies) {
                ASSERT_NE(body, nullptr);
                EXPECT_EQ(body->Owner()->Parent(), board.field->root) << item.name;
                EXPECT_TRUE(body->Owner()->ActiveSelf()) << item.name;
            }
            board.slots->Bake();
        }
    }
}

TEST(Walls, AChipDoesNotFallThroughAWallAndFallsAgainOnceTheWallsLeave) {
    WallBoard board({".", ".", "."});
    auto physic = std::make_shared<StraightChipPhysic>();
    board.field->AddContent(physic);
    auto walls = board.AddWalls({{GridPoint(0, 2), V}});
    auto chip = std::make_shared<SimpleChip>();
    board.Put(0, 2, chip);
    EXPECT_EQ(board.At(0, 2)->falling.At(SideFlags::Bottom).lock(), nullptr);
    EXPECT_EQ(chip->GetNextSlot(), nullptr);
    // Below the wall the board falls as usual.
    EXPECT_EQ(board.At(0, 1)->falling.At(SideFlags::Bottom).lock(), board.At(0, 0));

    board.slots->Bake();
    EXPECT_EQ(chip->GetNextSlot(), nullptr);

    // Removed walls stop listening: the next bake links the slots again, and their bodies stay.
    auto made = walls->bodies;
    board.field->RemoveContent(*walls);
    board.slots->Bake();
    EXPECT_EQ(chip->GetNextSlot(), board.At(0, 1));
    EXPECT_EQ(walls->bodies, made);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Owner()->Parent(), board.field->root);
}

TEST(Walls, WithoutALayoutTheyActAsAnEmptyLayoutAndSayItOnce) {
    // (0, 1) and (1, 0) meet at a corner whose other cell, (0, 0), is missing: only a field with
    // walls closes that diagonal.
    WallBoard plain({"..", " ."});
    EXPECT_EQ((*plain.At(0, 1))[SideFlags::BottomRight], plain.At(1, 0));

    WallBoard walled({"..", " ."});
    PindlewoodTests::LogCapture log;
    walled.AddWalls(nullptr);
    walled.slots->Bake();
    walled.slots->Bake();
    EXPECT_EQ(walled.Cuts(),
              (std::vector<std::pair<GridPoint, SideFlags>>{{GridPoint(0, 1), SideFlags::BottomRight},
                                                            {GridPoint(1, 0), SideFlags::TopLeft}}));
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(log.Mentions("without a wall layout"));
    EXPECT_TRUE(walled.walls->bodies.empty());
}

TEST(Walls, ASlotThatALayerSwitchAddsIsWalledAndFallsInTheSameBake) {
    WallBoard board({".", " ", "."});
    auto walls = board.AddWalls({{GridPoint(0, 2), V}});
    // A layer switch puts a new slot into the gap and bakes again; the slot gets its slot map
    // only after the bake's event, in which the walls work out the falling targets.
    auto added = std::make_shared<Slot>(GridPoint(0, 1));
    board.slots->all.Add(GridPoint(0, 1), added);
    board.field->AddContent(added);
    ASSERT_EQ(added->slots(), nullptr);
    std::vector<std::shared_ptr<Slot>> targets;
    added->onCalculateFallingSlot.Add([&] { targets.push_back(added->falling.At(SideFlags::Bottom).lock()); });

    board.slots->Bake();
    auto below = board.At(0, 0);
    // Worked out against the board both times, never against no map at all.
    EXPECT_EQ(targets, (std::vector<std::shared_ptr<Slot>>{below, below}));
    EXPECT_EQ((*added)[SideFlags::Top], nullptr);
    EXPECT_EQ(board.At(0, 2)->falling.At(SideFlags::Bottom).lock(), nullptr);
    EXPECT_EQ(added->slots(), board.slots);
    EXPECT_EQ(walls->bodies.size(), 1u);
}

TEST(Walls, ABakeRebuildsTheBodiesFromTheSameObjects) {
    WallBoard board(FiveByFive);
    auto walls = board.AddWalls({{GridPoint(2, 3), H | V}, {GridPoint(2, 4), H}});
    auto objectsOf = [&] {
        std::set<std::shared_ptr<Platform::SceneObject>> objects;
        for (auto& body : walls->bodies)
            objects.insert(body->Owner());
        return objects;
    };
    auto before = objectsOf();
    ASSERT_EQ(before.size(), 4u);
    std::size_t children = board.field->root->ChildCount();

    board.slots->Bake();
    EXPECT_EQ(objectsOf(), before);
    EXPECT_EQ(board.field->root->ChildCount(), children);
    ExpectPositions(board.PositionsOf(CornerBody), {At07(2, 3)}, "corner after a bake");

    walls->KillBodies();
    EXPECT_TRUE(walls->bodies.empty());
    EXPECT_EQ(board.field->root->ChildCount(), children - 4);
    for (auto& object : before)
        EXPECT_FALSE(object->ActiveSelf());
}

TEST(Walls, AMissingTemplateStopsItsKindOfBodyButNeitherTheOthersNorTheCuts) {
    WallBoard board(FiveByFive);
    auto walls = std::make_shared<Walls>();
    walls->SetID("Broken");
    walls->verticalWallBodyName = "WallTests.NoSuchBody";
    walls->horizontalWallBodyName = HorizontalBody;
    // No corner template: no corners.
    walls->SetupVariable(LayoutOf({{GridPoint(2, 3), H | V}, {GridPoint(1, 1), H}}));
    PindlewoodTests::LogCapture log;
    board.field->AddContent(walls);
    board.walls = walls;
    EXPECT_TRUE(board.PositionsOf("WallTests.NoSuchBody").empty());
    ExpectPositions(board.PositionsOf(HorizontalBody), {At07(2.5f, 3)}, "horizontal");
    EXPECT_EQ(walls->bodies.size(), 1u);
    EXPECT_EQ((*board.At(1, 3))[SideFlags::Right], nullptr);
    EXPECT_EQ((*board.At(0, 1))[SideFlags::Right], nullptr);

    // The bad name is reported once, not at every bake.
    board.slots->Bake();
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Walls 'Broken': no body template named 'WallTests.NoSuchBody'"});
}

TEST(Walls, GetWallNamesTheLayoutCellOfEachStraightSide) {
    WallBoard board({"...", "...", "..."});
    auto& all = board.slots->all;
    struct Case {
        SideFlags side;
        bool exist;
        GridPoint coord;
        OrientationLine orientation;
    };
    for (auto item :
         {Case{SideFlags::Left, true, GridPoint(1, 1), H}, Case{SideFlags::Right, true, GridPoint(2, 1), H},
          Case{SideFlags::Bottom, true, GridPoint(1, 1), V}, Case{SideFlags::Top, true, GridPoint(1, 2), V},
          Case{SideFlags::TopRight, false, GridPoint(), OrientationLine::None}}) {
        auto wall = Walls::WallInfo::GetWall(GridPoint(1, 1), item.side, all);
        EXPECT_EQ(wall.exist, item.exist) << Platform::Sides::ToString(item.side);
        EXPECT_EQ(wall.coord, item.coord) << Platform::Sides::ToString(item.side);
        EXPECT_EQ(wall.orientation, item.orientation) << Platform::Sides::ToString(item.side);
    }
    // No slot on that side: no wall.
    EXPECT_FALSE(Walls::WallInfo::GetWall(GridPoint(0, 0), SideFlags::Left, all).exist);

    auto layout = LayoutOf({{GridPoint(1, 1), H | V}, {GridPoint(2, 1), V}});
    EXPECT_TRUE(Walls::WallInfo::IsWall(GridPoint(1, 1), SideFlags::Left, all, layout.get()));
    EXPECT_TRUE(Walls::WallInfo::IsWall(GridPoint(1, 1), SideFlags::Bottom, all, layout.get()));
    // (2, 1) holds only its bottom edge, so the right edge of (1, 1) is open.
    EXPECT_FALSE(Walls::WallInfo::IsWall(GridPoint(1, 1), SideFlags::Right, all, layout.get()));
    EXPECT_FALSE(Walls::WallInfo::IsWall(GridPoint(1, 1), SideFlags::Left, all, nullptr));
}

TEST(Walls, TheLayoutIsStoredAsTwoListsAndFollowsMovedSlots) {
    WallsVariable layout;
    layout.orientations.Add(GridPoint(2, 3), V);
    layout.orientations.Add(GridPoint(0, 1), H | V);
    layout.orientations.Add(GridPoint(4, 0), H);
    std::string text = Serializator::ToTextData(layout);
    EXPECT_EQ(text, " {\n\t\"type\":\"KMatchThree.Core.WallsVariable\",\n"
                    "\t\"orientationKeys\":{\n\t\t\"2x3\",\n\t\t\"0x1\",\n\t\t\"4x0\"\n\t},\n"
                    "\t\"orientationValues\":{\n\t\t\"4\",\n\t\t\"6\",\n\t\t\"2\"\n\t}\n}");
    auto back = Serializator::FromTextData<WallsVariable>(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->orientations.Keys(), layout.orientations.Keys());
    EXPECT_EQ(back->orientations.At(GridPoint(0, 1)), H | V);

    // Four keys and three values give three entries.
    auto uneven = Serializator::FromTextData<WallsVariable>(
        R"( {"type":"KMatchThree.Core.WallsVariable",)"
        R"("orientationKeys":{"1x1","2x2","3x3","4x4"},"orientationValues":{"2","4","6"}})");
    ASSERT_NE(uneven, nullptr);
    EXPECT_EQ(uneven->orientations.Keys(),
              (std::vector<GridPoint>{GridPoint(1, 1), GridPoint(2, 2), GridPoint(3, 3)}));
    EXPECT_EQ(uneven->orientations.At(GridPoint(3, 3)), H | V);

    layout.MoveSlot(GridPoint(2, 3), GridPoint(4, 0));
    EXPECT_EQ(layout.orientations.Keys(), (std::vector<GridPoint>{GridPoint(0, 1), GridPoint(4, 0)}));
    EXPECT_EQ(layout.orientations.At(GridPoint(4, 0)), V);
    // Onto itself, or from a cell without an entry, nothing changes.
    layout.MoveSlot(GridPoint(0, 1), GridPoint(0, 1));
    layout.MoveSlot(GridPoint(7, 7), GridPoint(0, 1));
    EXPECT_EQ(layout.orientations.At(GridPoint(0, 1)), H | V);
    layout.RemoveSlot(GridPoint(0, 1));
    layout.RemoveSlot(GridPoint(7, 7));
    EXPECT_EQ(layout.orientations.Keys(), std::vector<GridPoint>{GridPoint(4, 0)});
}

TEST(Walls, TheExtensionStoresItsBodyNamesAndTakesOnlyItsLayout) {
    Walls walls;
    walls.SetID("Walls");
    walls.verticalWallBodyName = "WallV";
    walls.horizontalWallBodyName = "WallH";
    walls.cornerBodyName = "WallCorner";
    std::string text = Serializator::ToTextData(walls);
    EXPECT_EQ(text,
              " {\n\t\"type\":\"KMatchThree.Core.Walls\",\n\t\"ID\":\"Walls\",\n"
              "\t\"storageElementFlags\":\"0\",\n\t\"ID\":\"Walls\",\n\t\"verticalWallBody\":\"WallV\",\n"
              "\t\"horizontalWallBody\":\"WallH\",\n\t\"cornerBody\":\"WallCorner\"\n}");
    auto back = Serializator::FromTextData<KMatchThree::Core::LevelContent>(text);
    auto typed = std::dynamic_pointer_cast<Walls>(back);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->horizontalWallBodyName, "WallH");
    EXPECT_EQ(typed->cornerBodyName, "WallCorner");
    EXPECT_EQ(&typed->GetContentBaseType(), &Kovrel::Utilities::TypeOf<KMatchThree::Core::LevelExtension>());

    EXPECT_EQ(walls.GetVariables().back(), &Kovrel::Utilities::TypeOf<WallsVariable>());
    walls.SetupVariable(std::make_shared<KMatchThree::Core::CountVariable>());
    EXPECT_EQ(walls.info, nullptr);
    auto layout = std::make_shared<WallsVariable>();
    walls.SetupVariable(layout);
    EXPECT_EQ(walls.info, layout);
}

} // namespace
