/*
 * Places a location's level buttons and ties the parts of its body to the space it shows in.
 * Stored points stay local and are put through the owner's transform each time they are asked for,
 * so they follow the object when it moves. When a location joins a space, its body's components
 * receive the space's context; when it leaves, its buttons are killed with it.
 */
#include "meta/LevelMapLocation.h"

#include "meta/LevelButton.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/ViewCamera.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

Platform::Vector2 LevelMapPointsProvider::GetPoint(int index) const {
    // An index outside the list gives a plain (0, 0) that skips the transform: with three points,
    // index 3 and index -1 both do. The result alone doesn't tell this from a real point at the
    // origin.
    if (index < 0 || index >= static_cast<int>(points.size()))
        return {};
    Platform::Vector2 point = points[static_cast<std::size_t>(index)];
    // Without an owner there is no transform to apply, so the local point comes back unchanged.
    if (auto owner = Owner()) {
        auto world = owner->TransformPoint(Platform::Vector3(point.x, point.y, 0));
        return {world.x, world.y};
    }
    return point;
}

std::vector<Platform::Vector2> LevelMapPointsProvider::GetPoints() const {
    std::vector<Platform::Vector2> all;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        all.push_back(GetPoint(i));
    return all;
}

void LevelMapPointsProvider::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("points", points);
}

void LevelMapPointsProvider::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // A missing key leaves the current points as they are; a present one replaces the whole list.
    if (reader.FindEntry("points"))
        points = reader.ReadCollection<Platform::Vector2>("points").ToList();
}

} // namespace KMatchThree::Core

namespace KMatchThree::Seasons {

void InitializeLocationComponents(Platform::SceneObject& object, Platform::PlaySpace& space) {
    auto& context = space.Context();
    // This must come before the loop, since components may look up the camera as soon as they are
    // initialized. A camera already in the context is kept, and the weak argument doesn't keep the
    // space's camera alive.
    if (!context->GetArgument<Platform::ViewCamera>())
        context->SetWeakArgument<Platform::ViewCamera>(space.SharedCamera());
    for (auto& component : object.GetComponentsInChildren<Platform::Component>(true))
        if (auto location = std::dynamic_pointer_cast<ILevelMapLocationComponent>(component))
            location->InitializeLocation(context);
}

std::pair<float, float> LevelMapLocationBody::VisibleEdges() const {
    // Negative offsets count as 0, so the visible range is never narrower than the edges. With
    // bottom 0, top 5, a bottom offset of -1 and a top offset of 2, the result is (0, 7).
    return {bottom - std::max(visibilityOffsetBottom, 0.0f), top + std::max(visibilityOffsetTop, 0.0f)};
}

std::shared_ptr<KMatchThree::Core::LevelMapPointsProvider> LevelMapLocationBody::PointsProvider() const {
    auto owner = Owner();
    return owner ? owner->GetComponentInChildren<KMatchThree::Core::LevelMapPointsProvider>(true) : nullptr;
}

void LevelMapLocationBody::Serialize(Kovrel::Serialization::Writer& writer) const {
    EntityBody::Serialize(writer);
    writer.Write("top", top);
    writer.Write("bottom", bottom);
    writer.Write("visibilityOffsetTop", visibilityOffsetTop);
    writer.Write("visibilityOffsetBottom", visibilityOffsetBottom);
}

void LevelMapLocationBody::Deserialize(Kovrel::Serialization::Reader& reader) {
    EntityBody::Deserialize(reader);
    reader.Read("top", top);
    reader.Read("bottom", bottom);
    reader.Read("visibilityOffsetTop", visibilityOffsetTop);
    reader.Read("visibilityOffsetBottom", visibilityOffsetBottom);
}

std::shared_ptr<LevelMapLocationBody> LevelMapLocation::LocationBody() const {
    return std::dynamic_pointer_cast<LevelMapLocationBody>(Body());
}

std::shared_ptr<Platform::EntityBody> LevelMapLocation::CreateBodyComponent() const {
    return std::make_shared<LevelMapLocationBody>();
}

void LevelMapLocation::OnAddToSpace(Platform::PlaySpace& space) {
    PlacedEntity::OnAddToSpace(space);
    if (auto object = BodyObject())
        InitializeLocationComponents(*object, space);
}

void LevelMapLocation::OnRemoveFromSpace(Platform::PlaySpace& space) {
    PlacedEntity::OnRemoveFromSpace(space);
    // The list is emptied before the first Kill, so code reached from there finds no buttons here,
    // and a second removal has nothing left to kill.
    for (auto& button : std::exchange(buttons, {}))
        button->Kill();
}

} // namespace KMatchThree::Seasons
