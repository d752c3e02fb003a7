/*
 * Keeps the player's level scores, grouped by world name and then by level ID, and saves and loads
 * them. Completion isn't stored: it follows from a score above 0. Records are created on demand
 * and handed out as shared pointers, so a change made through one is what the next save writes.
 */
#include "meta/LevelProgressModule.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Meta {

void LevelProgressModule::Level::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("score", score);
}

void LevelProgressModule::Level::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("ID", ID);
    reader.Read("score", score);
}

std::shared_ptr<LevelProgressModule::Level>
LevelProgressModule::World::GetLevel(const std::string& levelID) const {
    // A linear search in which the first match wins, so of two loaded records with the same ID
    // only the earlier one is read or updated.
    for (auto& level : levels)
        if (level && level->ID == levelID)
            return level;
    return nullptr;
}

int LevelProgressModule::World::GetBestScore(const std::string& levelID) const {
    auto level = GetLevel(levelID);
    // An unknown level and one recorded with 0 both give 0.
    return level ? level->score : 0;
}

void LevelProgressModule::World::SetBestScore(const std::string& levelID, int score) {
    auto level = GetLevel(levelID);
    if (!level) {
        level = std::make_shared<Level>();
        level->ID = levelID;
        levels.push_back(level);
    }
    // The score is stored as given, without comparing: 400 set after 900 leaves 400.
    level->score = score;
}

bool LevelProgressModule::World::Complete(const std::string& levelID) const {
    auto level = GetLevel(levelID);
    return level && level->score > 0;
}

void LevelProgressModule::World::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("levels", levels);
}

void LevelProgressModule::World::Deserialize(Kovrel::Serialization::Reader& reader) {
    if (!reader.FindEntry("levels"))
        return;
    levels.clear();
    // Loading replaces the list and drops null entries; without the key the old levels stay.
    for (auto& level : reader.ReadCollection<std::shared_ptr<Level>>("levels"))
        if (level)
            levels.push_back(level);
}

std::shared_ptr<LevelProgressModule::World>
LevelProgressModule::GetWorldPropgress(const std::string& worldName, bool createNew) {
    // A name stored with a null world counts as missing, so createNew puts a fresh world in its
    // place.
    if (auto* found = worlds.Find(worldName); found && *found)
        return *found;
    if (!createNew)
        return nullptr;
    auto world = std::make_shared<World>();
    worlds.Set(worldName, world);
    return world;
}

void LevelProgressModule::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("worlds", worlds);
}

void LevelProgressModule::Deserialize(Kovrel::Serialization::Reader& reader) {
    if (!reader.FindEntry("worlds"))
        return;
    worlds.Clear();
    // Entries lacking a name or a world are left out.
    for (auto& [name, world] : reader.ReadDictionary<std::shared_ptr<World>>("worlds"))
        if (name && world)
            worlds.Set(*name, world);
}

} // namespace KMatchThree::Meta
