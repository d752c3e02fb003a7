/*
 * Runs the scrolling season map: a stack of location bodies with level buttons on them, made and
 * removed as the camera passes. OnAddToSpace measures the templates and assigns each location its
 * stretch of the stack and its first level, without creating any. From then on OnMove compares
 * those stretches with the view and calls Create or Remove. Touches drag the camera or tap a
 * button, and Refresh reapplies the button states when the UI is refreshed. The location infos are
 * the state shared by all of these.
 */
#include "meta/LevelMap.h"

#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "meta/LevelButton.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelProgressModule.h"
#include "meta/PlayerData.h"
#include "platform/Application.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ChainLine.h"
#include "platform/PlaySpace.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/TintScheme.h"
#include "platform/TouchTracker.h"
#include "platform/UIInput.h"
#include "platform/ViewCamera.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <climits>

namespace KMatchThree::Seasons {

namespace {

using Core::LevelScriptOrdered;

// The location body a template's root carries, or none (the template does not exist or is no
// location).
std::shared_ptr<LevelMapLocationBody> TemplateBody(const std::shared_ptr<Platform::BodyTemplate>& prefab) {
    return prefab && prefab->root ? prefab->root->GetComponent<LevelMapLocationBody>() : nullptr;
}

int TemplatePointCount(const std::shared_ptr<Platform::BodyTemplate>& prefab) {
    // A template that is no location counts as having no points, even if it has a points provider,
    // so it takes up no levels in the stack.
    if (!TemplateBody(prefab))
        return 0;
    auto provider = prefab->root->GetComponentInChildren<Core::LevelMapPointsProvider>(true);
    return provider ? static_cast<int>(provider->points.size()) : 0;
}

bool HasPositiveScore(const Meta::LevelProgressModule::World& progress, const LevelScriptOrdered& level) {
    // A level without an ID can hold no score, so it stays among the unfinished ones.
    return level.ID && progress.GetBestScore(*level.ID) > 0;
}

std::shared_ptr<Meta::LevelProgressModule::World> Progress(const std::string& worldName) {
    return Meta::PlayerData::levelProgress()->GetWorldPropgress(worldName, true);
}

} // namespace

Platform::PrototypeStorage<LevelMap>& LevelMap::storage() {
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static Platform::PrototypeStorage<LevelMap> maps(StorageName);
    return maps;
}

std::shared_ptr<Core::LevelWorld> LevelMap::World() {
    // The world is kept once found. A failed search is not remembered, so a map asked before the
    // levels are loaded finds its world on a later call.
    if (!world)
        for (auto& candidate : Core::LevelWorld::all())
            if (candidate && candidate->name == worldName) {
                world = candidate;
                break;
            }
    return world;
}

std::shared_ptr<LevelScriptOrdered> LevelMap::GetCurrentLevel() {
    auto levels = World();
    if (!levels)
        return nullptr;
    auto progress = Progress(worldName);
    std::shared_ptr<LevelScriptOrdered> current;
    // The lowest order wins wherever it stands in the list; of two equal orders the earlier entry
    // is kept.
    for (auto& level : levels->levels)
        if (level && !HasPositiveScore(*progress, *level) && (!current || level->order < current->order))
            current = level;
    return current;
}

int LevelMap::CurrentOrder() {
    if (auto current = GetCurrentLevel())
        return current->order;
    int highest = 0;
    if (auto levels = World())
        for (auto& level : levels->levels)
            if (level)
                highest = std::max(highest, level->order);
    // One past the last level, so that no button is the current one and all count as passed: with
    // orders 1 to 20 all scored the result is 21. Without a world it is 1.
    return highest + 1;
}

bool LevelMap::CameraLimiter::CropPosition(Platform::Vector2& position, float verticalViewSize) const {
    // The camera's centre must stay half a view height inside the rectangle. For a rectangle from
    // 0 to 40 and a half height of 8 the centre may go from 8 to 32, so 3 becomes 8.
    float yMin = rect.yMin() + verticalViewSize, yMax = rect.yMax() - verticalViewSize;
    float xMin = rect.xMin(), xMax = rect.xMax();
    // A view taller than the rectangle turns the limits round: a height of 10 with a half height
    // of 8 gives 8 and 2. They are swapped because std::clamp requires the lower limit first.
    if (yMin > yMax)
        std::swap(yMin, yMax);
    if (position.x >= xMin && position.x <= xMax && position.y >= yMin && position.y <= yMax)
        return false;
    position.x = std::clamp(position.x, xMin, xMax);
    position.y = std::clamp(position.y, yMin, yMax);
    return true;
}

void LevelMap::CameraLimiter::SetupCamera(Platform::ViewCamera& camera) const {
    float aspect = camera.Aspect();
    // Half the view height that makes the view 10 units wide, the width of a location: an aspect
    // of 0.5 gives 10, a view 20 high and 10 wide. An aspect of 0 would divide by zero.
    if (aspect > 0)
        camera.SetOrthographicSize(5 / aspect);
}

LevelMap::CameraLimiter LevelMap::BuildLimiter() const {
    // Only templates that exist are measured: the stack starts at the first of them.
    CameraLimiter built;
    bool first = true;
    float height = 0;
    for (auto& prefab : locationPrefabs) {
        auto body = TemplateBody(prefab);
        if (!body)
            continue;
        if (first)
            built.rect.y = body->bottom;
        first = false;
        height += body->Length();
    }
    built.rect.height = height;
    return built;
}

Platform::ViewCamera* LevelMap::Camera() const {
    auto space = Space();
    return space ? &space->Camera() : nullptr;
}

void LevelMap::MoveCamera(Platform::Vector2 position) {
    auto camera = Camera();
    if (!camera)
        return;
    // The crop changes the local copy of the position, so the camera is given the corrected place
    // at once rather than moved twice.
    if (limiter)
        limiter->CropPosition(position, camera->orthographicSize);
    camera->MoveTo(position);
}

std::shared_ptr<LevelButton> LevelMap::ButtonAt(Platform::Vector2 world) const {
    std::shared_ptr<LevelButton> nearest;
    // The search starts at the clickable radius and the comparison is strict, so a button at
    // distance 1 or more is not hit. Of two at 0.8 and 0.3 the one at 0.3 is taken.
    float best = LevelButton::clickableRadius;
    for (auto& info : locationInfos)
        if (info.location)
            for (auto& button : info.location->buttons) {
                auto body = button->BodyObject();
                if (!button->IsAlive() || !button->IsAvaliableForClick() || !body)
                    continue;
                float distance = Platform::Vector2::Distance(body->Position().XY(), world);
                if (distance < best) {
                    best = distance;
                    nearest = button;
                }
            }
    return nearest;
}

// Compares the level object itself, not its ID. Locations out of view have no buttons, so their
// levels give none.
std::shared_ptr<LevelButton> LevelMap::ButtonOf(const Core::LevelScriptOrdered& level) const {
    for (auto& info : locationInfos)
        if (info.location)
            for (auto& button : info.location->buttons)
                if (button->level.get() == &level)
                    return button;
    return nullptr;
}

void LevelMap::OnTouchBegin(const Platform::Touch& touch) {
    auto camera = Camera();
    // The first finger keeps the grab until it ends; further fingers are ignored, as are touches
    // that begin over the UI.
    if (grab || touch.overUI || !camera || !IsEnabled())
        return;
    // Remembers the map point under the finger and the finger's offset from the camera, which
    // together are enough to work out the drag.
    grab = Grab{touch.finger, touch.position, touch.position - camera->position, false};
}

void LevelMap::OnTouch(const Platform::Touch& touch) {
    auto camera = Camera();
    // A finger that stands still keeps the position it had under the camera before it moved.
    if (!grab || grab->finger != touch.finger || !camera || touch.phase == Platform::TouchPhase::Stationary)
        return;
    // Measured from the camera, because the touch position is a map position and changes when the
    // camera moves under a finger.
    Platform::Vector2 viewOffset = touch.position - camera->position;
    // Once set, the drag flag stays until the touch ends, so a finger that returns to where it
    // began does not count as a tap.
    if (!grab->dragging && Platform::Vector2::Distance(viewOffset, grab->viewOffset) > Platform::UIInput::TapDistance)
        grab->dragging = true;
    // Puts the grabbed point back under the finger. Grabbed at y 12 with the camera at 10, the
    // offset is 2; when the finger slides to offset -1, the camera goes to 13 and 12 is under the
    // finger again.
    if (grab->dragging)
        MoveCamera(grab->point - viewOffset);
}

void LevelMap::OnTouchEnd(const Platform::Touch& touch) {
    if (!grab || grab->finger != touch.finger)
        return;
    // Worked out before the grab is cleared, as it needs the drag flag. A touch that finishes in
    // another phase than Ended releases the grab without a tap.
    bool tap = !grab->dragging && touch.phase == Platform::TouchPhase::Ended;
    grab.reset();
    if (!tap)
        return;
    if (auto button = ButtonAt(touch.position))
        button->OnClick();
}

void LevelMap::Listen(Platform::PlaySpace& space) {
    moveToken = space.Camera().onMove.Add([this] { OnMove(); });
    auto& touches = space.Touches();
    // StopListening removes these by index, so the order begin, touch, end has to stay the same in
    // both places.
    touchTokens = {touches.onTouchBegin.Add([this](const Platform::Touch& touch) { OnTouchBegin(touch); }),
                   touches.onTouch.Add([this](const Platform::Touch& touch) { OnTouch(touch); }),
                   touches.onTouchEnd.Add([this](const Platform::Touch& touch) { OnTouchEnd(touch); })};
}

void LevelMap::StopListening(Platform::PlaySpace& space) {
    if (moveToken)
        space.Camera().onMove.Remove(*std::exchange(moveToken, std::nullopt));
    auto& touches = space.Touches();
    // The tokens are cleared afterwards, so a second call, or one without Listen before it, finds
    // no touch handlers to remove.
    if (touchTokens.size() == 3) {
        touches.onTouchBegin.Remove(touchTokens[0]);
        touches.onTouch.Remove(touchTokens[1]);
        touches.onTouchEnd.Remove(touchTokens[2]);
    }
    touchTokens.clear();
    grab.reset();
}

void LevelMap::ShowCurrentLevel() { MoveCamera({0, currentLevelPosition}); }

void LevelMap::OnMove() {
    auto camera = Camera();
    if (!camera)
        return;
    float bottom = camera->position.y - camera->orthographicSize;
    float top = camera->position.y + camera->orthographicSize;
    for (auto& info : locationInfos) {
        // Touching the view's edge is enough: in a view from 10 to 30 a location starting at 30 is
        // visible, one starting at 31 is not. The flag is set before Create, because BuildLine,
        // which Create calls, takes only visible locations.
        info.visible = info.topVisible >= bottom && info.bottomVisible <= top;
        if (info.visible && !info.location)
            info.Create();
        else if (!info.visible && info.location)
            info.Remove();
    }
}

void LevelMap::OnScreenResize() {
    auto camera = Camera();
    if (!IsEnabled() || !camera)
        return;
    if (limiter) {
        Platform::Vector2 position = camera->position;
        limiter->CropPosition(position, camera->orthographicSize);
        limiter->SetupCamera(*camera);
        camera->MoveTo(position);
    } else {
        OnMove();
    }
}

void LevelMap::LocationInfo::Create() {
    auto space = map ? map->Space() : nullptr;
    if (!prefab || !space)
        return;
    auto created = std::make_shared<LevelMapLocation>();
    created->SetBodyName(prefab->name);
    space->Add(created);
    auto body = created->LocationBody();
    // The template turned out to have no location body. The info keeps no location, so the next
    // OnMove that sees it in view tries again.
    if (!body) {
        created->Kill();
        return;
    }
    // Stored before the line is built, since BuildLine skips infos without a location.
    location = created;
    // Puts the body's lower edge on its place in the stack: with a stack bottom of 40 and a body
    // bottom of -10 the origin goes to 50. This has to come before FillButtons, which places the
    // buttons relative to it.
    created->SetPosition({0, bottom - body->bottom});
    map->FillButtons(*created, *this);
    map->BuildLine();
}

void LevelMap::LocationInfo::Remove() {
    // The field is emptied before the kill, so whatever looks at the info meanwhile finds no dying
    // location.
    if (auto dying = std::exchange(location, nullptr))
        dying->Kill();
}

void LevelMap::FillButtons(LevelMapLocation& location, const LocationInfo& info) {
    auto levels = World();
    auto space = Space();
    auto body = location.LocationBody();
    auto provider = body ? body->PointsProvider() : nullptr;
    if (!levels || !space || !location.IsAlive() || !provider)
        return;
    int levelCount = static_cast<int>(levels->levels.size());
    int pointCount = static_cast<int>(provider->points.size());
    // The last location may have more points than levels remain: 25 levels, first level 20 and 10
    // points give 25 - 20 = 5 buttons. If the first level lies past the end, the count is negative
    // and the loop does not run.
    int count = std::min(levelCount, info.firstLevel + pointCount) - info.firstLevel;
    for (int i = 0; i < count; ++i) {
        if (!Platform::AssetCatalog::Main().HasBody(levelButtonName))
            break;
        auto button = std::make_shared<LevelButton>();
        button->SetBodyName(levelButtonName);
        button->level = levels->levels[static_cast<std::size_t>(info.firstLevel + i)];
        Platform::Vector2 point = provider->points[static_cast<std::size_t>(i)];
        if (button->level)
            button->level->background = {location.BodyName(), point.y};
        location.buttons.push_back(button);
        space->Add(button);
        button->SetPosition(location.Position() + point);
    }
    // Comes after the buttons were added, because the states are shown through their bodies.
    ApplyStates(location, CurrentOrder());
}

void LevelMap::ApplyStates(LevelMapLocation& location, int currentOrder) {
    auto progress = Progress(worldName);
    for (auto& button : location.buttons) {
        if (!button->level)
            continue;
        int order = button->level->order;
        // With current order 5, level 4 is open with its stars, 5 is current and 6 is locked. The
        // order alone decides, so a level above the current one is locked even if it has a score.
        if (order == currentOrder) {
            button->UnlockCurrent();
        } else if (order > currentOrder) {
            button->Lock();
        } else {
            button->UnlockFast();
            int score = button->level->ID ? progress->GetBestScore(*button->level->ID) : 0;
            button->SetStars(button->level->stars.GetCount(score));
        }
    }
}

void LevelMap::BuildLine() {
    auto chain = line ? line->GetComponentInChildren<Platform::ChainLine>(true) : nullptr;
    if (!chain)
        return;
    // The line follows the locations from the bottom of the stack upwards and, within each, the
    // order in which its buttons were made, which is level order in the world's list.
    std::vector<Platform::Vector2> points;
    for (auto& info : locationInfos)
        if (info.visible && info.location)
            for (auto& button : info.location->buttons)
                points.push_back(button->Position());
    chain->SetPoints(std::move(points));
}

void LevelMap::Refresh() {
    // Found once for all locations, since it searches the world's levels and their scores.
    int current = CurrentOrder();
    for (auto& info : locationInfos)
        if (info.visible && info.location)
            ApplyStates(*info.location, current);
    OnScreenResize();
}

void LevelMap::FillColorScheme(Platform::TintScheme& scheme) const { scheme.Set("Main.Field", fieldColor); }

void LevelMap::ApplyAccent() const {
    // The colour goes into the scheme before the refresh, so that UI redrawn by it can pick up the
    // new value. Without a main scheme the refresh still happens.
    if (auto& scheme = Platform::TintScheme::Main())
        FillColorScheme(*scheme);
    Platform::RefreshAllUI();
}

void LevelMap::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    auto levels = World();
    auto progress = Progress(worldName);

