#pragma once

#include "board/LevelContent.h"
#include "level/ICompleteBonus.h"
#include "platform/LocalizedString.h"

// The bonus a won level plays out while its field still runs: the level completion drives it,
// running Logic each time the gameplay waits until IsComplete answers true. The kinds decide what
// the remaining units of the level's limitations turn into. The completion node knows it as an
// ICompleteBonus.
namespace KMatchThree::Core {

class CompleteBonus : public LevelContent, public Platform::ILocalized, public ICompleteBonus {
public:
    // Stored: the text shown when the bonus starts.
    Platform::LocalizedString feedback;

    bool IsComplete() override = 0;
    // One run of the bonus.
    Kovrel::Routine Logic() override = 0;
    // The feedback text.
    std::string FeedbackText() const override { return feedback.GetText(); }
    // The largest remaining units, at most `max`, among the limitations of the puzzle space; 0
    // without any.
    int GetBonusUnits(int max) const;

    std::vector<std::string> GetLocalizationKeys() const override { return feedback.GetLocalizationKeys(); }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;

    // The level content keys, then "feedback".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    CompleteBonus() = default;
};

} // namespace KMatchThree::Core
