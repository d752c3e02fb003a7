#include "presentation/SlotRenderer.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::Vector2;

void SlotRenderer::AddPoints(const std::vector<GridPoint>& added) {
    for (auto point : added)
        if (!point.IsNull() && !Contains(point))
            points.push_back(point);
    MarkDirty();
}

bool SlotRenderer::Contains(GridPoint point) const {
    return std::find(points.begin(), points.end(), point) != points.end();
}

void SlotRenderer::FillMesh() {
    const float w = std::clamp(width, 0.0f, CellSide / 2);
    if (w <= 0)
        return;
    auto rect = [&](float x0, float y0, float x1, float y1) {
        AddQuad({x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}, color);
    };
    for (auto point : points) {
        const float x0 = point.x * CellSide, y0 = point.y * CellSide;
        const float x1 = x0 + CellSide, y1 = y0 + CellSide;
        auto has = [&](int dx, int dy) { return Contains(GridPoint(point.x + dx, point.y + dy)); };
        const bool left = has(-1, 0), right = has(1, 0), bottom = has(0, -1), top = has(0, 1);
        if (!left)
            rect(x0, y0, x0 + w, y1);
        if (!right)
            rect(x1 - w, y0, x1, y1);
        if (!bottom)
            rect(x0, y0, x1, y0 + w);
        if (!top)
            rect(x0, y1 - w, x1, y1);
        // An inner corner of the area: both sides continue, the cell across the corner is out, so
        // the strips of the two neighbours would leave a notch here.
        if (left && top && !has(-1, 1))
            rect(x0, y1 - w, x0 + w, y1);
        if (right && top && !has(1, 1))
            rect(x1 - w, y1 - w, x1, y1);
        if (left && bottom && !has(-1, -1))
            rect(x0, y0, x0 + w, y0 + w);
        if (right && bottom && !has(1, -1))
            rect(x1 - w, y0, x1, y0 + w);
    }
}

void SlotRenderer::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("color", color);
    writer.Write("width", width);
}

void SlotRenderer::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("color", color);
    if (reader.Read("width", width))
        MarkDirty();
}

} // namespace KMatchThree::Core
