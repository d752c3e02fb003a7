#pragma once

#include "platform/EntityBody.h"
#include "platform/PlacedEntity.h"
#include "utility/Vector.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform {
class PlaySpace;
class SpaceContext;
} // namespace Platform

// The picture blocks the season map is stacked from. A location body knows its edges and where its
// level buttons stand (its points provider); a location is the live entity of one block on the map.
namespace KMatchThree::Core {

// The points, local to a location, where the location's level buttons stand, in level order.
class LevelMapPointsProvider final : public Platform::ComponentOf<LevelMapPointsProvider> {
public:
    std::vector<Platform::Vector2> points;

    // Point i through the provider's transform; (0, 0) outside the points.
    Platform::Vector2 GetPoint(int index) const;
    std::vector<Platform::Vector2> GetPoints() const;

    // The component's keys, then "points".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core

namespace KMatchThree::Seasons {

class LevelButton;

// A part of a location body or level backdrop that must know the space it shows in (parallax
// decorations follow that space's camera, the context's ViewCamera argument).
class ILevelMapLocationComponent {
public:
    virtual ~ILevelMapLocationComponent() = default;
    virtual void InitializeLocation(const std::shared_ptr<Platform::SpaceContext>& context) = 0;
};

// Initializes every location component under the object, inactive ones too, with the space's
// context, which is given the space's camera (held weakly) when it has none.
void InitializeLocationComponents(Platform::SceneObject& object, Platform::PlaySpace& space);

// The root of a location's body: its lower and upper edge in local heights and how far beyond them
// it still shows, and its points provider (the first one in the body's tree).
class LevelMapLocationBody final : public Platform::ComponentOf<LevelMapLocationBody, Platform::EntityBody> {
public:
    float top = 5;
    float bottom = 0;
    float visibilityOffsetTop = 0;
    float visibilityOffsetBottom = 0;

    std::pair<float, float> Edges() const { return {bottom, top}; }
    float Length() const { return top - bottom; }
    std::pair<float, float> VisibleEdges() const;
    // The points provider in the body's tree (inactive ones too), or none.
    std::shared_ptr<KMatchThree::Core::LevelMapPointsProvider> PointsProvider() const;

    // The body's keys, then "top", "bottom", "visibilityOffsetTop", "visibilityOffsetBottom".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// One live block of the map. Its buttons leave with it.
class LevelMapLocation final : public Platform::PlacedEntity {
public:
    std::vector<std::shared_ptr<LevelButton>> buttons;

    // The body as a location body; none when the emitted body is not one.
    std::shared_ptr<LevelMapLocationBody> LocationBody() const;

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

protected:
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;
};

} // namespace KMatchThree::Seasons
