/*
 * Turns a fraction of the score into the size and place of a fill object inside the bar.
 * SetFillValue looks both objects up anew, asks ScoreDisplay::BarFillOf for the width, then hides
 * the fill or resizes and shows it.
 */
#include "level/ScoreBar.h"

#include "level/ScoreDisplay.h"
#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::UI {

std::shared_ptr<Platform::SceneObject> ScoreBar::Fill() const {
    auto object = Owner();
    return object ? object->Find(fillRect) : nullptr;
}

void ScoreBar::SetFillValue(float value) {
    auto fill = Fill();
    auto object = Owner();
    if (!fill || !object)
        return;
    auto bar = object->GetComponent<Platform::UIRect>();
    auto rect = fill->GetComponent<Platform::UIRect>();
    // Without a layout rectangle the width counts as 0; the fill is still shown or hidden, just
    // not resized.
    auto width = bar ? bar->Size().x : 0.0f;
    auto shown = ScoreDisplay::BarFillOf(value, width, widthMin);
    if (!shown.visible) {
        fill->SetActive(false);
        return;
    }
    if (bar && rect) {
        // Held at the bar's lower left corner, as high as the bar.
        rect->SetPivot({0, 0});
        rect->SetSize({shown.width, bar->Size().y});
        // Local coordinates count from the bar's pivot, so a 200 by 20 bar with pivot (0.5, 0.5)
        // has its lower left corner at (-100, -10).
        auto pivot = bar->Pivot();
        fill->SetLocalPosition({-pivot.x * bar->Size().x, -pivot.y * bar->Size().y, 0});
    }
    fill->SetActive(true);
}

void ScoreBar::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("fillRect", fillRect);
    writer.Write("widthMin", widthMin);
}

void ScoreBar::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("fillRect", fillRect);
    reader.Read("widthMin", widthMin);
}

} // namespace KMatchThree::UI
