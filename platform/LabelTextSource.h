#pragma once

#include "serialization/ISerializable.h"

#include <optional>
#include <string>

// A stored source of one text that a label can show (a product's price); none when it has no
// text to give.
namespace Platform {

class LabelTextSource : public Kovrel::Serialization::ISerializable {
public:
    virtual std::optional<std::string> GetText() const = 0;

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

protected:
    LabelTextSource() = default;
};

} // namespace Platform
