/*
 * Stores and restores the sample objects of the tests and enters their classes in the
 * application's TypeCatalog. Each Serialize and Deserialize pair is tied together by its literal
 * keys, so a key changed on one side must change on the other. The test program calls
 * RegisterTestTypes before running any test, which lets documents name these classes. A second
 * group of classes, spread over four modules, forms a small graph of references, inheritance and
 * marks for searches through the catalogue.
 */
#include "tests/TestTypes.h"

#include "utility/TypeCatalog.h"

namespace PindlewoodTests {

using Kovrel::Serialization::ISerializable;

// Covers scalars, absent values, lists, a dictionary and stored objects in one document; the order
// of the calls is the order of the entries in the text.
void TestEveryShape::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("integer", integer);
    writer.Write("large", large);
    writer.Write("fraction", fraction);
    writer.Write("flag", flag);
    writer.Write("byte", byte);
    writer.Write("text", text);
    writer.Write("missingText", missingText);
    writer.Write("kind", kind);
    writer.Write("point", point);
    writer.Write("nullPoint", nullPoint);
    writer.Write("position", position);
    writer.Write("color", color);
    writer.Write("numbers", numbers);
    writer.Write("emptyList", emptyList);
    writer.Write("withNull", withNull);
    writer.Write("counts", counts);
    writer.Write("slot", slot);
    writer.Write("noSlot", noSlot);
    writer.Write("record", record);
    writer.Write("mixed", mixed);
}

// Single values are read into their fields in place, while lists are rebuilt and assigned whole,
// so their earlier contents do not survive.
void TestEveryShape::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("integer", integer);
    reader.Read("large", large);
    reader.Read("fraction", fraction);
    reader.Read("flag", flag);
    reader.Read("byte", byte);
    reader.Read("text", text);
    reader.Read("missingText", missingText);
    reader.Read("kind", kind);
    reader.Read("point", point);
    reader.Read("nullPoint", nullPoint);
    reader.Read("position", position);
    reader.Read("color", color);
    numbers = reader.ReadCollection<int>("numbers").ToList();
    emptyList = reader.ReadCollection<std::string>("emptyList").ToList();
    // The optional element type lets a null element stay apart from an empty text.
    withNull = reader.ReadCollection<std::optional<std::string>>("withNull").ToList();
    // The dictionary is filled entry by entry, so without this Clear, entries held before the read
    // would remain among the new ones.
    counts.Clear();
    // Dictionary keys arrive as optionals; a null key is stored under the empty text.
    for (auto& [key, value] : reader.ReadDictionary<int>("counts"))
        counts.Set(key.value_or(""), value);
    reader.Read("slot", slot);
    reader.Read("noSlot", noSlot);
    reader.Read("record", record);
    // The elements are declared only as ISerializable, so one list can hold objects of different
    // classes.
    mixed = reader.ReadCollection<std::shared_ptr<ISerializable>>("mixed").ToList();
}

void TestLevel::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("size", size);
    writer.Write("seed", seed);
    writer.Write("name", name);
    writer.Write("slots", slots);
    writer.Write("stars", stars);
    writer.Write("tags", tags);
    writer.Write("goal", goal);
    writer.Write("script", script);
}

// Reads back under the keys that Serialize writes; `slots` and `tags` are replaced whole, and
// `stars` is emptied and refilled.
void TestLevel::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("size", size);
    reader.Read("seed", seed);
    reader.Read("name", name);
    // Unlike `mixed` in TestEveryShape, this list fixes its element class to TestSlot.
    slots = reader.ReadCollection<std::shared_ptr<TestSlot>>("slots").ToList();
    stars.Clear();
    for (auto& [key, value] : reader.ReadDictionary<int>("stars"))
        stars.Set(key.value_or(""), value);
    tags = reader.ReadCollection<std::string>("tags").ToList();
    reader.Read("goal", goal);
    reader.Read("script", script);
}

namespace {

// Every family mark carries its own number: 1 on a class, 10 to 12 on methods and 20 on a field. A
// search result can therefore be traced to the exact place where the mark was attached, so a new
// mark needs an unused number.
void RegisterDiscoveryTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Utilities::MemberInfo;
    // The user module references the base module directly; the indirect one only through the
    // user module; the lone one references nothing.
    auto& base = catalog.AddModule(DiscoveryBaseModule);
    auto& user = catalog.AddModule(DiscoveryUserModule, {DiscoveryBaseModule});
    // Only the direct reference is listed; the base module is reached in two steps, through the
    // user module.
    auto& indirect = catalog.AddModule(DiscoveryIndirectModule, {DiscoveryUserModule});
    auto& lone = catalog.AddModule(DiscoveryLoneModule);

