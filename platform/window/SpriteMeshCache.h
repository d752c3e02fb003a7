#pragma once

#include "platform/Mesh.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

// The triangles of each procedural sprite, cut once and kept while the sprite lives, so a frame
// does not cut the same shapes again. A sprite whose shape was changed since it was cut is cut
// again; entries of sprites that are gone are swept out now and then. The scene renderer asks it
// for every sprite it draws; main thread only.
namespace Platform {

class Sprite;

class SpriteMeshCache {
public:
    // Sweeps out gone sprites after this many lookups.
    static constexpr std::size_t SweepEvery = 4096;

    // The sprite's triangles, centred on the origin in the sprite's own units.
    const Mesh& Get(const std::shared_ptr<Sprite>& sprite);
    // Forgets the sprites that are gone.
    void Sweep();

    std::size_t Size() const { return entries.size(); }
    // How many times a sprite was cut, for checks.
    std::size_t Cuts() const { return cuts; }

private:
    // What the triangles are made from.
    struct Shape {
        int shape = 0;
        Vector2 size;
        Color color;
        std::optional<Gradient> gradient;
        float cornerRadius = 0;
        int sides = 0;
        float innerRadius = 0;
        static Shape Of(const Sprite& sprite);
        // Compared in place: a lookup copies no gradient.
        bool Matches(const Sprite& sprite) const;
    };
    struct Entry {
        std::weak_ptr<Sprite> source;
        Shape shape;
        Mesh mesh;
    };

    std::unordered_map<const Sprite*, Entry> entries;
    std::size_t lookups = 0;
    std::size_t cuts = 0;
};

} // namespace Platform
