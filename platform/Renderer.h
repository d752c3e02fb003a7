#pragma once

#include "platform/Component.h"
#include "utility/Color.h"

#include <string>

// The base of the components that draw: sprites, text labels and meshes. The window face draws
// every enabled renderer of the active tree, ordered by sorting layer and then sorting order
// (smaller first), each tinted by its colour.
namespace Platform {

class Renderer : public Component {
public:
    inline static const std::string DefaultLayer = "Default";

    const std::string& SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(std::string value) { sortingLayer = std::move(value); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // The colour the renderer multiplies into what it draws; repaints and colour clips set it.
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color value) = 0;

    // "sortingLayer" and "sortingOrder" after the component's keys.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;

private:
    std::string sortingLayer = DefaultLayer;
    int sortingOrder = 0;
};

} // namespace Platform
