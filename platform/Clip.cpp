/*
 * Poses an object tree from keyframes at a given time and picks out the events within a time span.
 * Sample resolves each track's path to an object and hands both to Apply, which gets the
 * neighbouring keys from Around and writes the blended property. Sampling stores nothing in the
 * clip, so times can be sampled in any order. Around needs keys in ascending time; loading a track
 * sorts them, while code that fills a track by hand must keep that order itself.
 */
#include "platform/Clip.h"

#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

namespace {

// t is not clamped here, so a value above 1 lands beyond b.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Borrows its keys from the track, so it is valid only while the track's key list stays unchanged.
// A null `from` means the track has no keys.
struct Span {
    const ClipKey* from = nullptr;
    const ClipKey* to = nullptr;
    float t = 0;
};

// The two keys around `time` and the eased blend between them; `to` is none at either end.
Span Around(const std::vector<std::shared_ptr<ClipKey>>& keys, float time) {
    Span span;
    if (keys.empty())
        return span;
    if (time <= keys.front()->time) {
        span.from = keys.front().get();
        return span;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const ClipKey& a = *keys[i];
        const ClipKey& b = *keys[i + 1];
        // The interval is half open, so two keys at the same time never match as a pair and the
        // later one takes over. With keys at 0, 1, 1 and 2, time 1 starts from the second key at
        // 1.
        if (time >= a.time && time < b.time) {
            span.from = &a;
            span.to = &b;
            float duration = b.time - a.time;
            // Keys at 1 and 3 sampled at 1.5 pass 0.25 to the earlier key's easing.
            span.t = duration > 0 ? EaseCurve::Evaluate(a.ease, (time - a.time) / duration) : 1.0f;
            return span;
        }
    }
    span.from = keys.back().get();
    return span;
}

void Apply(const ClipTrack& track, SceneObject& target, float time) {
    Span span = Around(track.keys, time);
    if (!span.from)
        return;
    const ClipKey& a = *span.from;
    // Without a second key both ends are the same key, so every blend below yields its plain
    // value.
    const ClipKey& b = span.to ? *span.to : a;
    float t = span.to ? span.t : 0.0f;
    switch (track.property) {
    case ClipProperty::Position:
        target.SetLocalPosition({Lerp(a.vector.x, b.vector.x, t), Lerp(a.vector.y, b.vector.y, t),
                                 Lerp(a.vector.z, b.vector.z, t)});
        break;
    case ClipProperty::Rotation:
        // Angles blend as plain numbers, not by the shortest turn: halfway from 350 to 10 is 180.
        target.SetLocalRotation(Quaternion::AngleZ(Lerp(a.value, b.value, t)));
        break;
    case ClipProperty::Scale:
        target.SetLocalScale({Lerp(a.vector.x, b.vector.x, t), Lerp(a.vector.y, b.vector.y, t),
                              Lerp(a.vector.z, b.vector.z, t)});
        break;
    case ClipProperty::Color: {
        Color c{Lerp(a.color.r, b.color.r, t), Lerp(a.color.g, b.color.g, t), Lerp(a.color.b, b.color.b, t),
                Lerp(a.color.a, b.color.a, t)};
        for (auto& renderer : target.GetComponents<Renderer>())
            renderer->SetColor(c);
        break;
    }
    case ClipProperty::Alpha: {
        float alpha = Lerp(a.value, b.value, t);
        // Only the alpha is replaced, on top of the renderer's present colour. On one object, an
        // alpha track must therefore come after a colour track, which writes alpha too.
        for (auto& renderer : target.GetComponents<Renderer>())
            renderer->SetColor(renderer->GetColor().WithAlpha(alpha));
        break;
    }
    case ClipProperty::Active:
        // Stepped: the key at or before the time decides.
        target.SetActive(a.value > 0.5f);
        break;
    }
}

} // namespace

void Clip::Sample(SceneObject& root, float time) const {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    time = std::clamp(time, 0.0f, std::max(length, 0.0f));
    std::vector<SceneObject*> touched;
    // Keeps the found objects alive until the notifications below are done, because `touched`
    // holds bare pointers.
    std::vector<std::shared_ptr<SceneObject>> held;
    for (auto& track : tracks) {
        if (!track)
            continue;
        std::shared_ptr<SceneObject> found;
        SceneObject* target = &root;
        if (!track->path.empty()) {
            found = root.Find(track->path);
            if (!found)
                continue;
            target = found.get();
            held.push_back(found);
        }
        Apply(*track, *target, time);
        // An object driven by several tracks is listed once, so its components are told once per
        // sample.
        if (std::find(touched.begin(), touched.end(), target) == touched.end())
            touched.push_back(target);
    }
    // Runs after all tracks are applied, so a component sees the finished pose and not a
    // half-written one.
    for (SceneObject* object : touched)
        for (auto& component : object->Components())
            component->OnAnimate();
}

std::vector<std::shared_ptr<ClipEvent>> Clip::EventsBetween(float from, float to) const {
    std::vector<std::shared_ptr<ClipEvent>> found;
    for (auto& event : events)
        if (event && event->time > from && event->time <= to)
            found.push_back(event);
    // Events at the same time keep their order in the clip. The list itself need not be sorted, as
    // the result is ordered here.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a->time < b->time; });
    return found;
}

void ClipKey::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("time", time);
    writer.Write("value", value);
    writer.Write("vector", vector);
    writer.Write("color", color);
    if (ease != EaseCurve::Linear)
        writer.Write("ease", ease);
}

void ClipKey::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("time", time);
    reader.Read("value", value);
    reader.Read("vector", vector);
    reader.Read("color", color);
    reader.Read("ease", ease);
}

void ClipTrack::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("path", path);
    writer.Write("property", property);
    writer.Write("keys", keys);
}

void ClipTrack::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("path", path);
    reader.Read("property", property);
    if (reader.FindEntry("keys")) {
        keys = reader.ReadCollection<std::shared_ptr<ClipKey>>("keys").ToList();
        // Keys of equal time keep their stored order, which decides the one that takes over at
        // that time.
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a->time < b->time; });
    }
}

void ClipEvent::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("time", time);
    writer.Write("name", name);
    writer.Write("parameter", parameter);
}

void ClipEvent::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("time", time);
    reader.Read("name", name);
    reader.Read("parameter", parameter);
}

void Clip::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("name", name);
    writer.Write("length", length);
    writer.Write("tracks", tracks);
    writer.Write("events", events);
}

void Clip::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("name", name);
    reader.Read("length", length);
    // Without the entry the present tracks stay as they are; the same holds for the events below.
    if (reader.FindEntry("tracks"))
        tracks = reader.ReadCollection<std::shared_ptr<ClipTrack>>("tracks").ToList();
    if (reader.FindEntry("events"))
        events = reader.ReadCollection<std::shared_ptr<ClipEvent>>("events").ToList();
}

} // namespace Platform
