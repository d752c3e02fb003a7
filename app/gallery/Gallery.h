#pragma once

#include "platform/Rect.h"
#include "platform/RoutineScheduler.h"
#include "platform/TouchTracker.h"
#include "platform/ViewCamera.h"
#include "platform/window/Window.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel::Effects {
class IShardParticles;
}

namespace Platform {
class AssetCatalog;
class ClipPlayer;
class Renderer;
class SceneObject;
class SoundPlayer;
class TextLabel;
} // namespace Platform

// The body gallery: every body template of a catalogue (pages apart) laid out in a grid, each with its name
// under it, playing its clips one after another (each from the body's resting pose, with a short
// pause between them) and the sound of the same name when there is one and sound is on; shard
// bursts play again and again, with the physics stepped for those that bounce. A tap on
// a body moves it to its next clip at once. The window runs it; the gallery steps engine time and
// the clip players itself, as the game's frame does.
namespace Pindlewood {

class Gallery final : public Platform::IWindowClient {
public:
    static constexpr float CellWidth = 1.7f;
    static constexpr float CellHeight = 1.7f;
    // The box a body is shrunk to fit when it is larger.
    static constexpr float BodyBox = 1.1f;
    // Seconds between the end of one clip and the start of the next.
    static constexpr float Pause = 0.4f;
    // A text label that a template leaves empty shows this.
    inline static const std::string SampleText = "Sample";

    // Lays out the bodies of the catalogue in name order of the catalogue for a view of the
    // given aspect (width / height).
    Gallery(const Platform::AssetCatalog& catalog, float aspect);
    ~Gallery() override;
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    void Step(float deltaSeconds) override;
    Platform::ViewCamera& Camera() override { return camera; }
    Platform::TouchTracker* Touches() override { return &touches; }
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() override { return {root}; }

    std::size_t ExhibitCount() const { return exhibits.size(); }

private:
    // The resting state of one object of a body, which each clip starts from.
    struct Rest {
        std::weak_ptr<Platform::SceneObject> object;
        Platform::Vector3 position;
        Platform::Quaternion rotation;
        Platform::Vector3 scale;
        bool active = true;
        std::vector<std::pair<std::weak_ptr<Platform::Renderer>, Platform::Color>> colors;
    };
    struct Exhibit {
        std::shared_ptr<Platform::SceneObject> body;
        std::shared_ptr<Platform::ClipPlayer> player;
        std::shared_ptr<Platform::SoundPlayer> sounds;
        std::shared_ptr<Platform::TextLabel> caption;
        std::shared_ptr<Kovrel::Effects::IShardParticles> shards;
        std::vector<std::string> clips;
        std::vector<Rest> rest;
        std::size_t next = 0;
        float wait = 0;
        Platform::Rect cell;
    };

    // Puts a body (none when its template could not make one) with its name into the cell.
    void Place(const std::string& name, const std::shared_ptr<Platform::SceneObject>& cell,
               const std::shared_ptr<Platform::SceneObject>& body, Platform::Vector2 centre);
    void PlayNext(Exhibit& exhibit);
    static void Remember(const std::shared_ptr<Platform::SceneObject>& object, std::vector<Rest>& into);
    static void Restore(const std::vector<Rest>& rest);
    // The box of what the body draws at rest, in the space of its parent; none when it draws
    // nothing that has a size.
    static std::optional<Platform::Rect> RestBounds(const Platform::SceneObject& body);

    std::shared_ptr<Platform::SceneObject> root;
    Platform::ViewCamera camera;
    Platform::TouchTracker touches;
    std::vector<Exhibit> exhibits;
    // Runs the shard bursts.
    Platform::RoutineScheduler bursts;
};

} // namespace Pindlewood
