/*
 * Spends lives through a lock in the save module and gives them back as time passes. LockLife has
 * to come before BurnLife, which spends the life and starts the recovery routine; UnlockLife drops
 * the lock at no cost. The routine wakes about once a second and credits the periods elapsed since
 * lastBurn, where a zero date means that no period is running. Normalize does the same catch-up by
 * arithmetic on a module it is given. Both move lastBurn forward by whole periods, so a partly run
 * period is not lost.
 */
#include "meta/LifeSystem.h"

#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "platform/DebugOverlay.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelValues.h"
#include "platform/TimeSource.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cstdio>

namespace Kovrel::Features {

namespace {

bool IsZero(const DateTime& date) { return date.ticks == 0; }

// Whole periods in a span, never below zero; a period that is not above zero has none.
std::int64_t Periods(TimeSpan span, TimeSpan period) {
    // Guards the division below, which drops the remainder: 50 minutes hold two periods of 20.
    if (period.ticks <= 0 || span.ticks <= 0)
        return 0;
    return span.ticks / period.ticks;
}

} // namespace

std::shared_ptr<LifeSystem> LifeSystem::Active() { return ServiceIntegration::GetActive<LifeSystem>(); }

std::shared_ptr<LifeSystemData> LifeSystem::data() { return KMatchThree::Meta::PlayerData::life(); }

bool LifeSystem::HasTime() const { return timeProvider && timeProvider->HasTime(); }

// A zero date stands for no time, so callers check HasTime before they calculate with it.
DateTime LifeSystem::Now() const { return HasTime() ? timeProvider->UtcNow() : DateTime{}; }

void LifeSystem::Initialize() {
    ServiceIntegration::Initialize();
    // A source already set through SetTimeSource is kept.
    if (!timeProvider)
        timeProvider = Platform::TimeSource::Find();
    auto lives = data();
    // Filled before the lock is looked at, because BurnLife refuses to spend from a count below
    // zero unless infinite lives run.
    if (lives->count < 0)
        SetFull();
    if (lives->lifeLock)
        BurnLife();
    // BurnLife may have started the routine already; StartRecovery then does nothing.
    if (data()->count < lifeCount)
        StartRecovery();
    // A cloud copy of the lives is brought up to date before the save conflict rule compares it.
    std::weak_ptr<LifeSystem> self = std::static_pointer_cast<LifeSystem>(shared_from_this());
    // The callback is stored outside this object, so it holds the system weakly. Once the system
    // is gone or not usable, the cloud copy stays as it is.
    KMatchThree::Meta::PlayerData::normalizeCloudLives = [self](LifeSystemData& cloud) {
        if (auto system = self.lock(); system && system->IsUsable())
            system->Normalize(cloud, Platform::DeviceClock::Instance()->UtcNow());
    };
}

bool LifeSystem::HasLife() const { return HasInfiniteLife() || data()->count > 0; }

void LifeSystem::LockLife() {
    auto lives = data();
    lives->lifeLock = true;
    lives->SetDirty();
}

void LifeSystem::UnlockLife() {
    auto lives = data();
    lives->lifeLock = false;
    lives->SetDirty();
}

void LifeSystem::BurnLife() {
    auto lives = data();
    // Needing the lock means a second call for the same level costs nothing.
    if (!lives->lifeLock || !HasLife())
        return;
    // HasLife passed, so without infinite lives the count is at least 1 here and cannot drop below
    // zero.
    if (GetInfiniteLifeTime().ticks <= 0)
        --lives->count;
    lives->lifeLock = false;
    lives->SetDirty();
    // lastBurn is left to the routine, which sets it only when it is zero or too far ahead. A
    // second burn therefore doesn't restart a period already under way. With the count still full,
    // the routine just ends.
    StartRecovery();
    KMatchThree::Meta::PlayerData::SetDirty();
}

bool LifeSystem::IsRecovering() const {
    auto lives = data();
    // False for a short while after the first burn, until the routine has set lastBurn.
    return lives->count < lifeCount && !IsZero(lives->lastBurn);
}

TimeSpan LifeSystem::GetRecoveringTime() const {
    auto lives = data();
    if (IsZero(lives->lastBurn) || !HasTime())
        return {};
    // With lastBurn at 12:00, a 20 minute period and the time 12:05, 15 minutes are left. The
    // inner max keeps the clamp's upper bound from falling below its lower one.
    TimeSpan left = (lives->lastBurn + lifeRecoveryTimeSpan) - Now();
    // A refresh late in the frame of a new life, or a clock set back, shows no time below zero
    // and no more than one period.
    return std::clamp(left, TimeSpan{}, std::max(lifeRecoveryTimeSpan, TimeSpan{}));
}

float LifeSystem::GetRecoveringProgress() const {
    auto lives = data();
    if (IsZero(lives->lastBurn) || !HasTime() || lifeRecoveryTimeSpan.ticks <= 0)
        return 0;
    // With 900 of 1200 seconds left the result is 0.25. The clamp covers a period that is overdue
    // or starts in the future.
    double period = lifeRecoveryTimeSpan.TotalSeconds();
    double left = ((lives->lastBurn + lifeRecoveryTimeSpan) - Now()).TotalSeconds();
    return static_cast<float>(std::clamp((period - left) / period, 0.0, 1.0));
}

TimeSpan LifeSystem::GetInfiniteLifeTime() const {
    if (!HasTime())
        return {};
    return data()->infiniteLifeEnd - Now();
}

void LifeSystem::SetFull() {
    auto lives = data();
    // A running routine isn't stopped here; it finds the full count on its next pass and ends.
    lives->count = lifeCount;
    lives->lastBurn = {};
    lives->SetDirty();
}

void LifeSystem::AddLife(int count) {
    if (count <= 0)
        return;
    auto lives = data();
    // The sum isn't capped: 4 lives plus 3 make 7 with a lifeCount of 5, and recovery adds none
    // until the count is below 5 again. If lives are still missing, the current period runs on.
    lives->count += count;
    if (lives->count >= lifeCount)
        lives->lastBurn = {};
    lives->SetDirty();
}

void LifeSystem::AddInfiniteLife(TimeSpan span) {
    if (span.ticks <= 0 || !HasTime())
        return;
    auto lives = data();
    DateTime now = Now();
    // An end in the past is moved up to now, so the whole span counts from now. One still ahead is
    // extended: an end at 13:00 plus an hour becomes 14:00.
    if (lives->infiniteLifeEnd < now)
        lives->infiniteLifeEnd = now;
    lives->infiniteLifeEnd = lives->infiniteLifeEnd + span;
    lives->SetDirty();
    KMatchThree::Meta::PlayerData::SetDirty();
}

void LifeSystem::Normalize(LifeSystemData& lives, DateTime time) const {
    // Without a start there is no elapsed time to credit, so the first period begins at the given
    // time. The module isn't marked dirty anywhere in this method.
    if (lives.count < lifeCount && IsZero(lives.lastBurn)) {
        lives.lastBurn = time;
        return;
    }
    if (lives.count < lifeCount) {
        std::int64_t missing = lifeCount - lives.count;
        if (lifeRecoveryTimeSpan.ticks <= 0) {
            // No period to wait for: every missing life is back.
            lives.count = lifeCount;
        } else {
            // A clock set back gives no periods (and none are taken); a start more than a
            // period ahead begins again at the given time.
            if (lives.lastBurn - time > lifeRecoveryTimeSpan)
                lives.lastBurn = time;
            // With 2 of 5 lives, lastBurn at 12:00, the time 12:50 and a 20 minute period, k is 2:
            // the count becomes 4 and lastBurn 12:40, which keeps the 10 minutes already run. The
            // cap at `missing` stops the count at lifeCount.
            std::int64_t k = std::min(Periods(time - lives.lastBurn, lifeRecoveryTimeSpan), missing);
            lives.count += static_cast<int>(k);
            lives.lastBurn = lives.lastBurn + TimeSpan{k * lifeRecoveryTimeSpan.ticks};
        }
    }
    if (lives.count >= lifeCount)
        lives.lastBurn = {};
}

bool LifeSystem::IsRecoveryRunning() const { return Platform::GlobalScheduler::Update().IsRunning(recovering); }

void LifeSystem::StartRecovery() {
    if (IsRecoveryRunning())
        return;
    recovering = Platform::GlobalScheduler::Update().Start(LifeRecovering());
}

Kovrel::Routine LifeSystem::LifeRecovering() {
    // The routine holds the system only weakly: an integration dropped from the list ends it.
    std::weak_ptr<LifeSystem> weak = std::static_pointer_cast<LifeSystem>(shared_from_this());
    // Also true once the system is gone, so that a waiting routine wakes up and can end.
    auto hasTime = [weak] {
        auto system = weak.lock();
        return !system || system->HasTime();
    };
    // Without a time Now() is the zero date, which the check below would take for a clock set far
    // back, and lastBurn would be overwritten.
    co_yield Kovrel::WaitUntil(hasTime);
    for (;;) {
        auto system = weak.lock();
        if (!system)
            co_return;
        // Read again on each pass, so lives added or filled elsewhere end the recovery here.
        auto lives = data();
        if (lives->count >= system->lifeCount)
            break;
        DateTime now = system->Now();
        TimeSpan period = system->lifeRecoveryTimeSpan;
        if (IsZero(lives->lastBurn) || lives->lastBurn - now > std::max(period, TimeSpan{})) {
            // A clock set back by more than a period starts the period again: no free life.
            lives->lastBurn = now;
            lives->SetDirty();
        }
        bool full = false;
        // Catches up on several periods in one pass, such as after the app was closed. Each turn
        // adds a life or ends the loop, so it stops even with a period of zero.
        while (lives->lastBurn + period <= now) {
            lives->SetDirty();
            if (lives->count < system->lifeCount)
                ++lives->count;
            if (lives->count < system->lifeCount) {
                // Moved by one period rather than to now, so time beyond the period counts towards
                // the next life.
                lives->lastBurn = lives->lastBurn + period;
                continue;
            }
            // Time left over once the lives are full is dropped: with 4 of 5 lives and 50 minutes
            // gone, one life is added and the other 30 minutes are not stored.
            lives->lastBurn = {};
            full = true;
            break;
        }
        if (full)
            break;
        // Released before the wait, since locals of a suspended routine stay alive and would keep
        // the system from being freed.
        system.reset();
        lives.reset();
        co_yield Kovrel::WaitForSeconds(1, Platform::EngineTime::Current().Unscaled());
        // The time source may have lost its time during the wait.
        co_yield Kovrel::WaitUntil(hasTime);
    }
    // Both ways of reaching full lives end here. Clearing lastBurn makes the next burn start a
    // fresh period.
    auto lives = data();
    lives->lastBurn = {};
    lives->SetDirty();
    if (auto system = weak.lock())
        system->recovering = {};
}

std::string LifeSystem::TimeSpanToString(TimeSpan span) {
    std::int64_t seconds = std::max<std::int64_t>(span.ticks, 0) / TimeSpan::TicksPerSecond;
    std::int64_t hours = seconds / 3600;
    int minutes = static_cast<int>(seconds / 60 % 60);
    int rest = static_cast<int>(seconds % 60);
    // A full 20 minutes reads "20:01" and an empty span "00:01".
    if (rest == 0)
        rest = 1;
    char buffer[48];
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(hours), minutes, rest);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
    return buffer;
}

