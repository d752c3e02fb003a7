/*
 * Keeps the player's season score and turns it, or the server's ranking, into leaderboard rows.
 * The score path is GetAllWorldData, then SumScore, which stores the total under ScoreKey, then
 * SaveScore, which copies it into both score records and, when signed in, pushes it and reloads
 * the ranking. Server replies return through callbacks holding a weak reference, and Spawn draws
 * them if the caller asked for that. Signed out, LoadLeaderboards and SaveScore(int) draw the
 * single offline row instead. ScoringSystem shares the stored preference but reads it just once,
 * in Awake.
 */
#include "online/LeaderboardSystem.h"

#include "meta/PlayerData.h"
#include "online/Account.h"
#include "online/GlobalData.h"
#include "online/PanelGroup.h"
#include "online/SingleInstance.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UILayout.h"
#include "utility/KDebug.h"

namespace {

Platform::PreferenceStore& Preferences() { return Platform::PreferenceStore::Main(); }

} // namespace

// --- rows ---

void LeaderboardData::Awake() {
    auto owner = Owner();
    // Labels are kept only when all three are set; a partly filled row takes all three afresh from
    // its children. With fewer than three found nothing changes, and AddData skips whichever label
    // is null.
    if (!owner || (labelPos && labelName && labelValue))
        return;
    auto labels = owner->GetComponentsInChildren<Platform::TextLabel>(true);
    if (labels.size() >= 3) {
        labelPos = labels[0];
        labelName = labels[1];
        labelValue = labels[2];
    }
}

void LeaderboardData::AddData(int pos, const std::string& name, int score) {
    AddData(pos, name, std::to_string(score));
}

void LeaderboardData::AddData(int pos, const std::string& name, const std::string& score) {
    if (labelPos)
        labelPos->SetText(std::to_string(pos));
    if (labelName)
        labelName->SetText(name);
    if (labelValue)
        labelValue->SetText(score);
}

// --- leaderboard ---

std::shared_ptr<LeaderboardSystem> LeaderboardSystem::Instance() { return SingleInstance<LeaderboardSystem>::Get(); }

// Callbacks hold this weak reference so that a request under way doesn't keep a destroyed
// leaderboard alive. shared_from_this needs an owning shared_ptr to exist already, so this can't
// be called from a constructor.
std::weak_ptr<LeaderboardSystem> LeaderboardSystem::Self() {
    return std::static_pointer_cast<LeaderboardSystem>(shared_from_this());
}

void LeaderboardSystem::Awake() {
    if (!SingleInstance<LeaderboardSystem>::Claim(*this))
        return;
    // A login with a pending push sends the season score.
    APIController::PushSeasonScore = [] {
        if (auto leaderboard = Instance())
            leaderboard->SaveScore();
    };
}

void LeaderboardSystem::OnDestroy() {
    // Only the claimed instance clears the login hook; a rejected duplicate being destroyed must
    // leave the first one's hook in place. The test comes before Release, while Instance can still
    // return this object.
    if (Instance().get() == this)
        APIController::PushSeasonScore = nullptr;
    SingleInstance<LeaderboardSystem>::Release(*this);
}

void LeaderboardSystem::GetAllWorldData() {
    worldData = KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress(WorldName, false);
    if (worldData)
        levelsData = worldData->levels;
}

void LeaderboardSystem::SumScore() {
    // Null levels are skipped: best scores of 300 and 450 with a null between them give 750.
    int sum = 0;
    if (worldData)
        for (const auto& level : levelsData)
            if (level)
                sum += worldData->GetBestScore(level->ID);
    totalScore = sum;
    Preferences().SetInt(ScoreKey, totalScore);
}

void LeaderboardSystem::SaveScore() {
    // The stored score takes precedence; totalScore is just the fallback passed for a missing
    // preference.
    int score = static_cast<int>(Preferences().GetInt(ScoreKey, totalScore));
    myData.AddScoreData(score);
    myOfflineData.AddScoreData(score);
    if (!Account::LoggedIn)
        return;
    auto self = Self();
    Push([self] {
        if (auto leaderboard = self.lock())
            leaderboard->LoadLeaderboards(true);
    });
}

void LeaderboardSystem::SaveScore(int score) {
    myData.AddScoreData(score);
    myOfflineData.AddScoreData(score);
    Preferences().SetInt(ScoreKey, score);
    if (!Account::LoggedIn) {
        SpawnOffline();
        return;
    }
    auto self = Self();
    // Passing false means the reply only refreshes gameLeaderboardData; the rows on display stay
    // as they are until something calls Spawn.
    Push([self] {
        if (auto leaderboard = self.lock())
            leaderboard->LoadLeaderboards(false);
    });
}

