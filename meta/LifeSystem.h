#pragma once

#include "platform/RoutineScheduler.h"
#include "platform/ServiceIntegration.h"
#include "utility/DateTime.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

namespace Platform {
class TimeSource;
}

// The lives: a level costs a life only when the player fails or leaves it. Starting a level
// locks one life; completing it releases the lock; failing or leaving it burns the locked life.
// Lives come back one per recovery period up to `lifeCount`, on a UTC clock that runs while the
// app is closed, and infinite lives suspend spending for a while. An integration whose settings
// come from the storage "Integrations"; its state is the save module "lifesystemdata"
// (LifeSystemData). Without an active life system levels are free and callers skip every step.
// The recovery routine runs on the global scheduler whenever lives are missing and re-reads the
// module at every step, so callers may change it between frames. Main thread only.
namespace Kovrel::Features {

class LifeSystemData;

class LifeSystem final : public Platform::ServiceIntegration {
public:
    int lifeCount = 5;
    TimeSpan lifeRecoveryTimeSpan = TimeSpan::FromMinutes(20);

    // The active life system; none when it is absent or inactive.
    static std::shared_ptr<LifeSystem> Active();
    // The lives module of the save container, made when missing.
    static std::shared_ptr<LifeSystemData> data();

    std::string GetName() const override { return "Life System"; }
    // The base start, the time source, a first fill, the burn of a lock left at quit, and the
    // recovery when lives are missing.
    void Initialize() override;

    bool HasLife() const;
    void LockLife();
    void UnlockLife();
    // Spends the locked life (only releases it while infinite lives run); nothing without a lock
    // or without a life.
    void BurnLife();

    bool IsRecovering() const;
    // The time to the next life, never below zero; zero when nothing recovers or there is no time.
    TimeSpan GetRecoveringTime() const;
    // How far the current period has run, 0 to 1; 0 when nothing recovers or there is no time.
    float GetRecoveringProgress() const;
    // The infinite lives left; negative once they ended; zero without a time.
    TimeSpan GetInfiniteLifeTime() const;
    bool HasInfiniteLife() const { return GetInfiniteLifeTime().ticks > 0; }

    void SetFull();
    void AddLife(int count);
    void AddInfiniteLife(TimeSpan span);
    // Brings a lives module (a cloud copy) up to date at `time`, as the recovery would have.
    void Normalize(LifeSystemData& lives, DateTime time) const;

    // "h:mm:ss" above an hour, else "mm:ss"; a seconds part of 0 shows as 01, and a span below
    // zero counts as zero.
    static std::string TimeSpanToString(TimeSpan span);
    // The label values "Lives" and "LiveSlots", with an active life system (launch order -1000).
    static void AddReferences();

    const std::shared_ptr<Platform::TimeSource>& TimeProvider() const { return timeProvider; }
    // The time source in place of the one the start found (tests, tools).
    void SetTimeSource(std::shared_ptr<Platform::TimeSource> source) { timeProvider = std::move(source); }
    bool IsRecoveryRunning() const;

    // The base keys, then "lifeCount" and "lifeRecoveryTimeSpan".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

    // The developers' panel: "Recover", "Infinite for 1 min", "Infinite for 1 hour" in "Lives",
    // and the entries "Life Recovering", "Life Count" and "Life Lock" once a second. Nothing
    // starts it.
    Kovrel::Routine DebugLogic();

private:
    bool HasTime() const;
    DateTime Now() const;
    void StartRecovery();
    Kovrel::Routine LifeRecovering();

    std::shared_ptr<Platform::TimeSource> timeProvider;
    Platform::RoutineHandle recovering;
};

} // namespace Kovrel::Features
