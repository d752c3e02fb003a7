/*
 * Checks how a slot's design keeps, orders, finds and writes its content, and how slot layers pick
 * slots out of a level. Designs reach a slot either through document text, assembled by SlotText
 * and parsed by Read, or straight through AddContent; both ways end in the slot's per-kind
 * containers, which the tests examine as well as the public results. Prototypes come from the
 * catalogue of the base fixture, so IDs such as "Chip" or "Jelly" must exist there, while "Ghost"
 * must not. The layer tests build a bare level with LevelOf and compare slots by pointer, which
 * tells two slots at one coordinate apart.
 */
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/Level.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "tests/board/BoardCatalogue.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace KMatchThree::Core;
using BoardDesignTests::BoardCatalogueTest;
using Kovrel::Serialization::Serializator;
using Kovrel::Utilities::TypeOf;
using PindlewoodTests::LogCapture;
using Platform::GridPoint;

class SlotDesignTest : public BoardCatalogueTest {
protected:
    static std::shared_ptr<ContentInfo> Design(const std::string& id) {
        return std::make_shared<ContentInfo>(Prototype<LevelContent>(id));
    }
    // A design made from the "Chip" prototype with its colour already set. Inside the fixture this
    // name hides the content class Chip, which is why the tests spell that class out as
    // KMatchThree::Core::Chip.
    static std::shared_ptr<ContentInfo> Chip(int colorID) {
        auto design = Design("Chip");
        design->GetVariable<ColoredVariable>()->info = ItemColorInfo::ByID(colorID);
        return design;
    }
    // A slot block with the given content designs, in that order.
    static std::string SlotText(const std::vector<std::string>& designs) {
        // Short type names are enough for reading, although written documents carry the full ones.
        // Each entry of `designs` must bring its own three tabs and no closing comma, because the
        // loop adds the separators, leaving the last block without one.
        std::string text = " {\n\t\"type\":\"SlotInfo\",\n\t\"coordinate\":\"2x3\",\n\t\"content\":{\n";
        for (std::size_t i = 0; i < designs.size(); ++i)
            text += "\t\t{\n\t\t\t\"type\":\"ContentInfo\",\n" + designs[i] + "\n\t\t}" +
                    (i + 1 < designs.size() ? ",\n" : "\n");
        return text + "\t}\n}";
    }
    // An ID is optional because a design may have no prototype. The order is that of Content(), so
    // comparing the result checks the walking order too.
    static std::vector<std::optional<std::string>> IDs(const SlotInfo& slot) {
        std::vector<std::optional<std::string>> ids;
        for (auto& design : slot.Content())
            ids.push_back(design->ID());
        return ids;
    }
};

// The document layout of a slot design holding one content design without variables, byte for byte.
TEST_F(SlotDesignTest, WorkedExampleDocument) {
    // The whole text is compared, so the leading space, the tabs, the key order and the full type
    // names are all part of the format. The coordinate {3, 5} becomes "3x5", x first.
    SlotInfo slot(GridPoint{3, 5});
    slot.AddContent(Prototype<SlotContent>("Chip"));
    EXPECT_EQ(Serializator::ToTextData(slot), " {\n"
                                              "\t\"type\":\"KMatchThree.Core.SlotInfo\",\n"
                                              "\t\"coordinate\":\"3x5\",\n"
                                              "\t\"content\":{\n"
                                              "\t\t{\n"
                                              "\t\t\t\"type\":\"KMatchThree.Core.ContentInfo\",\n"
                                              "\t\t\t\"ID\":\"Chip\"\n"
                                              "\t\t}\n"
                                              "\t}\n"
                                              "}");
}