void LeaderboardSystem::Push(std::function<void()> then) {
    // The value sent is myData.Score, so both SaveScore overloads fill it before they call Push.
    PushScoreModel push(Account::GetToken("updatescore", false), GlobalData::SeasonID, GlobalData::GameID, -1);
    push.AddData(ScoreType("score", Json(myData.Score)));
    APIController::Instance().PushScore(std::move(push), std::move(then));
}

void LeaderboardSystem::LoadLeaderboards(bool autoSpawn) {
    if (!Account::LoggedIn) {
        SpawnOffline();
        return;
    }
    GetLeaderboardModel query;
    query.Token = Account::GetToken("getleaderboard", false);
    query.SeasonID = GlobalData::SeasonID;
    query.GameID = GlobalData::GameID;
    // Season, game and this -1 match what Push passes, so the ranking is asked for with the same
    // keys as the score.
    query.MapID = -1;
    auto self = Self();
    APIController::Instance().GetLeaderboard(std::move(query), [self, autoSpawn](const APIController::LeaderboardList& list) {
        auto leaderboard = self.lock();
        if (!leaderboard)
            return;
        // Kept even when nothing is drawn, so that Spawn() without arguments can show the list
        // later without another request.
        leaderboard->gameLeaderboardData = list;
        if (autoSpawn)
            leaderboard->Spawn(list);
    });
}

void LeaderboardSystem::Spawn(const APIController::LeaderboardList& data) {
    ClearLeaderboardGO();
    for (std::size_t i = 0; i < data.size(); i++) {
        // Positions come from the index: entries A, B, null, C give rows 1 A and 2 B, and C is not
        // shown.
        if (!data[i])
            break;
        if (auto row = AddRow())
            row->AddData(static_cast<int>(i) + 1, data[i]->Fullname.value_or(""), data[i]->Value.value_or(""));
    }
    // Also after a list cut short by a null entry, so the rows never keep the old layout.
    RebuildLayout();
}

void LeaderboardSystem::SpawnOffline() {
    ClearLeaderboardGO();
    if (auto row = AddRow())
        row->AddData(1, "Guest", myOfflineData.Score);
    RebuildLayout();
}

void LeaderboardSystem::ClearLeaderboardGO() {
    // Destroying the owner removes the row's whole scene object. Emptying the list afterwards
    // keeps a later clear from destroying the same rows again.
    for (auto& row : leaderboardData)
        if (auto owner = row ? row->Owner() : nullptr)
            owner->Destroy();
    leaderboardData.clear();
}

std::shared_ptr<LeaderboardData> LeaderboardSystem::AddRow() {
    if (!rowTemplate) {
        Kovrel::KDebug::Log::Error("The leaderboard has no row template");
        return nullptr;
    }
    auto object = Platform::SceneObject::Instantiate(*rowTemplate, leaderboardContent);
    auto row = object ? object->GetComponent<LeaderboardData>() : nullptr;
    // A copy without LeaderboardData is destroyed at once: it would never enter leaderboardData,
    // so ClearLeaderboardGO couldn't find it.
    if (!row) {
        if (object)
            object->Destroy();
        Kovrel::KDebug::Log::Error("The leaderboard's row template holds no LeaderboardData");
        return nullptr;
    }
    leaderboardData.push_back(row);
    return row;
}

void LeaderboardSystem::RebuildLayout() {
    if (leaderboardLayout)
        leaderboardLayout->Rebuild();
}

void LeaderboardSystem::Open() {
    auto& shown = Account::LoggedIn ? authorizedViewport : unauthorizedViewport;
    auto& hidden = Account::LoggedIn ? unauthorizedViewport : authorizedViewport;
    if (shown)
        shown->Show();
    if (hidden)
        hidden->Hide();
}

// --- scoring ---

std::shared_ptr<ScoringSystem> ScoringSystem::Instance() { return SingleInstance<ScoringSystem>::Get(); }

void ScoringSystem::Awake() {
    if (!SingleInstance<ScoringSystem>::Claim(*this))
        return;
    score = myLocalHighScore = static_cast<int>(Preferences().GetInt(LeaderboardSystem::ScoreKey, 0));
}

void ScoringSystem::OnDestroy() {
    SingleInstance<ScoringSystem>::Release(*this);
}
