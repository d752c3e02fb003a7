#pragma once

#include "platform/Rect.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <string>
#include <vector>

// A triangle mesh as plain arrays, one entry per vertex in each array. Shape mesh builders fill
// it; mesh renderers hand it to the window face, which draws both windings (meshes mix them).
namespace Platform {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // The second texture channel, for materials that read a texture atlas.
    std::vector<Vector2> uv2;
    std::vector<Vector3> normals;
    // Three vertex indices per triangle.
    std::vector<int> triangles;

    std::size_t VertexCount() const { return vertices.size(); }
    std::size_t TriangleCount() const { return triangles.size() / 3; }
    bool IsEmpty() const { return vertices.empty(); }
    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        uv2.clear();
        normals.clear();
        triangles.clear();
    }
    // The rectangle around the vertices (x and y); the zero rectangle for an empty mesh.
    Rect Bounds() const {
        if (vertices.empty())
            return {};
        float xMin = vertices[0].x, xMax = xMin, yMin = vertices[0].y, yMax = yMin;
        for (auto& v : vertices) {
            xMin = v.x < xMin ? v.x : xMin;
            xMax = v.x > xMax ? v.x : xMax;
            yMin = v.y < yMin ? v.y : yMin;
            yMax = v.y > yMax ? v.y : yMax;
        }
        return Rect::MinMax(xMin, yMin, xMax, yMax);
    }
};

} // namespace Platform
