#pragma once

#include "platform/Component.h"
#include "utility/Event.h"

#include <string>
#include <vector>

// A choice of one among a few options (the language), shown one at a time: the text label at
// `label` shows the selected option (rich markup allowed) and the buttons at `previous` and
// `next` step through the options, round from the last to the first. SetOptions fills it
// quietly; Select and the buttons tell onSelected the new index when it changes. Without options
// it shows nothing and the buttons do nothing. Main thread only.
namespace Platform {

class UIValueSelector final : public ComponentOf<UIValueSelector> {
public:
    std::string previous = "Previous";
    std::string next = "Next";
    std::string label = "Value";
    Kovrel::Event<int> onSelected;

    UIValueSelector() = default;
    // A copy has the settings and the options, never the listeners.
    UIValueSelector(const UIValueSelector& other);

    const std::vector<std::string>& Options() const { return options; }
    // -1 without options.
    int Selected() const { return selected; }
    // The options and the one selected (held to the list), without telling the listeners.
    void SetOptions(std::vector<std::string> texts, int index = 0);
    // Selects the option (held to the list) and tells the listeners when that changed it.
    void Select(int index);
    // Moves the selection by `by`, round the list.
    void Step(int by);

    // The component's keys, then "previous", "next", "label".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // Ties the buttons to the steps.
    void Awake() override;
    void OnEnable() override { Show(); }

private:
    int Held(int index) const;
    void Show() const;

    std::vector<std::string> options;
    int selected = -1;
};

} // namespace Platform
