#pragma once

#include "meta/LevelProgressModule.h"
#include "online/APIController.h"
#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
class TextLabel;
class UILayoutGroup;
} // namespace Platform
class PanelGroup;

// One score of the player: what the push sends ("description", "value").
struct ScoreData {
    std::string Description = "level";
    int Score = 0;

    ScoreData() = default;
    explicit ScoreData(int score) : Score(score) {}
    void AddScoreData(int score) { Score = score; }
};

// A named score of a leaderboard ("name", "description", "value"); kept for the protocol.
struct ScoreDataLB {
    std::string Name;
    std::string Description;
    int Score = 0;
};

// One row of the leaderboard: position, name and score. A row copied from the row template
// finds its three labels among its own children (position, name, score, in order).
class LeaderboardData final : public Platform::ComponentOf<LeaderboardData> {
public:
    LeaderboardData() = default;
    // A copy looks up its own labels: the original's belong to the original.
    LeaderboardData(const LeaderboardData& other)
        : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other) {}

    std::shared_ptr<Platform::TextLabel> labelPos;
    std::shared_ptr<Platform::TextLabel> labelName;
    std::shared_ptr<Platform::TextLabel> labelValue;

    void AddData(int pos, const std::string& name, int score);
    void AddData(int pos, const std::string& name, const std::string& score);

protected:
    void Awake() override;
};

// The season score and the season leaderboard. The season score is the sum of the player's best
// scores over the season's world ("NightCity"), kept in the preference "Score"; a signed-in
// player's score is pushed to the game server and the server's ranking shown, a signed-out player
// sees one "Guest" row. The first instance is the one the completion of a level, the intro and
// the login reach (Instance); a later one destroys itself. Main thread only.
class LeaderboardSystem final : public Platform::ComponentOf<LeaderboardSystem> {
public:
    inline static const std::string WorldName = "NightCity";
    inline static const std::string ScoreKey = "Score";

    static std::shared_ptr<LeaderboardSystem> Instance();

    int totalScore = 0;
    std::shared_ptr<KMatchThree::Meta::LevelProgressModule::World> worldData;
    std::vector<std::shared_ptr<KMatchThree::Meta::LevelProgressModule::Level>> levelsData;
    ScoreData myData;
    ScoreData myOfflineData;
    APIController::LeaderboardList gameLeaderboardData;
    std::vector<std::shared_ptr<LeaderboardData>> leaderboardData;

    // Scene values: the row template, the rows' parent and layout, the two panels.
    std::shared_ptr<Platform::SceneObject> rowTemplate;
    std::shared_ptr<Platform::SceneObject> leaderboardContent;
    std::shared_ptr<Platform::UILayoutGroup> leaderboardLayout;
    std::shared_ptr<PanelGroup> authorizedViewport;
    std::shared_ptr<PanelGroup> unauthorizedViewport;

    // The season world's progress record and its levels (the list is kept when there is none).
    void GetAllWorldData();
    // totalScore = the sum of the best scores; stored as "Score". A world record that has gone
    // since the levels were read sums to 0.
    void SumScore();
    // The stored score: kept, and pushed when signed in (then the leaderboard is shown again).
    void SaveScore();
    // This score: kept and stored; signed out, the offline row; signed in, pushed.
    void SaveScore(int score);
    // Signed out: the offline row; signed in: the server's leaderboard, shown when `autoSpawn`.
    void LoadLeaderboards(bool autoSpawn);
    void LoadLeaderboardsOffline() { SpawnOffline(); }
    // Rows for the list, in its order; the first null entry ends the list.
    void Spawn(const APIController::LeaderboardList& data);
    void Spawn() { Spawn(gameLeaderboardData); }
    // One row: 1, "Guest", the offline score.
    void SpawnOffline();
    void ClearLeaderboardGO();
    // Shows the signed-in or the signed-out panel.
    void Open();
    // Would read "HIGHEST_LEVEL", which nothing writes: does nothing.
    void LoadLocalScore() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Push(std::function<void()> then);
    std::shared_ptr<LeaderboardData> AddRow();
    void RebuildLayout();
    std::weak_ptr<LeaderboardSystem> Self();
};

// A score counter of the scene's controls: starts from the stored "Score", adds 10 a step.
class ScoringSystem final : public Platform::ComponentOf<ScoringSystem> {
public:
    static std::shared_ptr<ScoringSystem> Instance();

    int score = 0;
    int myLocalHighScore = 0;

    void AddSCore() { score += 10; }
    // Would push "HIGHEST_LEVEL" (never written) as the season score over the real one: does
    // nothing.
    void SaveScore() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};
