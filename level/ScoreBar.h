#pragma once

#include "platform/TaggedBehaviour.h"

#include <memory>
#include <string>

namespace Platform {
class SceneObject;
}

// The score's fill bar on the field's page ("Field.ScoreBar"): a fill object inside the bar's
// layout rectangle, stretched from the bar's left edge over a share of its width. Thin over
// ScoreDisplay::BarFillOf; the level's score display drives it.
namespace KMatchThree::UI {

class ScoreBar final : public Platform::ComponentOf<ScoreBar, Platform::TaggedBehaviour> {
public:
    inline static const char* const ID = "Field.ScoreBar";

    // The path of the fill object below the bar's object.
    std::string fillRect = "Fill";
    // The width a barely started fill keeps.
    float widthMin = 0;

    // 0 or less hides the fill; above 1 counts as 1.
    void SetFillValue(float value);
    std::shared_ptr<Platform::SceneObject> Fill() const;

    // The tagged behaviour's keys, then "fillRect" and "widthMin".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::UI
