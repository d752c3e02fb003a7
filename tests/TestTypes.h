#pragma once

#include "serialization/ISerializable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Color.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Small stored classes that the serialization tests write and read. They live in a test module
// of the type catalogue of their own, after the application's modules.
namespace PindlewoodTests {

inline constexpr const char* TestModuleName = "Pindlewood.Tests";

void RegisterTestTypes();

// A content design: a prototype ID.
class TestContent : public Kovrel::Serialization::ISerializable {
public:
    std::optional<std::string> id;

    void Serialize(Kovrel::Serialization::Writer& writer) const override { writer.Write("ID", id); }
    void Deserialize(Kovrel::Serialization::Reader& reader) override { reader.Read("ID", id); }
};

// A content design with one more field.
class TestDerivedContent : public TestContent {
public:
    int layers = 0;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        TestContent::Serialize(writer);
        writer.Write("layers", layers);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        TestContent::Deserialize(reader);
        reader.Read("layers", layers);
    }
};

// A slot design: a coordinate and its content designs.
class TestSlot : public Kovrel::Serialization::ISerializable {
public:
    Platform::GridPoint coordinate;
    std::vector<std::shared_ptr<TestContent>> content;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("coordinate", coordinate);
        writer.Write("content", content);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("coordinate", coordinate);
        content = reader.ReadCollection<std::shared_ptr<TestContent>>("content").ToList();
    }
};

// A small value record (held by value, like a colour info).
class TestRecord : public Kovrel::Serialization::ISerializable {
public:
    int a = 0;
    std::string b;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("a", a);
        writer.Write("b", b);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("a", a);
        reader.Read("b", b);
    }
    bool operator==(const TestRecord& o) const { return a == o.a && b == o.b; }
};

// Writes nothing of its own.
class TestEmpty : public Kovrel::Serialization::ISerializable {
public:
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

enum class TestKind { First = 0, Second = 1, Third = 2 };

// One field of every shape the format knows, for round trips.
class TestEveryShape : public Kovrel::Serialization::ISerializable {
public:
    int integer = 0;
    long long large = 0;
    float fraction = 0;
    bool flag = false;
    unsigned char byte = 0;
    std::string text;
    std::optional<std::string> missingText;
    TestKind kind = TestKind::First;
    Platform::GridPoint point;
    Platform::GridPoint nullPoint = Platform::GridPoint::Null();
    Platform::Vector2 position;
    Platform::Color color;
    std::vector<int> numbers;
    std::vector<std::string> emptyList;
    std::vector<std::optional<std::string>> withNull;
    Kovrel::OrderedMap<std::string, int> counts;
    std::shared_ptr<TestSlot> slot;
    std::shared_ptr<TestSlot> noSlot;
    TestRecord record;
    std::vector<std::shared_ptr<Kovrel::Serialization::ISerializable>> mixed;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// Fails in Deserialize when its text holds "fail":"1" (after reading "n"), and in Serialize when
// `n` is negative (after writing it).
class TestFragile : public Kovrel::Serialization::ISerializable {
public:
    int n = 0;
    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("n", n);
        if (n < 0)
            throw std::runtime_error("fragile record failed to write");
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("n", n);
        if (reader.Read<bool>("fail"))
            throw std::runtime_error("fragile record failed");
    }
};

// Counts how many objects were ever made, to show which reads create one.
class TestCounted : public Kovrel::Serialization::ISerializable {
public:
    inline static int made = 0;
    TestCounted() { ++made; }
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

// An enclosing class with a stored class nested in it, marked with its bare name.
class TestOuter : public Kovrel::Serialization::ISerializable {
public:
    class Inner : public Kovrel::Serialization::ISerializable {
    public:
        int depth = 0;
        void Serialize(Kovrel::Serialization::Writer& writer) const override { writer.Write("depth", depth); }
        void Deserialize(Kovrel::Serialization::Reader& reader) override { reader.Read("depth", depth); }
    };

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

// A constructed generic stored class: two stored members of the argument classes.
template <class A, class B> class TestPair : public Kovrel::Serialization::ISerializable {
public:
    std::shared_ptr<A> first;
    std::shared_ptr<B> second;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("first", first);
        writer.Write("second", second);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("first", first);
        reader.Read("second", second);
    }
};
using TestContentPair = TestPair<TestContent, TestRecord>;
using TestNestedPair = TestPair<TestContent, TestContentPair>;

// A level-like record: nested records, lists, a dictionary, a value record and a null member.
class TestLevel : public Kovrel::Serialization::ISerializable {
public:
    Platform::GridPoint size;
    int seed = 0;
    std::optional<std::string> name;
    std::vector<std::shared_ptr<TestSlot>> slots;
    Kovrel::OrderedMap<std::string, int> stars;
    std::vector<std::string> tags;
    TestRecord goal;
    std::shared_ptr<TestContent> script;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// Catalogue entries for the discovery tests: plain (not stored) types in modules of their own,
// so that the orders they give do not depend on what the game registers.
inline constexpr const char* DiscoveryBaseModule = "Pindlewood.Tests.DiscoveryBase";
inline constexpr const char* DiscoveryUserModule = "Pindlewood.Tests.DiscoveryUser";
inline constexpr const char* DiscoveryIndirectModule = "Pindlewood.Tests.DiscoveryIndirect";
inline constexpr const char* DiscoveryLoneModule = "Pindlewood.Tests.DiscoveryLone";

class IDiscoveryShape : public virtual Kovrel::Object {};
class DiscoveryBaseShape : public IDiscoveryShape {};
class DiscoveryRound : public DiscoveryBaseShape {};
class DiscoveryUserShape : public IDiscoveryShape {};
class DiscoveryIndirectShape : public DiscoveryUserShape {};
class DiscoveryLoneShape : public virtual Kovrel::Object {};
class DiscoveryLoneDerived : public DiscoveryLoneShape {};

// Seen on the class that carries it only.
class DiscoveryOwnMark : public Kovrel::Utilities::Attribute {
public:
    bool Inherited() const override { return false; }
};
// Passes to derived classes.
class DiscoveryFamilyMark : public Kovrel::Utilities::Attribute {
public:
    explicit DiscoveryFamilyMark(int level = 0) : level(level) {}
    int level;
};

} // namespace PindlewoodTests
