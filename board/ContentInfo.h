#pragma once

#include "serialization/ISerializable.h"

#include <memory>
#include <vector>

// A content design (to be completed): a prototype and the design variables for its copies.
namespace KMatchThree::Core {

class ContentInfoVariable : public Kovrel::Serialization::ISerializable {};

class ContentInfo : public Kovrel::Serialization::ISerializable {
public:
    std::vector<std::shared_ptr<ContentInfoVariable>> Variables() { return variables; }

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

private:
    std::vector<std::shared_ptr<ContentInfoVariable>> variables;
};

} // namespace KMatchThree::Core