// This order of kinds decides both how content is walked and which design is the current one, so
// the other tests rest on it.
TEST_F(SlotDesignTest, BaseKindsComeFromTheirOwnOrderMarks) {
    EXPECT_EQ(SlotInfo::ContentBaseTypes(), (std::vector<const Kovrel::Utilities::TypeInfo*>{
                                                &TypeOf<Block>(), &TypeOf<KMatchThree::Core::Chip>(),
                                                &TypeOf<SlotModifier>(), &TypeOf<ChipGenerator>()}));
    // A fresh slot already has an entry for each kind, in order, but with a null container. Code
    // that walks `content` must therefore expect null as well as empty containers.
    SlotInfo slot;
    std::vector<const Kovrel::Utilities::TypeInfo*> kinds;
    for (auto& [kind, container] : slot.content) {
        kinds.push_back(kind);
        EXPECT_FALSE(container);
    }
    EXPECT_EQ(kinds, SlotInfo::ContentBaseTypes());
    EXPECT_EQ(slot.coordinate, GridPoint(0, 0));
}

// The text lists Generator, Jelly, Chip, Box, and the slot gives back Box, Chip, Jelly, Generator:
// block, chip, modifier, generator. Box comes first and so is the current content, although it was
// read last.
TEST_F(SlotDesignTest, ContentIsWalkedInContentOrderWhateverTheStoredOrder) {
    auto slot =
        Read<SlotInfo>(SlotText({"\t\t\t\"ID\":\"Generator\"", "\t\t\t\"ID\":\"Jelly\"",
                                 "\t\t\t\"ID\":\"Chip\"", "\t\t\t\"ID\":\"Box\",\n\t\t\t\"layers\":\"2\""}));
    EXPECT_EQ(slot->coordinate, GridPoint(2, 3));
    EXPECT_EQ(IDs(*slot), (std::vector<std::optional<std::string>>{"Box", "Chip", "Jelly", "Generator"}));
    EXPECT_EQ(slot->GetCurrentContent()->ID(), "Box");
    // The block is not coloured, so the slot's colour is none even with a coloured chip under it.
    EXPECT_EQ(slot->GetCurrentColor(), ItemColorInfo::None);
    EXPECT_EQ(slot->GetContent<BoardDesignTests::TestJelly>()->ID(), "Jelly");
    EXPECT_TRUE(slot->HasBaseContent<ChipGenerator>());
    // Written back in content order.
    auto written = Write(*slot);
    EXPECT_LT(written.find("\"Box\""), written.find("\"Chip\""));
    EXPECT_LT(written.find("\"Jelly\""), written.find("\"Generator\""));
}

