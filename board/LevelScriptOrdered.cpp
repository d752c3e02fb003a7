/*
 * Gives a level its number and world and uses them in the localization path, the display text and
 * the labels filled on selection. The added keys are written and read ahead of the base ones. Best
 * scores come through one reader shared by all levels.
 */
#include "board/LevelScriptOrdered.h"

#include "platform/LabelTemplate.h"
#include "platform/TaggedBehaviour.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

// Built on first use, so a reader can be installed even during static initialisation.
LevelScriptOrdered::BestScoreReader& bestScoreReader() {
    static LevelScriptOrdered::BestScoreReader reader;
    return reader;
}

} // namespace

void LevelScriptOrdered::SetBestScoreReader(BestScoreReader reader) { bestScoreReader() = std::move(reader); }

// The slash stays when the key is empty, so test IsLocalized, not this result, for a missing key.
std::string LevelScriptOrdered::LocalizationPath() const { return worldName + "/" + localizationKey; }

std::string LevelScriptOrdered::ToString() const {
    return std::to_string(order) + ". " + LevelScriptBase::ToString();
}

void LevelScriptOrdered::OnSelect() {
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>("LevelNumber"))
        label->SetValue("value", std::to_string(order));
    auto& reader = bestScoreReader();
    // A level without an ID is looked up under an empty one.
    int score = reader ? reader(worldName, ID.value_or("")) : 0;
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>("Score"))
        label->SetValue("value", std::to_string(score));
}

void LevelScriptOrdered::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("order", order);
    writer.Write("world", worldName);
    writer.Write("path", path);
    LevelScriptBase::Serialize(writer);
}

void LevelScriptOrdered::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("order", order);
    reader.Read("world", worldName);
    LevelScriptBase::Deserialize(reader);
}

} // namespace KMatchThree::Core
