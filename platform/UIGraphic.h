#pragma once

#include "platform/Component.h"
#include "utility/Color.h"

// A UI graphic: the image or panel drawn over a layout rectangle, in its colour. Disabling the
// component hides it, which is how layout-only rectangles keep their editing image out of play.
namespace Platform {

class UIGraphic final : public ComponentOf<UIGraphic> {
public:
    Color color = Color::White();

    // The component's keys, then "color".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
