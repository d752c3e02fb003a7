#pragma once

#include "platform/SaveModule.h"
#include "serialization/ISerializable.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <string>
#include <vector>

// The save module of the player's best score of every level, grouped by world name. Callers
// compare before they store a score and mark the module dirty themselves. Reached through
// PlayerData::levelProgress().
namespace KMatchThree::Meta {

class LevelProgressModule final : public Platform::SaveModule {
public:
    // The record of one level: its ID as the level catalogue gives it, and its best score.
    class Level final : public Kovrel::Serialization::ISerializable {
    public:
        std::string ID;
        int score = 0;

        // "ID", "score".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // The level records of one world, in the order they were added.
    class World final : public Kovrel::Serialization::ISerializable {
    public:
        std::vector<std::shared_ptr<Level>> levels;

        // The first record of the level, or none.
        std::shared_ptr<Level> GetLevel(const std::string& levelID) const;
        // The level's score; 0 without a record.
        int GetBestScore(const std::string& levelID) const;
        // Stores the score as it is (no comparison), appending a record when there is none.
        void SetBestScore(const std::string& levelID, int score);
        // Whether the level has a record with a score above 0.
        bool Complete(const std::string& levelID) const;
        const std::vector<std::shared_ptr<Level>>& Levels() const { return levels; }

        // "levels".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        // A stored list replaces the records.
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    Kovrel::OrderedMap<std::string, std::shared_ptr<World>> worlds;

    // The world's record; when there is none, a new empty one added under the name (createNew)
    // or none.
    std::shared_ptr<World> GetWorldPropgress(const std::string& worldName, bool createNew);

    // "worlds": one entry per world name.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // The map is rebuilt from the entries that read cleanly.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Meta