// Of five designs read, three stay: the second chip takes the place of the first, both jellies
// remain because modifiers may repeat, and "Ghost" has no prototype.
TEST_F(SlotDesignTest, UniqueKindsKeepTheLaterDesignOthersKeepEachOnce) {
    LogCapture log;
    auto slot = Read<SlotInfo>(SlotText(
        {"\t\t\t\"ID\":\"Chip\",\n\t\t\t\"info\":{\n\t\t\t\t\"type\":\"KMatchThree.Core.ItemColorInfo\","
         "\n\t\t\t\t\"t\":\"1\",\n\t\t\t\t\"ID\":\"1\"\n\t\t\t}",
         "\t\t\t\"ID\":\"Jelly\",\n\t\t\t\"layers\":\"2\"", "\t\t\t\"ID\":\"Ghost\"",
         "\t\t\t\"ID\":\"Chip\",\n\t\t\t\"info\":{\n\t\t\t\t\"type\":\"KMatchThree.Core.ItemColorInfo\","
         "\n\t\t\t\t\"t\":\"1\",\n\t\t\t\t\"ID\":\"4\"\n\t\t\t}",
         "\t\t\t\"ID\":\"Jelly\",\n\t\t\t\"layers\":\"3\""}));
    // The design of a missing prototype is dropped, and said so.
    EXPECT_EQ(IDs(*slot), (std::vector<std::optional<std::string>>{"Chip", "Jelly", "Jelly"}));
    // The complete log is compared, so replacing the first chip has to happen without a message.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"A content design names the prototype \"Ghost\", which the "
                                                    "content storage \"LevelContent\" does not hold"});
    // Colour 4 belongs to the later chip; colour 1 would mean that the first one had been kept.
    EXPECT_EQ(slot->GetCurrentColor(), ItemColorInfo::ByID(4));
    auto content = slot->Content();
    // Designs within one kind stay in reading order: the jelly with two layers, then the one with
    // three.
    EXPECT_EQ(content[1]->GetVariable<LayeredVariable>()->count, 2);
    EXPECT_EQ(content[2]->GetVariable<LayeredVariable>()->count, 3);
    // The container class carries the rule: a kind of unique content gets the single container,
    // where adding replaces, and the modifiers get the multiple one, where adding appends.
    EXPECT_TRUE(std::dynamic_pointer_cast<SlotInfo::SingleContentContainer>(
        *slot->content.Find(&TypeOf<KMatchThree::Core::Chip>())));
    EXPECT_TRUE(std::dynamic_pointer_cast<SlotInfo::MultipleContentContainer>(
        *slot->content.Find(&TypeOf<SlotModifier>())));

    // The same design object twice is kept once; a design of another kind never enters a container.
    slot->AddContent(content[1]);
    EXPECT_EQ(slot->Content().size(), 3u);
    (*slot->content.Find(&TypeOf<SlotModifier>()))->Add(Chip(2));
    EXPECT_EQ(slot->Content().size(), 3u);
    // Designs of no slot content and empty designs are ignored.
    slot->AddContent(Design("Limiter"));
    slot->AddContent(std::make_shared<ContentInfo>());
    slot->AddContent(std::shared_ptr<ContentInfo>());
    EXPECT_EQ(slot->Content().size(), 3u);
}

TEST_F(SlotDesignTest, RemovalEmptiesContainersWithoutRemovingThem) {
    SlotInfo slot(GridPoint(1, 1));
    auto chip = Chip(3);
    auto jelly = Design("Jelly");
    auto otherJelly = Design("Jelly");
    slot.AddContent(chip);
    slot.AddContent(jelly);
    slot.AddContent(otherJelly);
    EXPECT_TRUE(slot.HasBaseContent(&TypeOf<KMatchThree::Core::Chip>()));
    EXPECT_EQ(slot.GetCurrentColor(), ItemColorInfo::ByID(3));

    slot.RemoveContent(chip);
    // Find gives the address of the map's container pointer, so get() shows that the container
    // object outlives its last design. An emptied kind thus differs from a never used one, whose
    // pointer is null, yet HasBaseContent answers false for both.
    EXPECT_TRUE(slot.content.Find(&TypeOf<KMatchThree::Core::Chip>())->get());
    EXPECT_FALSE(slot.HasBaseContent(&TypeOf<KMatchThree::Core::Chip>()));
    // With the chip gone the next kind that holds something supplies the current content, here the
    // first of the two jellies.
    EXPECT_EQ(slot.GetCurrentContent(), jelly);
    // Jelly is not coloured.
    EXPECT_EQ(slot.GetCurrentColor(), ItemColorInfo::None);
    // The chip is gone, so removing it again changes nothing.
    slot.RemoveContent(chip);
    // The predicate compares pointers, so the other jelly stays although it has the same ID.
    slot.RemoveContent([&](const std::shared_ptr<ContentInfo>& design) { return design == jelly; });
    EXPECT_EQ(slot.Content(), (std::vector<std::shared_ptr<ContentInfo>>{otherJelly}));
    slot.RemoveContent([](const std::shared_ptr<ContentInfo>&) { return true; });
    EXPECT_FALSE(slot.HasContent());
    EXPECT_FALSE(slot.GetCurrentContent());
    EXPECT_EQ(slot.GetCurrentColor(), ItemColorInfo::None);
}

