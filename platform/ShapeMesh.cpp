/*
 * Turns the polygons of a shape into vertices and triangles when the base class asks for a fill.
 */
#include "platform/ShapeMesh.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void ShapeMesh::FillMesh() {
    if (!shape)
        return;
    // A null entry in the list is skipped.
    for (auto& polygon : shape->polygons)
        if (polygon)
            AddPolygon(polygon->points, polygon->color);
    // This comes last because the bounds must cover all polygons. With x = -1 and width 4,
    // position 1 maps to 0.5; a flat axis gives 0 instead of dividing by zero.
    SetUVs([](const Rect& bounds, Vector2 position) {
        return Vector2(bounds.width > 0 ? (position.x - bounds.x) / bounds.width : 0,
                       bounds.height > 0 ? (position.y - bounds.y) / bounds.height : 0);
    });
}

void ShapeMesh::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("shape", shape);
}

void ShapeMesh::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    if (reader.Read("shape", shape))
        MarkDirty();
}

} // namespace Platform
