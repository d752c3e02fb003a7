/*
 * Stores a shape as a list of polygons, each with its own points and colour; the keys written must
 * match those read.
 */
#include "platform/Shape2D.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void ShapePolygon::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("points", points);
    writer.Write("color", color);
}

void ShapePolygon::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Without this key the present points stay; with it the whole list is replaced, not appended
    // to.
    if (reader.FindEntry("points"))
        points = reader.ReadCollection<Vector2>("points").ToList();
    reader.Read("color", color);
}

void Shape2D::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("polygons", polygons); }

void Shape2D::Deserialize(Kovrel::Serialization::Reader& reader) {
    if (reader.FindEntry("polygons"))
        polygons = reader.ReadCollection<std::shared_ptr<ShapePolygon>>("polygons").ToList();
}

} // namespace Platform
