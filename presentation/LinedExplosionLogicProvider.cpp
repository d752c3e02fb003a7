/*
 * Draws an explosion as strips that scroll outwards, one for each line of the bomb, and lasts
 * until they have finished. The main routine copies the callback's lines, takes a pooled wave for
 * each, places, turns and stretches it, and runs the wave routines in parallel. The pool belongs
 * to the body's component, so it grows to the largest number of lines met and later bursts reuse
 * it.
 */
#include "presentation/LinedExplosionLogicProvider.h"

#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/SideFlags.h"
#include "presentation/SlotRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Kovrel::Effects {

std::shared_ptr<Platform::SceneObject> LinedExplosionEffect::Template() const {
    auto object = Owner();
    return object && !rightWave.empty() ? object->Find(rightWave) : nullptr;
}

std::shared_ptr<Platform::SceneObject> LinedExplosionEffect::GetWave(int index) {
    index = std::max(index, 0);
    auto original = Template();
    if (!original)
        return nullptr;
    if (waves.empty())
        waves.push_back(original);
    // The template has to enter the pool first so that it keeps index 0. Asking an empty pool for
    // wave 2 adds the template and two copies, which share its parent and therefore its local
    // coordinates.
    while (static_cast<int>(waves.size()) <= index)
        waves.push_back(Platform::SceneObject::Instantiate(*original, original->Parent()));
    auto& wave = waves[static_cast<std::size_t>(index)];
    // A reused wave still has the offset, turn and stretch of its last line; it stays hidden until
    // its routine activates it.
    wave->ResetLocal();
    wave->SetActive(false);
    return wave;
}

void LinedExplosionEffect::Clear() {
    for (auto& wave : waves)
        wave->SetActive(false);
}

void LinedExplosionEffect::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("rightWave", rightWave);
}

void LinedExplosionEffect::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("rightWave", rightWave);
}

namespace {

using KMatchThree::Core::SlotRenderer;

Kovrel::Routine Wave(std::shared_ptr<Platform::SceneObject> wave, std::shared_ptr<SlotRenderer> renderer, int length) {
    wave->SetActive(true);
    auto material = wave->GetComponent<Platform::MeshRenderer>();
    const std::string& texture = Platform::MeshRenderer::MainTexture;
    // The floor of 0.01 avoids a division by zero and caps the size at 100. A texture scale of
    // 0.25 gives a size of 4.
    const float waveSize = 1.0f / std::max(material ? material->GetTextureScale(texture).x : 1.0f, 0.01f);
    const Platform::Vector2 offset = material ? material->GetTextureOffset(texture) : Platform::Vector2{};
    auto player = wave->GetComponent<Platform::ClipPlayer>();
    if (player && player->HasClip("Awake"))
        player->Play("Awake");
    // The bomb's own cell comes on top of the length: length 3 makes the cells 0 to 3.
    std::vector<Platform::GridPoint> cells;
    for (int x = 0; x <= length; ++x)
        cells.push_back({x, 0});
    renderer->RebuildImmediate(cells);
    // The extra wave size lets the texture scroll out past the last cell. With size 4 and length
    // 4, t runs to 8 and the offset falls from 1 to about -1; a frame of 0.05 s advances t by 1,
    // so this takes about 0.4 s.
    for (float t = 0; t < waveSize + static_cast<float>(length);
         t += Platform::EngineTime::Current().UnscaledDeltaTime() / 0.05f) {
        if (material)
            material->SetTextureOffset(texture, {1 - t / waveSize, offset.y});
        co_yield Kovrel::NextFrame{};
    }
    if (player)
        while (player->IsPlaying())
            co_yield Kovrel::NextFrame{};
    // The wave goes back to the pool without cells. The offset keeps its y, which the next run
    // reads back from the material.
    renderer->RebuildImmediate({});
    if (material)
        material->SetTextureOffset(texture, {-100, offset.y});
}

Kovrel::Routine Explode(std::shared_ptr<LinedExplosionCallback> callback, std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto waves = body ? body->Find<LinedExplosionEffect>() : nullptr;
    if (!waves || !waves->Template() || !callback)
        co_return;
    // Every emitter fills the list before it emits: a list still empty now never fills (a bomb
    // without sides, or lines that all left the field), and waiting for it would hold the
    // effect until the level ends.
    const auto lines = *callback->lines;
    if (lines.empty())
        co_return;
    waves->Clear();
    std::vector<Kovrel::Routine> animations;
    std::shared_ptr<Platform::SceneObject> last;
    // A null line still uses up its index: with a null in the middle of three, waves 0 and 2 are
    // drawn and wave 1 stays inactive.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        auto wave = waves->GetWave(static_cast<int>(i));
        if (!line || !wave)
            continue;
        last = wave;
        wave->SetLocalPosition({static_cast<float>(line->offset.x) * SlotRenderer::SlotSize,
                                static_cast<float>(line->offset.y) * SlotRenderer::SlotSize, 0});
        wave->SetRotation(Platform::Quaternion::AngleZ(Platform::Sides::Angle(line->side)));
        // Neighbouring cells on a diagonal lie 1.414 times further apart, so a strip of 3 cells
        // has to cover about 4.24 slot sizes.
        const float stretch = Platform::Sides::IsSlanted(line->side) ? 1.0f / std::sin(3.14159265f / 4.0f) : 1.0f;
        wave->SetLocalScale({stretch, 1, 1});
        // The size is clamped, so 0 still reaches one cell beyond the bomb and 20 is cut to 12.
        if (auto renderer = wave->GetComponent<SlotRenderer>())
            animations.push_back(
                Wave(wave, renderer, std::clamp(line->size, 1, LinedExplosionLogicProvider::MaxLength)));
    }
    auto all = Platform::RoutineScheduler::Parallel(std::move(animations));
    co_yield std::move(all);
    if (auto player = last ? last->GetComponent<Platform::ClipPlayer>() : nullptr)
        while (player->IsPlaying())
            co_yield Kovrel::NextFrame{};
    waves->Clear();
}

} // namespace

bool LinedExplosionLogicProvider::IsSuitable(const EffectBody& body) const {
    return body.Find<LinedExplosionEffect>() != nullptr;
}

Kovrel::Routine LinedExplosionLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>,
                                                   const EffectCallbacks& callbacks,
                                                   std::shared_ptr<Effect> effect) const {
    return Explode(FindCallback<LinedExplosionCallback>(callbacks), std::move(effect));
}

} // namespace Kovrel::Effects
