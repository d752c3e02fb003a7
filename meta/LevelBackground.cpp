/*
 * Keeps the scenery behind a running level in step with the level camera. OnAddToSpace gets the
 * body and hooks the camera and screen events, and each event then runs down one chain: a move
 * sets the position and goes on to the size, the crop and the transform, while a zoom or a screen
 * resize enters at the size. The handlers capture this object, so OnRemoveFromSpace has to take
 * them off again.
 */
#include "meta/LevelBackground.h"

#include "level/PuzzleSpace.h"
#include "meta/LevelMapLocation.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/ViewCamera.h"

namespace KMatchThree::Core {

std::shared_ptr<LevelBackground> LevelBackground::Place(PuzzleSpace& space, const Info& info) {
    auto backdrop = std::make_shared<LevelBackground>();
    backdrop->info = info;
    space.Add(backdrop);
    return backdrop;
}

std::shared_ptr<Seasons::LevelMapLocationBody> LevelBackground::LocationBody() const {
    return std::dynamic_pointer_cast<Seasons::LevelMapLocationBody>(Body());
}

std::shared_ptr<Platform::EntityBody> LevelBackground::CreateBodyComponent() const {
    return std::make_shared<Seasons::LevelMapLocationBody>();
}

const Kovrel::Utilities::TypeInfo& LevelBackground::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelBackground>();
}

void LevelBackground::OnAddToSpace(Platform::PlaySpace& space) {
    // The name goes in before the base class call, since the body is expected to exist right after
    // it.
    SetBodyName(info.name);
    LevelContent::OnAddToSpace(space);
    auto object = BodyObject();
    // Without a location body nothing is hooked, so the tokens stay empty and removal has nothing
    // to undo.
    if (!LocationBody() || !object)
        return;
    // The backdrop follows the camera before its decorations do, so they read where it stands.
    auto level = space.SharedCamera();
    camera = level;
    moveToken = level->onMove.Add([this] { OnCameraMove(); });
    zoomToken = level->onZoom.Add([this] { OnCameraZoom(); });
    resizeToken = Platform::Application::ScreenResized().Add([this] { OnCameraZoom(); });
    OnCameraMove();
    Seasons::InitializeLocationComponents(*object, space);
}

void LevelBackground::OnRemoveFromSpace(Platform::PlaySpace& space) {
    if (resizeToken)
        Platform::Application::ScreenResized().Remove(*std::exchange(resizeToken, std::nullopt));
    LevelContent::OnRemoveFromSpace(space);
    // The camera is held weakly: if it has gone, its events went with it, and the tokens are just
    // dropped.
    if (auto level = camera.lock()) {
        if (moveToken)
            level->onMove.Remove(*moveToken);
        if (zoomToken)
            level->onZoom.Remove(*zoomToken);
    }
    moveToken.reset();
    zoomToken.reset();
    camera.reset();
}

void LevelBackground::OnCameraMove() {
    auto level = camera.lock();
    if (!level)
        return;
    // Each move starts again from the position without a push, so the corrections made by Crop do
    // not add up. At size 1 this puts the point at height offset in the middle of the view.
    SetPosition({level->position.x, level->position.y - info.offset});
    OnCameraZoom();
}

void LevelBackground::OnCameraZoom() {
    auto level = camera.lock();
    if (!level)
        return;
    // The location is 10 units wide: it fills the view's width.
    SetSize(level->ViewWidth() / 10);
    Crop();
}

void LevelBackground::Crop() {
    auto level = camera.lock();
    auto body = LocationBody();
    if (!level || !body)
        return;
    Platform::Vector2 at = Position();
    float viewBottom = level->position.y - level->orthographicSize;
    float viewTop = level->position.y + level->orthographicSize;
    // With size 1, bottom -10, position 0 and a view bottom of -12, the edge at -10 lies 2 too
    // high, so the location moves down to -2. The top is tested against the position already
    // corrected here.
    if (float edge = at.y + body->bottom * Size(); viewBottom < edge)
        at.y -= edge - viewBottom;
    if (float edge = at.y + body->top * Size(); viewTop > edge)
        at.y += viewTop - edge;
    SetPosition(at);
    ApplyTransform();
}

void LevelBackground::ApplyTransform() {
    if (auto object = BodyObject())
        object->SetLocalScale({Size(), Size(), 1});
}

} // namespace KMatchThree::Core
