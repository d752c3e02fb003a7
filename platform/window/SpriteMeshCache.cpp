#include "platform/window/SpriteMeshCache.h"

#include "platform/Sprite.h"
#include "platform/window/SpriteTessellator.h"

namespace Platform {

SpriteMeshCache::Shape SpriteMeshCache::Shape::Of(const Sprite& sprite) {
    return {static_cast<int>(sprite.shape), sprite.size,  sprite.color,      sprite.gradient,
            sprite.cornerRadius,            sprite.sides, sprite.innerRadius};
}

bool SpriteMeshCache::Shape::Matches(const Sprite& sprite) const {
    return shape == static_cast<int>(sprite.shape) && size == sprite.size && color == sprite.color &&
           gradient == sprite.gradient && cornerRadius == sprite.cornerRadius && sides == sprite.sides &&
           innerRadius == sprite.innerRadius;
}

const Mesh& SpriteMeshCache::Get(const std::shared_ptr<Sprite>& sprite) {
    if (++lookups % SweepEvery == 0)
        Sweep();
    auto found = entries.find(sprite.get());
    // The same address can be a new sprite once the old one is gone; the entry's weak hold keeps
    // the old sprite's owner block, so a new sprite never has the same one.
    auto sameOwner = [&](const std::weak_ptr<Sprite>& source) {
        return !source.owner_before(sprite) && !sprite.owner_before(source);
    };
    if (found != entries.end() && sameOwner(found->second.source) && found->second.shape.Matches(*sprite))
        return found->second.mesh;
    ++cuts;
    Entry entry{sprite, Shape::Of(*sprite), SpriteTessellator::Tessellate(*sprite)};
    auto& stored = entries[sprite.get()];
    stored = std::move(entry);
    return stored.mesh;
}

void SpriteMeshCache::Sweep() {
    for (auto at = entries.begin(); at != entries.end();)
        at = at->second.source.expired() ? entries.erase(at) : std::next(at);
}

} // namespace Platform