    // The camera goes to the first level without a positive score, else to level 1.
    int cameraOrder = INT_MAX;
    if (levels)
        for (auto& level : levels->levels)
            if (level && !HasPositiveScore(*progress, *level))
                cameraOrder = std::min(cameraOrder, level->order);
    // INT_MAX still standing means that no unfinished level was found, or that there is no world.
    if (cameraOrder == INT_MAX)
        cameraOrder = 1;

    auto& catalog = Platform::AssetCatalog::Main();
    // Rebuilt from nothing, so a map added to a space again does not stack its locations twice.
    locationInfos.clear();
    locationPrefabs.clear();
    float height = 0;
    int levelCount = 0;
    for (std::size_t index = 0; index < locations.size(); ++index) {
        LocationInfo info;
        info.map = this;
        info.index = static_cast<int>(index);
        info.prefab = catalog.FindBody(locations[index]);
        auto body = TemplateBody(info.prefab);
        // A template that is no location is treated as missing: its info stays in the list with no
        // height and no points, and Create leaves it alone.
        if (!body)
            info.prefab = nullptr;
        // Levels are dealt out by counting points: locations with 10, 8 and 12 points begin at
        // levels 0, 10 and 18 of the world's list.
        info.firstLevel = levelCount;
        info.pointCount = TemplatePointCount(info.prefab);
        info.bottom = height;
        info.top = height + (body ? body->Length() : 0);
        auto visible = body ? body->VisibleEdges() : std::pair<float, float>{0, 0};
        // Scenery may reach past the edges used for stacking, so visibility has its own limits.
        // With a stack bottom of 40, a body bottom of -10 and a visible edge at -12, the location
        // appears from 38 on.
        info.bottomVisible = info.bottom - (body ? body->bottom - visible.first : 0);
        info.topVisible = info.top + (body ? visible.second - body->top : 0);
        if (levels && body)
            for (int p = info.firstLevel; p < info.firstLevel + info.pointCount && p < static_cast<int>(levels->levels.size()); ++p)
                if (auto& level = levels->levels[static_cast<std::size_t>(p)]; level && level->order == cameraOrder) {
                    auto provider = info.prefab->root->GetComponentInChildren<Core::LevelMapPointsProvider>(true);
                    // The same sum by which Create and FillButtons place the button: 40 - (-10) +
                    // 3 = 53 for a point at height 3. The provider exists here, as the loop runs
                    // only when points were counted. The value is just stored; ShowCurrentLevel
                    // moves the camera to it.
                    currentLevelPosition = info.bottom - body->bottom + provider->points[static_cast<std::size_t>(p - info.firstLevel)].y;
                }
        levelCount += info.pointCount;
        height = info.top;
        if (info.prefab)
            locationPrefabs.push_back(info.prefab);
        locationInfos.push_back(std::move(info));
    }
    limiter = BuildLimiter();
    // The view's size has to be right before OnMove below, which decides from it which locations
    // to create.
    limiter->SetupCamera(space.Camera());

