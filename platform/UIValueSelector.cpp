/*
 * Steps through a list of texts and shows the selected one in a label. Button clicks reach Step,
 * which wraps the index, then Select, which clamps it, updates the label and raises onSelected.
 * Indices are stored through Held, so selected is -1 when options is empty and otherwise a valid
 * index, which Show relies on. The options are not serialized, so SetOptions has to supply them
 * after loading.
 */
#include "platform/UIValueSelector.h"

#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

UIValueSelector::UIValueSelector(const UIValueSelector& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other),
      previous(other.previous), next(other.next), label(other.label), options(other.options),
      selected(other.selected) {}

int UIValueSelector::Held(int index) const {
    if (options.empty())
        return -1;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void UIValueSelector::SetOptions(std::vector<std::string> texts, int index) {
    // The new list goes in first, because Held clamps against options.
    options = std::move(texts);
    selected = Held(index);
    Show();
}

void UIValueSelector::Select(int index) {
    int held = Held(index);
    // Compared after clamping: asking for index 9 of 3 options is no change if 2 is selected.
    if (held == selected)
        return;
    selected = held;
    Show();
    onSelected.Raise(selected);
}

void UIValueSelector::Step(int by) {
    if (options.empty())
        return;
    int count = static_cast<int>(options.size());
    // The remainder takes the sign of its left side, so count is added: from 0 by -1 with 3
    // options, -1 becomes 2.
    Select(((selected + by) % count + count) % count);
}

void UIValueSelector::Awake() {
    auto object = Owner();
    // The listeners are not removed here, so they hold only a weak pointer and do nothing once the
    // selector is gone.
    std::weak_ptr<Component> weak = weak_from_this();
    auto bind = [&](const std::string& path, int by) {
        auto part = path.empty() ? nullptr : object->Find(path);
        if (auto button = part ? part->GetComponent<ActionButton>() : nullptr)
            button->onClick.AddListener([weak, by] {
                if (auto self = std::static_pointer_cast<UIValueSelector>(weak.lock()))
                    self->Step(by);
            });
    };
    if (object) {
        bind(previous, -1);
        bind(next, 1);
    }
}

void UIValueSelector::Show() const {
    auto object = Owner();
    auto part = object && !label.empty() ? object->Find(label) : nullptr;
    if (auto text = part ? part->GetComponent<TextLabel>() : nullptr)
        text->SetText(selected >= 0 ? options[static_cast<std::size_t>(selected)] : std::string());
}

void UIValueSelector::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("previous", previous);
    writer.Write("next", next);
    writer.Write("label", label);
}

void UIValueSelector::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("previous", previous);
    reader.Read("next", next);
    reader.Read("label", label);
}

} // namespace Platform
