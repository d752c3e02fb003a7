#pragma once

#include "platform/GraphNode.h"
#include "platform/SaveModule.h"
#include "platform/StorageElement.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <optional>
#include <string>
#include <vector>

// Small stored classes for the platform tests, in a test module of their own.
namespace PindlewoodTests {

void RegisterPlatformTestTypes();

// A storage item with an ID, marks and one value.
class TestItem : public Platform::IStorageElement {
public:
    std::optional<std::string> id;
    Platform::StorageMarks marks = Platform::StorageMarks::None;
    int value = 0;

    std::optional<std::string> GetID() const override { return id; }
    Platform::StorageMarks GetStorageMarks() const override { return marks; }
    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("ID", id);
        writer.Write("storageElementFlags", marks);
        writer.Write("value", value);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("ID", id);
        reader.Read("storageElementFlags", marks);
        reader.Read("value", value);
    }
};

class TestSpecialItem final : public TestItem {};

// A storage item of another storage's kind.
class TestForeignItem final : public Platform::IStorageElement {
public:
    std::optional<std::string> GetID() const override { return "Foreign"; }
    Platform::StorageMarks GetStorageMarks() const override { return {}; }
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}
};

// A node with an input "Trigger" (0) and an output "Output" (1); it remembers what reached it and
// offers its `count` when pulled.
class TestNode final : public Platform::GraphNode {
public:
    TestNode() {
        AddPort(0, "Trigger", Platform::PortDirection::Input, Platform::SideFlags::Top);
        AddPort(1, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
    }

    int count = 1;
    std::vector<std::string> received;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        GraphNode::Serialize(writer);
        writer.Write("count", count);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        GraphNode::Deserialize(reader);
        reader.Read("count", count);
    }
    void OnPortPushed(const Platform::GraphPort& source, const Platform::GraphPort& target,
                      const Platform::PortValues& values) override;
    Platform::PortValues OnPortPulled(const Platform::GraphPort& source, const Platform::GraphPort& target) override;
};

// Save modules with a number and a text (key "testcountermodule") and a list of texts (key
// "testlistmodule").
class TestCounterModule final : public Platform::SaveModule {
public:
    int value = 0;
    std::string note;

    void Serialize(Kovrel::Serialization::Writer& writer) const override {
        writer.Write("value", value);
        writer.Write("note", note);
    }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        reader.Read("value", value);
        reader.Read("note", note);
    }
};

class TestListModule final : public Platform::SaveModule {
public:
    std::vector<std::string> names;

    void Serialize(Kovrel::Serialization::Writer& writer) const override { writer.Write("names", names); }
    void Deserialize(Kovrel::Serialization::Reader& reader) override {
        names.clear();
        for (auto& name : reader.ReadCollection<std::string>("names"))
            names.push_back(name);
    }
};

} // namespace PindlewoodTests
