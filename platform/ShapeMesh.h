#pragma once

#include "platform/Shape2D.h"
#include "platform/ShapeMeshBuilder.h"

#include <memory>

// A shape mesh builder that draws a Shape2D: each polygon in its colour, texture coordinates
// spanning the shape's bounds from 0 to 1.
namespace Platform {

class ShapeMesh final : public ComponentOf<ShapeMesh, ShapeMeshBuilder> {
public:
    const std::shared_ptr<Shape2D>& GetShape() const { return shape; }
    void SetShape(std::shared_ptr<Shape2D> value) {
        shape = std::move(value);
        MarkDirty();
    }

    // The component's keys, then "shape".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void FillMesh() override;

private:
    std::shared_ptr<Shape2D> shape;
};

} // namespace Platform