    if (!levelLineName.empty())
        line = catalog.Instantiate(levelLineName, space.Root());
    resizeToken = Platform::Application::ScreenResized().Add([this] { OnScreenResize(); });
    Listen(space);
    OnMove();
}

void LevelMap::OnRemoveFromSpace(Platform::PlaySpace& space) {
    if (resizeToken)
        Platform::Application::ScreenResized().Remove(*std::exchange(resizeToken, std::nullopt));
    // The handlers go before the locations: a camera move in between would make OnMove create them
    // again.
    StopListening(space);
    for (auto& info : locationInfos)
        info.Remove();
    if (auto old = std::exchange(line, nullptr))
        old->Destroy();
    SpaceEntity::OnRemoveFromSpace(space);
}

void LevelMap::OnEnable() {
    SpaceEntity::OnEnable();
    // The token guards against registering twice when the map is enabled again without having been
    // disabled.
    if (!refreshToken)
        refreshToken = Platform::OnRefreshAllUI().Add([this] { Refresh(); });
    // Catches up with changes, such as new scores, whose refresh the map did not hear while it was
    // disabled.
    Refresh();
}

void LevelMap::OnDisable() {
    if (refreshToken)
        Platform::OnRefreshAllUI().Remove(*std::exchange(refreshToken, std::nullopt));
    SpaceEntity::OnDisable();
}

void LevelMap::Serialize(Kovrel::Serialization::Writer& writer) const {
    SpaceEntity::Serialize(writer);
    writer.Write("worldName", worldName);
    writer.Write("levelButton", levelButtonName);
    writer.Write("levelLine", levelLineName);
    writer.Write("locations", locations);
    writer.Write("fieldColor", fieldColor);
}

void LevelMap::Deserialize(Kovrel::Serialization::Reader& reader) {
    SpaceEntity::Deserialize(reader);
    reader.Read("worldName", worldName);
    reader.Read("levelButton", levelButtonName);
    reader.Read("levelLine", levelLineName);
    // A block without this entry leaves the present locations as they are instead of emptying the
    // map.
    if (reader.FindEntry("locations"))
        locations = reader.ReadCollection<std::string>("locations").ToList();
    reader.Read("fieldColor", fieldColor);
}

} // namespace KMatchThree::Seasons
