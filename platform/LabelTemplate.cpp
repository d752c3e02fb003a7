/*
 * Fills a format with named values and passes the result to the text label beside it. Enabling
 * subscribes to table changes and to the refresh of all UI, then refreshes once to catch what
 * changed while disabled; disabling or destruction unsubscribes. Setting a format or an own value
 * refreshes even while disabled.
 */
#include "platform/LabelTemplate.h"

#include "platform/LabelValues.h"
#include "platform/RefreshAllUI.h"
#include "platform/TextLabel.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

// The event tokens are left out: they belong to the other label's subscriptions, and the copy
// makes its own when enabled.
LabelTemplate::LabelTemplate(const LabelTemplate& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other),
      format(other.format), values(other.values) {}

LabelTemplate::~LabelTemplate() { Listen(false); }

void LabelTemplate::SetFormat(std::string value) {
    format = std::move(value);
    Refresh();
}

void LabelTemplate::SetValue(const std::string& name, std::string text) {
    values.Set(name, std::move(text));
    Refresh();
}

std::optional<std::string> LabelTemplate::GetValue(const std::string& name) const {
    if (values.ContainsKey(name))
        return values.At(name);
    return std::nullopt;
}

std::string LabelTemplate::Text() const {
    std::string text;
    std::size_t at = 0;
    while (at < format.size()) {
        std::size_t open = format.find('{', at);
        std::size_t close = open == std::string::npos ? std::string::npos : format.find('}', open + 1);
        // With no opening brace left, or one that is never closed, the rest is copied as written.
        if (close == std::string::npos) {
            text.append(format, at, std::string::npos);
            break;
        }
        // For "Level {value}" with value 7, open is 6 and close is 12: "Level " is copied, then
        // "7", and at becomes 13, the end.
        text.append(format, at, open - at);
        std::string name = format.substr(open + 1, close - open - 1);
        if (values.ContainsKey(name))
            text += values.At(name);
        else if (auto shared = LabelValues::Get(name))
            text += *shared;
        else
            text.append(format, open, close - open + 1);
        // Continues after the brace in the format, so braces inside an inserted value are not
        // expanded.
        at = close + 1;
    }
    return text;
}

void LabelTemplate::Refresh() {
    if (auto object = Owner())
        if (auto label = object->GetComponent<TextLabel>())
            label->SetText(Text());
}

void LabelTemplate::OnEnable() {
    Listen(true);
    Refresh();
}

void LabelTemplate::OnDisable() { Listen(false); }

void LabelTemplate::Listen(bool on) {
    if (!on) {
        if (listening)
            LabelValues::OnChanged().Remove(*listening);
        if (refreshing)
            OnRefreshAllUI().Remove(*refreshing);
        listening.reset();
        refreshing.reset();
        return;
    }
    // Subscribing twice would overwrite the tokens, and the first handlers could no longer be
    // removed.
    if (listening)
        return;
    // The handlers hold a weak pointer, so a subscription does not keep the label alive.
    std::weak_ptr<Component> self = weak_from_this();
    listening = LabelValues::OnChanged().Add([self](const std::string& name) {
        auto held = std::static_pointer_cast<LabelTemplate>(self.lock());
        // Only labels whose format names the changed value rebuild their text.
        if (held && held->format.find("{" + name + "}") != std::string::npos)
            held->Refresh();
    });
    refreshing = OnRefreshAllUI().Add([self] {
        if (auto held = std::static_pointer_cast<LabelTemplate>(self.lock()))
            held->Refresh();
    });
}

void LabelTemplate::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    // Values given through SetValue are not stored and must be set again after loading.
    writer.Write("format", format);
}

void LabelTemplate::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    // Reads the field directly, without the refresh that SetFormat makes; the label shows the new
    // format at its next refresh.
    reader.Read("format", format);
}

} // namespace Platform
