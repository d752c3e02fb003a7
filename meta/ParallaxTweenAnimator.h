#pragma once

#include "meta/LevelMapLocation.h"
#include "platform/Component.h"
#include "platform/EaseCurve.h"
#include "utility/Color.h"
#include "utility/Event.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform {
class ViewCamera;
}

namespace KMatchThree::Seasons {

// A decoration of a location body (or a level backdrop) that moves, turns, scales and tints its
// object as the camera scrolls: where its pivot stands in the view, from `bottom` (0, the bottom
// of the screen) to `top` (1, the top), picks a point between the bottom and the top values of
// each channel that is on, through the easing. An elastic easing may carry position and scale past
// their ends; rotation and colour stay between theirs, and rotation turns the shorter way round.
// It follows the camera of the space its location joins, while it is enabled.
class ParallaxTweenAnimator final : public Platform::ComponentOf<ParallaxTweenAnimator>,
                                    public ILevelMapLocationComponent {
public:
    // Path under the animator's object of the object whose height counts; empty: its own.
    std::string pivot;
    float top = 1;
    float bottom = 0;
    Platform::EaseCurve easing;

    bool position = false;
    Platform::Vector3 topPosition, bottomPosition;
    bool rotation = false;
    // Degrees about the view axis.
    float topRotation = 0, bottomRotation = 0;
    bool scale = false;
    Platform::Vector3 topScale{1, 1, 1}, bottomScale{1, 1, 1};
    bool color = false;
    Platform::Color topColor{0, 0, 0, 0}, bottomColor{0, 0, 0, 0};

    ParallaxTweenAnimator() = default;
    // A copy has the settings, never the camera.
    ParallaxTweenAnimator(const ParallaxTweenAnimator& other);
    ~ParallaxTweenAnimator() override;

    // Takes the context's camera and follows it from now on.
    void InitializeLocation(const std::shared_ptr<Platform::SpaceContext>& context) override;
    // Poses the object for where the pivot stands in the camera's view now.
    void OnCameraMove();
    // The progress for a height in the view (0..1), eased: may leave 0..1 for elastic curves.
    float Progress(float viewportHeight) const;

    // Editor aids: pose the channels that are on from the top or bottom values, take those values
    // from the object as it stands, and swap top and bottom (position, rotation and scale).
    void ApplyTop();
    void ApplyBottom();
    void SetTopFromCurrent();
    void SetBottomFromCurrent();
    void Inverse();

    // The component's keys, then "pivot", "top", "bottom", "easing", "position", "topPosition",
    // "bottomPosition", "rotation", "topRotation", "bottomRotation", "scale", "topScale",
    // "bottomScale", "color", "topColor", "bottomColor".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Sets the channels that are on for an eased progress e.
    void Apply(float e);
    // The object's pose as it stands, into one end's values.
    void Capture(Platform::Vector3& at, float& angle, Platform::Vector3& size, Platform::Color& tint) const;
    std::shared_ptr<Platform::SceneObject> Pivot() const;
    void Follow();
    void StopFollowing();

    std::weak_ptr<Platform::ViewCamera> camera;
    std::optional<Kovrel::EventToken> moveToken;
};

} // namespace KMatchThree::Seasons
