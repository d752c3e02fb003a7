#include "tests/TestTypes.h"

#include "utility/TypeCatalog.h"

namespace PindlewoodTests {

using Kovrel::Serialization::ISerializable;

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
    withNull = reader.ReadCollection<std::optional<std::string>>("withNull").ToList();
    counts.Clear();
    for (auto& [key, value] : reader.ReadDictionary<int>("counts"))
        counts.Set(key.value_or(""), value);
    reader.Read("slot", slot);
    reader.Read("noSlot", noSlot);
    reader.Read("record", record);
    mixed = reader.ReadCollection<std::shared_ptr<ISerializable>>("mixed").ToList();
}

void RegisterTestTypes() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule(TestModuleName, {"kovrel.core"});
    catalog.Register<TestContent, ISerializable>(module, "PindlewoodTests.TestContent")
        .With(std::make_shared<Kovrel::Serialization::SerializeShort>());
    catalog.Register<TestDerivedContent, TestContent>(module, "PindlewoodTests.TestDerivedContent");
    catalog.Register<TestSlot, ISerializable>(module, "PindlewoodTests.TestSlot")
        .With(std::make_shared<Kovrel::Serialization::SerializeAs>("SlotDesign"));
    catalog.Register<TestRecord, ISerializable>(module, "PindlewoodTests.TestRecord+Nested");
    catalog.Register<TestEmpty, ISerializable>(module, "PindlewoodTests.TestEmpty");
    catalog.Register<TestEveryShape, ISerializable>(module, "PindlewoodTests.TestEveryShape");
}

} // namespace PindlewoodTests
