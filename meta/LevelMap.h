#pragma once

#include "utility/Color.h"
#include "platform/PrototypeStorage.h"
#include "platform/Rect.h"
#include "platform/SpaceEntity.h"
#include "utility/Event.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KMatchThree::Core {
class LevelScriptOrdered;
class LevelWorld;
} // namespace KMatchThree::Core
namespace Platform {
class BodyTemplate;
class SceneObject;
class TintScheme;
struct Touch;
class ViewCamera;
} // namespace Platform

namespace KMatchThree::Seasons {

class LevelButton;
class LevelMapLocation;
class LevelMapLocationBody;

// The season map of one world: location blocks stacked bottom up, one button per level on the
// blocks' points, a line through the buttons, and a camera that scrolls it vertically. Only the
// blocks near the camera exist; the map makes and removes them whenever its camera moves (it
// listens to the camera's onMove). Maps live in the storage "LevelMaps"; a map space shows a copy
// of one.
//
// The player drives it through the space's touch tracker: a finger that goes down off the UI and
// travels further than a tap drags the camera (the map point under it stays under it, within the
// limits); one that lifts before that taps the nearest open level button within its clickable
// radius. Whoever runs the map space feeds the tracker with touches in the map camera's world
// (UIInput::Process first, so touches on the UI are left to it).
class LevelMap final : public Platform::SpaceEntity {
public:
    static constexpr const char* StorageName = "LevelMaps";
    static Platform::PrototypeStorage<LevelMap>& storage();

    // One block of the map, laid out when the map joins its space.
    class LocationInfo {
    public:
        LevelMap* map = nullptr;
        std::shared_ptr<Platform::BodyTemplate> prefab;
        std::shared_ptr<LevelMapLocation> location;
        int index = 0;
        int firstLevel = 0;
        int pointCount = 0;
        float bottom = 0, top = 0;
        float bottomVisible = 0, topVisible = 0;
        bool visible = false;

        void Create();
        void Remove();
    };

    // Keeps the map camera's centre inside the map: the stack of blocks less half a view at each end.
    class CameraLimiter {
    public:
        Platform::Rect rect;
        // Whether the position had to move; the position is moved into the limits.
        bool CropPosition(Platform::Vector2& position, float verticalViewSize) const;
        // Half the view is 5 units wide.
        void SetupCamera(Platform::ViewCamera& camera) const;
    };

    std::string worldName;
    std::string levelButtonName;
    std::string levelLineName;
    std::vector<std::string> locations;
    Platform::Color fieldColor{1, 1, 1, 1};

    std::vector<LocationInfo> locationInfos;
    std::vector<std::shared_ptr<Platform::BodyTemplate>> locationPrefabs;
    float currentLevelPosition = 0;

    // The world of the level catalogue named worldName, kept once found.
    std::shared_ptr<Core::LevelWorld> World();
    // The world's level with the lowest order whose best score is 0 or less, or none.
    std::shared_ptr<Core::LevelScriptOrdered> GetCurrentLevel();
    CameraLimiter BuildLimiter() const;
    const std::optional<CameraLimiter>& Limiter() const { return limiter; }
    std::shared_ptr<Platform::SceneObject> Line() const { return line; }

    // Moves the camera to the position, held inside the limits; the blocks follow the move.
    void MoveCamera(Platform::Vector2 position);
    // The open button nearest to a world position and within its clickable radius of it; none.
    std::shared_ptr<LevelButton> ButtonAt(Platform::Vector2 world) const;
    // The button of a level while its location is shown; none.
    std::shared_ptr<LevelButton> ButtonOf(const Core::LevelScriptOrdered& level) const;
    void ShowCurrentLevel();
    void OnMove();
    void OnScreenResize();
    void FillButtons(LevelMapLocation& location, const LocationInfo& info);
    void BuildLine();
    // Button states and stars of every visible block, after a UI refresh.
    void Refresh();
    void FillColorScheme(Platform::TintScheme& scheme) const;
    void ApplyAccent() const;

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    void OnEnable() override;
    void OnDisable() override;

    // The entity's keys, then "worldName", "levelButton", "levelLine", "locations", "fieldColor".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    int CurrentOrder();
    void ApplyStates(LevelMapLocation& location, int currentOrder);
    Platform::ViewCamera* Camera() const;
    void OnTouchBegin(const Platform::Touch& touch);
    void OnTouch(const Platform::Touch& touch);
    void OnTouchEnd(const Platform::Touch& touch);
    void Listen(Platform::PlaySpace& space);
    void StopListening(Platform::PlaySpace& space);

    // The finger on the map: the map point it went down on, where it was in the view then, and
    // whether it has travelled far enough to be a drag.
    struct Grab {
        int finger = 0;
        Platform::Vector2 point;
        Platform::Vector2 viewOffset;
        bool dragging = false;
    };

    std::shared_ptr<Core::LevelWorld> world;
    std::optional<CameraLimiter> limiter;
    std::shared_ptr<Platform::SceneObject> line;
    std::optional<Kovrel::EventToken> resizeToken;
    std::optional<Kovrel::EventToken> refreshToken;
    std::optional<Kovrel::EventToken> moveToken;
    std::vector<Kovrel::EventToken> touchTokens;
    std::optional<Grab> grab;
};

} // namespace KMatchThree::Seasons
