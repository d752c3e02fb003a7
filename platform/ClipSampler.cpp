/*
 * Poses an object from a named clip in its ClipLibrary, at a moment in seconds or at a fraction of
 * the clip's length. The component side keeps one clip name and one fraction, and both SetTime and
 * OnEnable go through Apply to the static SampleNormalized. A missing owner, library or clip
 * leaves the pose as it was.
 */
#include "platform/ClipSampler.h"

#include "platform/Clip.h"
#include "platform/ClipLibrary.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

std::shared_ptr<Clip> ClipOf(const SceneObject& body, const std::string& clipName) {
    auto library = body.GetComponent<ClipLibrary>();
    return library ? library->Find(clipName) : nullptr;
}

// The NaN test comes first because std::clamp lets a NaN through: its comparisons are all false.
float Fraction(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

} // namespace

bool ClipSampler::Sample(SceneObject& body, const std::string& clipName, float seconds) {
    auto found = ClipOf(body, clipName);
    if (!found)
        return false;
    found->Sample(body, std::isnan(seconds) ? 0.0f : seconds);
    return true;
}

bool ClipSampler::SampleNormalized(SceneObject& body, const std::string& clipName, float normalized) {
    auto found = ClipOf(body, clipName);
    if (!found)
        return false;
    // With a length of 2 seconds, 0.25 samples at 0.5 and 1.7 at 2; a negative length counts as 0.
    found->Sample(body, Fraction(normalized) * std::max(found->length, 0.0f));
    return true;
}

std::shared_ptr<Clip> ClipSampler::FindClip() const {
    auto object = Owner();
    return object ? ClipOf(*object, clip) : nullptr;
}

float ClipSampler::Length() const {
    auto found = FindClip();
    return found ? std::max(found->length, 0.0f) : 0.0f;
}

void ClipSampler::SetTime(float normalized) {
    time = Fraction(normalized);
    Apply();
}

void ClipSampler::OnEnable() { Apply(); }

void ClipSampler::Apply() {
    if (auto object = Owner())
        SampleNormalized(*object, clip, time);
}

void ClipSampler::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("clip", clip);
    writer.Write("time", time);
}

void ClipSampler::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("clip", clip);
    // Only stored here; the pose follows at the next OnEnable.
    if (reader.Read("time", time))
        time = Fraction(time);
}

} // namespace Platform
