/*
 * Writes a mix of two layouts into the UIAnchors of the owning object and applies it. SetBlend
 * does the work and remembers the normal layout on its first move; the serializer stores just the
 * message layout.
 */
#include "platform/RectBlend.h"

#include "platform/SceneObject.h"
#include "platform/UIAnchors.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

} // namespace

void RectBlend::SetBlend(float value) {
    blend = std::clamp(value, 0.0f, 1.0f);
    auto object = Owner();
    auto anchors = object ? object->GetComponent<UIAnchors>() : nullptr;
    if (!anchors)
        return;
    // Taken once, before the first write: later the anchors hold mixed values. With 0 and 0.4 at
    // blend 0.5 the anchor becomes 0.2, and capturing again would make 0.2 the normal value.
    if (!captured) {
        normal = {anchors->anchorMin, anchors->anchorMax, anchors->offsetMin, anchors->offsetMax};
        captured = true;
    }
    anchors->anchorMin = Lerp(normal.anchorMin, anchorMin, blend);
    anchors->anchorMax = Lerp(normal.anchorMax, anchorMax, blend);
    anchors->offsetMin = Lerp(normal.offsetMin, offsetMin, blend);
    anchors->offsetMax = Lerp(normal.offsetMax, offsetMax, blend);
    anchors->Apply();
}

void RectBlend::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("anchorMin", anchorMin);
    writer.Write("anchorMax", anchorMax);
    writer.Write("offsetMin", offsetMin);
    writer.Write("offsetMax", offsetMax);
}

void RectBlend::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("anchorMin", anchorMin);
    reader.Read("anchorMax", anchorMax);
    reader.Read("offsetMin", offsetMin);
    reader.Read("offsetMax", offsetMax);
}

} // namespace Platform
