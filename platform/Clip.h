#pragma once

#include "platform/EaseCurve.h"
#include "serialization/ISerializable.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <memory>
#include <string>
#include <vector>

// A keyframed animation of a body: tracks that drive the local position, rotation and scale,
// the colour or alpha of the renderers, and the active flag of the body's objects, with a length
// in seconds and named events. A clip is plain data; the clip player decides once or looped and
// the time, and applies the clip with Sample. Clips are shared between the bodies made from one
// template and are not changed after loading.
namespace Platform {

class SceneObject;

// Stored as the integer.
enum class ClipProperty {
    Position = 0, // local position, the key's vector
    Rotation = 1, // local rotation about z, the key's value in degrees
    Scale = 2,    // local scale, the key's vector
    Color = 3,    // the colour of every renderer on the object, the key's colour
    Alpha = 4,    // the alpha of every renderer's colour, the key's value
    Active = 5,   // the object's active flag: the key's value above 0.5; stepped, never blended
};

// One key of a track. Between two keys the value blends by the earlier key's easing.
class ClipKey final : public Kovrel::Serialization::ISerializable {
public:
    float time = 0;
    float value = 0;
    Vector3 vector;
    Platform::Color color = Platform::Color::White();
    EaseCurve::Kind ease = EaseCurve::Linear;

    // "time", "value", "vector", "color", and "ease" when it is not Linear. A track reads the
    // one its property needs.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class ClipTrack final : public Kovrel::Serialization::ISerializable {
public:
    // The animated object: a path of child names from the body's root ("Shadow/Glow"); empty for
    // the root itself.
    std::string path;
    ClipProperty property = ClipProperty::Position;
    // In ascending time.
    std::vector<std::shared_ptr<ClipKey>> keys;

    // "path", "property", "keys". Reading sorts the keys by time.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// A named point of a clip that the player reports when its time passes (a vibration, an effect
// cue), with one number for the handler.
class ClipEvent final : public Kovrel::Serialization::ISerializable {
public:
    float time = 0;
    std::string name;
    float parameter = 0;

    // "time", "name", "parameter".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class Clip final : public Kovrel::Serialization::ISerializable {
public:
    std::string name;
    // Seconds; a clip of length 0 is a pose.
    float length = 0;
    std::vector<std::shared_ptr<ClipTrack>> tracks;
    std::vector<std::shared_ptr<ClipEvent>> events;

    // Writes every track's value at `time` (clamped to 0 .. length) into the objects under
    // `root`; tracks whose path names no object are skipped. Before the first key a track holds
    // the first key's value, after the last the last one's. Afterwards every component of each
    // written object is told through OnAnimate.
    void Sample(SceneObject& root, float time) const;
    // The events with from < time <= to, in time order (a clip starting at 0 reports its events
    // at 0 when `from` is below 0).
    std::vector<std::shared_ptr<ClipEvent>> EventsBetween(float from, float to) const;

    // "name", "length", "tracks", "events".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
