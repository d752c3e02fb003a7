#pragma once

#include "platform/Component.h"

#include <string>

// Draws everything under its object as one unit at its own sorting layer and order, so a body
// can be lifted above others as a whole (a flying ladybird goes to order 1000).
namespace Platform {

class SortingGroup final : public ComponentOf<SortingGroup> {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