// A lookup can be given a prototype, a type or a predicate. Asking for Jelly or Generator here
// meets a kind with no design at all and must give false or null.
TEST_F(SlotDesignTest, LookupsByContentCompareIDsWithinTheKind) {
    SlotInfo slot;
    auto chipPrototype = Prototype<SlotContent>("Chip");
    slot.AddContent(chipPrototype);
    slot.AddContent(Design("Box"));
    // Adding a prototype wraps it in a design whose Reference is that same prototype object, not a
    // copy of it.
    EXPECT_EQ(slot.GetContent(*chipPrototype)->Reference, chipPrototype);
    EXPECT_TRUE(slot.HasContent(*chipPrototype));
    EXPECT_TRUE(slot.HasBaseContent(*Prototype<SlotContent>("Box")));
    EXPECT_FALSE(slot.HasContent(*Prototype<SlotContent>("Jelly")));
    EXPECT_FALSE(slot.GetContent(*Prototype<SlotContent>("Generator")));
    EXPECT_EQ(
        slot.GetContent([](const std::shared_ptr<ContentInfo>& design) { return design->ID() == "Chip"; })
            ->ID(),
        "Chip");
    EXPECT_EQ(slot.GetCurrentContent()->ID(), "Box");
}

TEST_F(SlotDesignTest, CurrentColourIsSetOnTheCurrentDesignWhenItHasAColour) {
    SlotInfo slot;
    auto chip = Design("Chip");
    slot.AddContent(chip);
    // Unknown and None are different answers: Unknown comes from a coloured design whose colour
    // has not been set, None from a current design without a colour variable or from an empty
    // slot.
    EXPECT_EQ(slot.GetCurrentColor(), ItemColorInfo::Unknown);
    slot.SetCurrentColorID(5);
    EXPECT_EQ(chip->GetVariable<ColoredVariable>()->info, ItemColorInfo::ByID(5));
    // A block on top takes the colour only when it has a colour variable.
    auto box = Design("Box");
    // The box is now current and has no colour variable, so setting Universal is dropped. It must
    // not fall through to the chip below, which keeps colour 5.
    slot.AddContent(box);
    slot.SetCurrentColor(ItemColorInfo::Universal);
    EXPECT_EQ(chip->GetVariable<ColoredVariable>()->info, ItemColorInfo::ByID(5));
    auto block = Design("ColorBlock");
    // Universal can only be read back if ColorBlock has become current instead of the box, since
    // with the box on top the colour would be None.
    slot.AddContent(block);
    slot.SetCurrentColor(ItemColorInfo::Universal);
    EXPECT_EQ(slot.GetCurrentColor(), ItemColorInfo::Universal);
}

// Makes one slot per coordinate, in the given order and without checks, so duplicates and
// coordinates outside `size` are kept. The tests use both on purpose.
Level LevelOf(GridPoint size, std::vector<GridPoint> coordinates) {
    Level level;
    level.size = size;
    for (auto coordinate : coordinates)
        level.slots.push_back(std::make_shared<SlotInfo>(coordinate));
    return level;
}

TEST_F(SlotDesignTest, AllSlotsLayerHoldsTheLevelRectangle) {
    // A size of 6 x 6 covers 0 to 5 on each axis. (6, 0) and (0, -1) do have slots in the level
    // but lie outside, so the layer must go by the size and not by whether a slot exists.
    auto level = LevelOf({6, 6}, {{0, 0}, {5, 5}, {6, 0}, {0, -1}});
    AllSlotsLayer layer;
    EXPECT_TRUE(layer.Contains(level, GridPoint(5, 5)));
    EXPECT_TRUE(layer.Contains(level, GridPoint(0, 0)));
    EXPECT_FALSE(layer.Contains(level, GridPoint(6, 0)));
    EXPECT_FALSE(layer.Contains(level, GridPoint(0, -1)));
    EXPECT_FALSE(layer.Contains(level, GridPoint::Null()));
    auto slots = layer.GetSlots(level);
    EXPECT_EQ(slots, (std::vector<std::shared_ptr<SlotInfo>>{level.slots[0], level.slots[1]}));
}

