#pragma once

#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

namespace Kovrel::Effects {

// The waves of a lined-explosion body: a template wave (an object below the body with a clip
// player and a field-area renderer, pointing along +x), which is also wave 0, and the copies made
// of it as more lines need waves. Waves are reused by index.
class LinedExplosionEffect final : public Platform::ComponentOf<LinedExplosionEffect> {
public:
    // The path of the template wave below the body's object.
    std::string rightWave = "Wave";

    // Wave `index` (below 0 counts as 0), made from the template when the pool has none there,
    // with its local transform reset and its object inactive; none without a template.
    std::shared_ptr<Platform::SceneObject> GetWave(int index);
    // Deactivates every pooled wave.
    void Clear();
    std::shared_ptr<Platform::SceneObject> Template() const;
    const std::vector<std::shared_ptr<Platform::SceneObject>>& Waves() const { return waves; }

    // The component's keys, then "rightWave".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::vector<std::shared_ptr<Platform::SceneObject>> waves;
};

// Draws the waves of a lined bomb: one strip of cells per line of the callback's shared list,
// turned to the line's direction and shifted by its offset, over which the texture scrolls 20
// cells per real second (waves run on unscaled time). Lines are those of the first step: an
// empty list then has nothing to draw, and the effect ends.
class LinedExplosionLogicProvider final : public IEffectLogicProvider {
public:
    using Callback = LinedExplosionCallback;
    // The longest strip, in cells beyond the bomb's cell.
    static constexpr int MaxLength = 12;

    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
