#pragma once

#include "platform/TaggedBehaviour.h"
#include "utility/Event.h"
#include "utility/OrderedMap.h"

#include <optional>
#include <string>

// A label whose text is a format filled with named values: "Level {value}", "{Coin}{Coin_symbol}".
// A placeholder takes the label's own value of that name first (SetValue), then the value of the
// process-wide table (LabelValues); a placeholder that neither knows stays as written, so a
// missing value shows. The result goes to the text label on the same object. The label refreshes
// when it is enabled, when one of its own values is set, and while enabled when a table value
// changes or all UI is refreshed (RefreshAllUI). Found by ID through the tagged behaviours ("LevelNumber", "Field.Score").
namespace Platform {

class LabelTemplate final : public ComponentOf<LabelTemplate, TaggedBehaviour> {
public:
    LabelTemplate() = default;
    LabelTemplate(const LabelTemplate& other);
    ~LabelTemplate() override;

    const std::string& Format() const { return format; }
    void SetFormat(std::string value);
    void SetValue(const std::string& name, std::string text);
    std::optional<std::string> GetValue(const std::string& name) const;

    // The format filled with the current values.
    std::string Text() const;
    // Writes Text into the text label on the same object, when there is one.
    void Refresh();

    // The tagged behaviour's keys, then "format".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool on);

    std::string format;
    Kovrel::OrderedMap<std::string, std::string> values;
    std::optional<Kovrel::EventToken> listening;
    std::optional<Kovrel::EventToken> refreshing;
};

} // namespace Platform
