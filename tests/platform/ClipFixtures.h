#pragma once

#include "platform/Clip.h"
#include "platform/Sound.h"

#include <memory>
#include <string>

// Small clips and sounds for the tests of the clip and sound players and of content animation.
namespace PindlewoodTests {

// A clip of `length` seconds that moves the root's local x from `fromX` to `toX` (linear), so a
// test can read the clip's time off the pose.
inline std::shared_ptr<Platform::Clip> MoveClip(std::string name, float length, float fromX = 0,
                                                float toX = 1) {
    auto clip = std::make_shared<Platform::Clip>();
    clip->name = std::move(name);
    clip->length = length;
    auto track = std::make_shared<Platform::ClipTrack>();
    track->property = Platform::ClipProperty::Position;
    for (auto [time, x] : {std::pair{0.0f, fromX}, std::pair{length, toX}}) {
        auto key = std::make_shared<Platform::ClipKey>();
        key->time = time;
        key->vector = {x, 0, 0};
        track->keys.push_back(key);
    }
    clip->tracks.push_back(track);
    return clip;
}

inline std::shared_ptr<Platform::ClipEvent> ClipCue(float time, std::string name, float parameter) {
    auto event = std::make_shared<Platform::ClipEvent>();
    event->time = time;
    event->name = std::move(name);
    event->parameter = parameter;
    return event;
}

inline std::shared_ptr<Platform::Sound> NamedSound(std::string name) {
    auto sound = std::make_shared<Platform::Sound>();
    sound->name = std::move(name);
    return sound;
}

} // namespace PindlewoodTests
