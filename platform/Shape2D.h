#pragma once

#include "serialization/ISerializable.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <memory>
#include <vector>

// A flat shape described as coloured outlines: the data behind a shape mesh, set on templates
// (a layer trigger swaps one for another). Shared shapes are not changed after loading.
namespace Platform {

class ShapePolygon final : public Kovrel::Serialization::ISerializable {
public:
    std::vector<Vector2> points;
    Color color = Color::White();

    // "points" (a list of vectors), "color".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class Shape2D final : public Kovrel::Serialization::ISerializable {
public:
    std::vector<std::shared_ptr<ShapePolygon>> polygons;

    // "polygons".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