    catalog.Register<DiscoveryOwnMark, Kovrel::Utilities::Attribute>(base, "PindlewoodTests.DiscoveryOwnMark");
    catalog.Register<DiscoveryFamilyMark, Kovrel::Utilities::Attribute>(base, "PindlewoodTests.DiscoveryFamilyMark");
    // The base class carries both kinds of mark, and of its two methods only "Hidden" has one. Its
    // interface is registered after it, so the order here is not base first.
    catalog.Register<DiscoveryBaseShape, IDiscoveryShape>(base, "PindlewoodTests.DiscoveryBaseShape")
        .Abstract()
        .With(std::make_shared<DiscoveryOwnMark>())
        .With(std::make_shared<DiscoveryFamilyMark>(1))
        .Method(MemberInfo{"Hidden", true, false, {std::make_shared<DiscoveryFamilyMark>(10)}, {}, nullptr})
        .Method(MemberInfo{"Plain", true, true, {}, {}, nullptr});
    catalog.Register<IDiscoveryShape>(base, "PindlewoodTests.IDiscoveryShape").Interface();
    // No mark is attached to this class itself; the class-level ones are found only on its base,
    // while both of its methods have their own.
    catalog.Register<DiscoveryRound, DiscoveryBaseShape>(base, "PindlewoodTests.DiscoveryRound")
        .Method(MemberInfo{"Shown", true, true, {std::make_shared<DiscoveryFamilyMark>(11)}, {}, nullptr})
        .Method(MemberInfo{"Instance", false, true, {std::make_shared<DiscoveryFamilyMark>(12)}, {}, nullptr});
    catalog.Register<DiscoveryUserShape, IDiscoveryShape>(user, "PindlewoodTests.DiscoveryUserShape")
        .Field(MemberInfo{"marked", true, true, {std::make_shared<DiscoveryFamilyMark>(20)}, {}, nullptr});
    // Derives from a class of another module and has no marks or members entered for it.
    catalog.Register<DiscoveryIndirectShape, DiscoveryUserShape>(indirect, "PindlewoodTests.DiscoveryIndirectShape");
    // The lone pair names no base outside its own module, so neither inheritance nor module
    // references link it to the other shapes.
    catalog.Register<DiscoveryLoneShape>(lone, "PindlewoodTests.DiscoveryLoneShape");
    catalog.Register<DiscoveryLoneDerived, DiscoveryLoneShape>(lone, "PindlewoodTests.DiscoveryLoneDerived");
}

} // namespace

// The static flag makes repeated calls harmless: a second one returns before touching the
// catalogue, so no class is entered twice.
void RegisterTestTypes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule(TestModuleName, {"kovrel.core"});
    catalog.Register<TestContent, ISerializable>(module, "PindlewoodTests.TestContent")
        .With(std::make_shared<Kovrel::Serialization::SerializeShort>());
    // The short mark is attached to the base only; nothing is attached to the derived class here.
    catalog.Register<TestDerivedContent, TestContent>(module, "PindlewoodTests.TestDerivedContent");
    // The catalogue name stays "PindlewoodTests.TestSlot"; the mark carries the separate name
    // "SlotDesign".
    catalog.Register<TestSlot, ISerializable>(module, "PindlewoodTests.TestSlot")
        .With(std::make_shared<Kovrel::Serialization::SerializeAs>("SlotDesign"));
    catalog.Register<TestRecord, ISerializable>(module, "PindlewoodTests.TestRecord");
    catalog.Register<TestEmpty, ISerializable>(module, "PindlewoodTests.TestEmpty");
    catalog.Register<TestEveryShape, ISerializable>(module, "PindlewoodTests.TestEveryShape");
    // A nested class is joined to its outer class with '+' in the catalogue name, not with the
    // "::" of C++, because documents spell it that way.
    catalog.Register<TestOuter::Inner, ISerializable>(module, "PindlewoodTests.TestOuter+Inner")
        .With(std::make_shared<Kovrel::Serialization::SerializeShort>());
    catalog.Register<TestOuter, ISerializable>(module, "PindlewoodTests.TestOuter");
    // These lookups supply the generic arguments below, so they must come after TestContent and
    // TestRecord are registered.
    const auto* content = catalog.Find<TestContent>();
    const auto* record = catalog.Find<TestRecord>();
    // The number after the backtick must equal the count of arguments, because UnpackType builds
    // the definition name from that count. This pair is written as
    // TestPair<TestContent,TestRecord>, with full names throughout.
    auto pair = catalog.RegisterGeneric<TestContentPair, ISerializable>(module, "PindlewoodTests.TestPair`2",
                                                                               {content, record});
    // Uses the same definition with the first pair as its second argument, so that pair must be
    // registered first. It gives a name nested two deep,
    // TestPair<TestContent,TestPair<TestContent,TestRecord>>.
    catalog.RegisterGeneric<TestNestedPair, ISerializable>(module, "PindlewoodTests.TestPair`2",
                                                           {content, &pair.Info()});
    catalog.Register<TestLevel, ISerializable>(module, "PindlewoodTests.TestLevel");
    catalog.Register<TestFragile, ISerializable>(module, "PindlewoodTests.TestFragile");
    catalog.Register<TestCounted, ISerializable>(module, "PindlewoodTests.TestCounted");

    // These classes go into the same catalogue but into modules of their own, apart from the test
    // module above.
    RegisterDiscoveryTypes(catalog);
}

} // namespace PindlewoodTests
