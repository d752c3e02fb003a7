#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

// Poses a body at a chosen moment of one of its clips without playing it: previews, first- and
// last-frame poses, and displays driven by a value rather than by time (a hint hand's swing, a
// heart that fills up). As a component it samples its `clip` from the ClipLibrary on its own
// object whenever its time is set, and again when it is enabled; the statics do the same for any
// body and clip. No clip events are reported: nothing is playing. Main thread only.
namespace Platform {

class Clip;
class SceneObject;

class ClipSampler : public ComponentOf<ClipSampler> {
public:
    // The clip sampled, by name in the ClipLibrary on the object.
    std::string clip;

    // Samples the named clip of the ClipLibrary on `body` at `seconds` (held to the clip's
    // length); false when the body has no such clip.
    static bool Sample(SceneObject& body, const std::string& clipName, float seconds);
    // The same at a fraction of the clip's length, 0 (first frame) to 1 (last frame).
    static bool SampleNormalized(SceneObject& body, const std::string& clipName, float normalized);

    // The clip of the name `clip` on the object; none without it.
    std::shared_ptr<Clip> FindClip() const;
    // The clip's length in seconds; 0 without a clip.
    float Length() const;
    // The fraction of the clip's length last set, 0 .. 1.
    float Time() const { return time; }
    // Held to 0 .. 1 (a non-number counts as 0), then sampled.
    void SetTime(float normalized);

    // The component's keys, then "clip" and "time".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;

private:
    void Apply();

    float time = 0;
};

} // namespace Platform
