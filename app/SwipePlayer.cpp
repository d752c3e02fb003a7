#include "app/SwipePlayer.h"

#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "platform/SceneObject.h"
#include "platform/TouchTracker.h"

#include <charconv>
#include <string_view>

namespace Pindlewood {

namespace {

// A swipe's finger moves a third of a cell in each of the frames after it went down and is
// lifted one frame after it has gone a whole cell; then the swap's 0.2 s and a swing back's 0.2 s
// pass before the next one waits for the level.
constexpr int SwipeMoves = 3;
constexpr int RestFrames = 30;
// A drag takes this many frames from one cell to the next.
constexpr int DragMoves = 4;

// A whole decimal number, nothing before or after it.
std::optional<int> Number(std::string_view part) {
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<SwipePlayer::Swipe> SwipePlayer::Parse(const std::string& text) {
    auto first = text.find(',');
    auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    std::string_view all(text);
    auto x = Number(all.substr(0, first));
    auto y = Number(all.substr(first + 1, second - first - 1));
    const std::string side(all.substr(second + 1));
    using Platform::SideFlags;
    std::optional<SideFlags> direction;
    if (side == "right")
        direction = SideFlags::Right;
    else if (side == "up")
        direction = SideFlags::Top;
    else if (side == "left")
        direction = SideFlags::Left;
    else if (side == "down")
        direction = SideFlags::Bottom;
    if (!x || !y || !direction)
        return std::nullopt;
    return Swipe{Platform::GridPoint(*x, *y), *direction};
}

std::optional<SwipePlayer::Drag> SwipePlayer::ParseDrag(const std::string& text) {
    Drag drag;
    std::string_view rest(text);
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        auto hold = Number(rest.substr(plus + 1));
        if (!hold || *hold < 0)
            return std::nullopt;
        drag.hold = *hold;
        rest = rest.substr(0, plus);
    }
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view cell = rest.substr(0, colon);
        const auto comma = cell.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        auto x = Number(cell.substr(0, comma));
        auto y = Number(cell.substr(comma + 1));
        if (!x || !y)
            return std::nullopt;
        drag.cells.emplace_back(*x, *y);
        if (colon == std::string_view::npos)
            break;
        rest = rest.substr(colon + 1);
    }
    return drag;
}

void SwipePlayer::Add(Swipe swipe) {
    const Platform::Vector2 from = KMatchThree::Core::Slot::CellCenter(swipe.cell);
    gestures.push_back({{from, from + Platform::Sides::Direction(swipe.side) * KMatchThree::Core::Slot::Offset}, SwipeMoves, 0});
}

void SwipePlayer::Add(const Drag& drag) {
    Gesture gesture{{}, DragMoves, drag.hold};
    for (auto& cell : drag.cells)
        gesture.points.push_back(KMatchThree::Core::Slot::CellCenter(cell));
    if (!gesture.points.empty())
        gestures.push_back(std::move(gesture));
}

void SwipePlayer::Play(const std::shared_ptr<KMatchThree::Field>& field, Platform::TouchTracker& touches) {
    // The level played on is over and its field gone: what was left to play goes with it.
    if (!field || !field->IsAlive()) {
        if (seen && (played.expired() || !played.lock()->IsAlive())) {
            gestures.clear();
            frame.reset();
            seen = false;
        }
        return;
    }
    played = field;
    seen = true;
    if (gestures.empty() || !field->root || !field->gameplay)
        return;
    // A level that is over takes no more moves: what was left to play is dropped.
    if (!frame && (field->gameplay->IsLevelComplete() || field->gameplay->IsLevelFailed())) {
        gestures.clear();
        return;
    }
    if (!frame) {
        if (rest > 0) {
            --rest;
            return;
        }
        if (!field->gameplay->IsWaitingForPlayerTurn())
            return;
        frame = 0;
    }
    const Gesture& gesture = gestures.front();
    const int step = (*frame)++;
    const int moves = gesture.movesPerStep * static_cast<int>(gesture.points.size() - 1);
    // Along the field's own axes, as a finger on the board: the field may be scaled to its area.
    Platform::Vector2 local = gesture.points.back();
    if (step <= moves && step > 0) {
        const int leg = (step - 1) / gesture.movesPerStep;
        const float t = static_cast<float>((step - 1) % gesture.movesPerStep + 1) / gesture.movesPerStep;
        const auto& from = gesture.points[static_cast<std::size_t>(leg)];
        const auto& to = gesture.points[static_cast<std::size_t>(leg) + 1];
        local = from + (to - from) * t;
    } else if (step == 0) {
        local = gesture.points.front();
    }
    const bool ends = step > moves + gesture.hold;
    // A held finger stands still: the tracker keeps it down without a new touch.
    if (step > moves && !ends)
        return;
    Platform::Touch touch;
    touch.finger = Finger;
    touch.position = field->root->TransformPoint({local.x, local.y, 0}).XY();
    touch.phase = step == 0 ? Platform::TouchPhase::Began : ends ? Platform::TouchPhase::Ended : Platform::TouchPhase::Moved;
    touches.Inject(touch);
    if (touch.phase == Platform::TouchPhase::Ended) {
        gestures.pop_front();
        frame.reset();
        rest = RestFrames;
    }
}

} // namespace Pindlewood