void LifeSystem::AddReferences() {
    if (!Active())
        return;
    Platform::LabelValues::SetInteger("Lives", [] { return static_cast<long long>(data()->count); });
    // The system is looked up at each read because it may have become inactive since the label was
    // registered.
    Platform::LabelValues::SetInteger("LiveSlots", [] {
        auto system = Active();
        return static_cast<long long>(system ? system->lifeCount : 0);
    });
}

void LifeSystem::Serialize(Serialization::Writer& writer) const {
    ServiceIntegration::Serialize(writer);
    // Only the settings are written here; the count, lock and dates belong to the save module.
    writer.Write("lifeCount", lifeCount);
    writer.Write("lifeRecoveryTimeSpan", lifeRecoveryTimeSpan);
}

void LifeSystem::Deserialize(Serialization::Reader& reader) {
    ServiceIntegration::Deserialize(reader);
    reader.Read("lifeCount", lifeCount);
    reader.Read("lifeRecoveryTimeSpan", lifeRecoveryTimeSpan);
}

Kovrel::Routine LifeSystem::DebugLogic() {
    // The panel's actions and this loop hold the system weakly, so neither keeps it alive.
    std::weak_ptr<LifeSystem> weak = std::static_pointer_cast<LifeSystem>(shared_from_this());
    using Platform::DebugOverlay;
    DebugOverlay::AddAction("Lives", "Recover", [weak] {
        if (auto system = weak.lock())
            system->SetFull();
    });
    DebugOverlay::AddAction("Lives", "Infinite for 1 min", [weak] {
        if (auto system = weak.lock())
            system->AddInfiniteLife(TimeSpan::FromMinutes(1));
    });
    DebugOverlay::AddAction("Lives", "Infinite for 1 hour", [weak] {
        if (auto system = weak.lock())
            system->AddInfiniteLife(TimeSpan::FromMinutes(60));
    });
    for (;;) {
        auto system = weak.lock();
        if (!system)
            co_return;
        auto lives = data();
        std::string recovering = "No";
        if (system->IsRecovering()) {
            // Lives are missing and a period has started, but without a time the remaining span
            // can't be worked out.
            if (!system->HasTime()) {
                recovering = "Wait";
            } else {
                // Formatted here with two-digit hours and true zero seconds, so 20 minutes reads
                // "00:20:00", unlike in TimeSpanToString.
                std::int64_t seconds = system->GetRecoveringTime().ticks / TimeSpan::TicksPerSecond;
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                              static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
                recovering = buffer;
            }
        }
        DebugOverlay::SetEntry("Lives", "Life Recovering", recovering);
        DebugOverlay::SetEntry("Lives", "Life Count",
                               std::to_string(lives->count) + "/" + std::to_string(system->lifeCount));
        DebugOverlay::SetEntry("Lives", "Life Lock", lives->lifeLock ? "True" : "False");
        system.reset();
        co_yield Kovrel::WaitForSeconds(1, Platform::EngineTime::Current().Unscaled());
    }
}

} // namespace Kovrel::Features
