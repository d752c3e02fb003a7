#pragma once

#include "board/LevelBackgroundInfo.h"
#include "board/LevelContent.h"
#include "utility/Event.h"

#include <memory>
#include <optional>

namespace Platform {
class ViewCamera;
}
namespace KMatchThree::Seasons {
class LevelMapLocationBody;
}

// The backdrop of a running level: one of the map's location bodies behind the field, made from
// the description the level script carries (the location's template and the height of the level's
// button on it). It follows the level camera: it stands at the camera less the description's
// offset, is scaled so that the location's 10 units fill the view's width, and is pushed back so
// that the view never shows past the location's edges. Placed by the puzzle space at launch.
namespace KMatchThree::Core {

class PuzzleSpace;

class LevelBackground final : public LevelContent {
public:
    using Info = LevelBackgroundInfo;

    Info info;

    // Makes the backdrop of the description and adds it to the space (the puzzle space's hook).
    static std::shared_ptr<LevelBackground> Place(PuzzleSpace& space, const Info& info);

    // The body as a location body; none when the template's is not one.
    std::shared_ptr<Seasons::LevelMapLocationBody> LocationBody() const;

    // To (camera x, camera y - offset), then the zoom step.
    void OnCameraMove();
    // The size from the view's width, then the crop.
    void OnCameraZoom();
    // Keeps the location's edges at or beyond the view's, and places the body.
    void Crop();

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;

protected:
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    void ApplyTransform();

    std::weak_ptr<Platform::ViewCamera> camera;
    std::optional<Kovrel::EventToken> moveToken, zoomToken, resizeToken;
};

} // namespace KMatchThree::Core
