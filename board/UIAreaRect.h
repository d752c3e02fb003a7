#pragma once

#include "platform/TaggedBehaviour.h"
#include "platform/UIEvent.h"
#include "platform/UIRect.h"
#include "utility/Span.h"
#include "utility/Vector.h"

// A screen area that the UI reserves for the board: every layout that shows a level holds one or
// more of them under the ID "FieldRect", and the field fits itself into the first active one
// (scale limited by camSizeRange). Layout changes reach the field through onChanged: the
// rectangle raises it when its dimensions change and when a clip animates it. The layout's own
// image of the area is hidden once the area is registered, unless hideImage is cleared.
namespace KMatchThree::Core {

class UIAreaRect final : public Platform::ComponentOf<UIAreaRect, Platform::TaggedBehaviour>,
                         public Platform::IUIRectListener {
public:
    UIAreaRect() = default;
    // A copy keeps the settings and the ID, never the listeners.
    UIAreaRect(const UIAreaRect& other);

    bool hideImage = true;
    // Informational, refreshed when the area is enabled: its position in the local space of its
    // canvas root, its own size and the size of the canvas root's rectangle. Nothing in play
    // reads them.
    Platform::Vector2 position;
    Platform::Vector2 size;
    Platform::Vector2 screenSize;
    Platform::FloatSpan camSizeRange{0.1f, 100.0f};
    Platform::UIEvent onChanged;

    // Raises onChanged while the area is active and enabled.
    void OnChange();
    // The area's layout rectangle in world units; a zero rectangle at its object's position when
    // the object carries no layout rectangle.
    Platform::Rect WorldRect() const;

    void OnAnimate() override;
    void OnRectTransformDimensionsChange() override;

    // The behaviour's keys, then "hideImage" and "camSizeRange".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnRegister() override;
    void OnEnable() override;
};

} // namespace KMatchThree::Core