// A selection layer has two states: coordinates as read, then, after Initialize, the slots found
// at them. "9x9" matches no slot of this level and disappears on resolving.
TEST_F(SlotDesignTest, SlotLayerResolvesItsCoordinatesAndWritesWhatItResolved) {
    auto level = LevelOf({6, 6}, {{1, 1}, {2, 2}, {1, 1}});
    auto layer = Read<SlotLayerBase>(" {\n\t\"type\":\"KMatchThree.Core.SlotLayer\",\n\t\"ID\":\"Top\",\n"
                                     "\t\"coordinates\":{\n\t\t\"9x9\",\n\t\t\"1x1\"\n\t}\n}");
    auto selection = std::dynamic_pointer_cast<SlotLayer>(layer);
    ASSERT_TRUE(selection);
    EXPECT_FALSE(layer->isDefault);
    EXPECT_EQ(selection->coordinates, (std::vector<GridPoint>{{9, 9}, {1, 1}}));
    // Before it is resolved it keeps what it read, also when written.
    EXPECT_FALSE(layer->Contains(level, GridPoint(1, 1)));
    EXPECT_NE(Write(*layer).find("\"9x9\""), std::string::npos);

    layer->Initialize(level);
    // Both descriptions at (1, 1), in the level's order.
    EXPECT_EQ(selection->slots, (std::vector<std::shared_ptr<SlotInfo>>{level.slots[0], level.slots[2]}));
    EXPECT_TRUE(selection->coordinates.empty());
    // Asking with a slot compares identity, so a new slot at (1, 1) is not contained, while asking
    // with the coordinate (1, 1) is answered by position.
    EXPECT_TRUE(layer->Contains(level, *level.slots[2]));
    EXPECT_FALSE(layer->Contains(level, SlotInfo(GridPoint(1, 1))));
    EXPECT_TRUE(layer->Contains(level, GridPoint(1, 1)));
    EXPECT_FALSE(layer->Contains(level, GridPoint(2, 2)));
    // The text now comes from the resolved slots: "1x1" appears twice, once for each slot there,
    // and "9x9" is lost.
    EXPECT_EQ(Write(*layer), " {\n\t\"type\":\"KMatchThree.Core.SlotLayer\",\n\t\"ID\":\"Top\",\n"
                             "\t\"coordinates\":{\n\t\t\"1x1\",\n\t\t\"1x1\"\n\t}\n}");
    // Resolving again keeps the selection.
    layer->Initialize(level);
    EXPECT_EQ(selection->slots.size(), 2u);

    // SetSelection replaces the two earlier slots outright and needs no further Initialize.
    selection->SetSelection({level.slots[1]});
    EXPECT_EQ(layer->GetSlots(level), (std::vector<std::shared_ptr<SlotInfo>>{level.slots[1]}));
}

// The "default" key is left out when false, so a layer read without it has isDefault false. The
// last check reads through the base type, with the "type" key naming the concrete layer.
TEST_F(SlotDesignTest, OnlyTheDefaultLayerWritesTheDefaultKey) {
    AllSlotsLayer layer;
    layer.ID = "All";
    EXPECT_EQ(Write(layer), " {\n\t\"type\":\"KMatchThree.Core.AllSlotsLayer\",\n\t\"ID\":\"All\"\n}");
    layer.isDefault = true;
    EXPECT_TRUE(layer.IsDefault());
    const std::string text =
        " {\n\t\"type\":\"KMatchThree.Core.AllSlotsLayer\",\n\t\"ID\":\"All\",\n\t\"default\":\"1\"\n}";
    EXPECT_EQ(Write(layer), text);
    EXPECT_TRUE(Read<SlotLayerBase>(text)->isDefault);
}

} // namespace
