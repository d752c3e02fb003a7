#include "board/Chip.h"

#include "board/ChipPhysic.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/LevelContentAnimator.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "serialization/EngineErrorLog.h"

#include <algorithm>
#include <cmath>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::Vector2;

namespace {

// A chip this close to the next slot of its path takes that slot's lock before it moves on.
constexpr float LockDistance = 1.05f;

float DeltaTime(const Chip& chip) {
    auto* clock = chip.Clock();
    return clock ? clock->DeltaTime() : 0.0f;
}

// Per axis of the offset from the waypoint: a unit step toward it, or the raw offset when that is
// already below the threshold.
float WalkAxis(float offset) {
    if (std::fabs(offset) > ChipPhysic::offsetThreshold)
        return offset > 0 ? -1.0f : 1.0f;
    return offset;
}

float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

} // namespace

// The slot locker.

bool Chip::SlotLocker::Lock(const std::shared_ptr<Slot>& slot) {
    if (!slot)
        return true;
    if (IsLocked(slot))
        return false;
    lockedSlots.push_back(slot);
    return true;
}

void Chip::SlotLocker::Unlock(const std::shared_ptr<Slot>& slot) {
    if (auto found = std::find(lockedSlots.begin(), lockedSlots.end(), slot); found != lockedSlots.end())
        lockedSlots.erase(found);
}

bool Chip::SlotLocker::IsLocked(const std::shared_ptr<Slot>& slot) const {
    return std::find(lockedSlots.begin(), lockedSlots.end(), slot) != lockedSlots.end();
}

Routine Chip::SlotLocker::Locking(std::shared_ptr<Slot> slot) {
    return LockingOf(shared_from_this(), std::move(slot));
}

Routine Chip::SlotLocker::LockingOf(std::shared_ptr<SlotLocker> self, std::shared_ptr<Slot> slot) {
    while (!self->Lock(slot))
        co_yield Kovrel::NextFrame{};
}

// Joining and leaving the field.

const Kovrel::Utilities::TypeInfo& Chip::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Chip>(); }

void Chip::OnAddToSpace(Platform::PlaySpace& space) {
    auto context = Context();
    physicRef = context ? context->GetMember<ChipPhysic>() : nullptr;
    SlotContent::OnAddToSpace(space);
    auto body = BodyObject();
    icon = body ? body->Find("Icon") : nullptr;
}

void Chip::OnRemoveFromSpace(Platform::PlaySpace& space) {
    SlotContent::OnRemoveFromSpace(space);
    if (bouncing) {
        space.Scheduler().Stop(bouncing);
        bouncing = {};
    }
    impuls = {};
    if (icon) {
        icon->SetLocalPosition({0, 0, 0});
        icon->SetLocalRotation(Platform::Quaternion::Identity());
        icon->SetLocalScale({1, 1, 1});
    }
}

// The model step.

std::shared_ptr<Slot> Chip::GetNextSlot() const {
    if (!IsAlive() || !slotModule)
        return nullptr;
    auto slot = slotModule->Slot();
    auto chipPhysic = physic();
    if (!slot || !slot->IsAlive() || slot->HasBaseContent<Block>() || slot->falling.Empty() || !chipPhysic)
        return nullptr;
    return chipPhysic->GetFallingSlot(slot);
}

std::size_t Chip::SlotCount() const {
    // The slot map that baked the chip's slot is the field's; asked first, as it is the cheapest.
    if (auto slot = slotModule ? slotModule->Slot() : nullptr)
        if (auto map = slot->slots())
            return map->all.Count();
    auto context = Context();
    if (auto map = context ? context->GetArgument<Slots>() : nullptr)
        return map->all.Count();
    return context ? context->GetMembers<Slot>().size() : 0;
}

bool Chip::GravityReaction() {
    auto next = GetNextSlot();
    // Asked of every chip in every frame of a fall, and most stay: nothing more to do for them.
    if (!next)
        return false;
    auto self = SharedAs<Chip>();
    const std::size_t limit = SlotCount();
    std::size_t moves = 0;
    for (; next; next = GetNextSlot()) {
        if (!next->IsAlive())
            break;
        toLand = true;
        next->AddContent(self);
        NewWaypoint();
        if (++moves > limit) {
            Kovrel::Serialization::EngineErrorLog::Write(
                "Slots directions are in the loop. Try to not make loops with the Gravitation extension.The loop "
                "will be torn in this place.");
            if (auto standing = slotModule->Slot())
                standing->falling.Clear();
            return true;
        }
    }
    return moves > 0;
}

void Chip::NewWaypoint() {
    if (auto slot = slotModule ? slotModule->Slot() : nullptr)
        fallingPath.push_back(slot);
}

std::shared_ptr<Slot> Chip::TakeWaypoint() {
    if (fallingPath.empty())
        return nullptr;
    auto first = fallingPath.front().lock();
    fallingPath.erase(fallingPath.begin());
    return first;
}

// The visual step.

bool Chip::IsSimulating() const {
    if (!simulationProcess || !IsAlive())
        return false;
    // A routine that the scheduler dropped (it failed, or its scheduler stopped it) has ended too.
    auto owner = field();
    return owner && owner->Scheduler().IsRunning(simulationProcess);
}

void Chip::StartSimulation() {
    auto owner = field();
    if (!owner)
        return;
    if (simulationProcess && IsAlive() && owner->Scheduler().IsRunning(simulationProcess))
        return;
    simulationProcess = {};
    auto& scheduler = owner->Scheduler();
    auto handle = scheduler.Start(SimulationProcess(SharedAs<Chip>()));
    // A routine that ended within its first step (a dead chip) has already cleared the handle.
    if (scheduler.IsRunning(handle))
        simulationProcess = handle;
}

Routine Chip::SimulationProcess(std::shared_ptr<Chip> self) {
    enum class Stage { Idle, FrameCheck, Settle, Step, PathWalk, Approach, Land };

    self->falling = true;
    self->simulationAllowed = true;
    auto* destroyable = dynamic_cast<IDestroyable*>(self.get());
    auto context = self->Context();
    if (!context) {
        self->simulationProcess = {};
        co_return;
    }
    auto slotLocker = context->GetArgument<SlotLocker>();
    if (!slotLocker) {
        slotLocker = std::make_shared<SlotLocker>();
        context->SetArgument<SlotLocker>(slotLocker);
    }
    float velocity = 0;
    float deltaDistance = 0;
    std::shared_ptr<Slot> waypoint;
    std::shared_ptr<Slot> previousWaypoint;
    Stage stage = Stage::Idle;

    // A chip that was killed or lost its slot while the routine waited has nowhere to go: left
    // running it would walk toward the field's origin for ever and keep the locks it holds, so the
    // next chip through one of those slots would wait for good. It ends at the next resume
    // instead, letting go of what it holds (a lock it is still waiting for is another chip's).
    auto gone = [&self] { return !self->IsAlive() || !self->slotModule || !self->slotModule->HasSlot(); };
    auto leave = [&](bool holdsWaypoint) {
        self->falling = false;
        slotLocker->Unlock(previousWaypoint);
        if (holdsWaypoint)
            slotLocker->Unlock(waypoint);
        self->simulationProcess = {};
    };
    // The lock of the next slot, waiting a frame at a time while another chip holds it.
    auto lockWaypoint = [&]() -> Routine {
        while (!slotLocker->Lock(waypoint)) {
            co_yield Kovrel::NextFrame{};
            if (gone())
                co_return;
        }
    };

    while (true) {
        switch (stage) {
        case Stage::Idle:
            if (!self->simulationAllowed || !self->IsAlive()) {
                self->simulationProcess = {};
                co_return;
            }
            co_yield Kovrel::NextFrame{};
            // A chip at rest holds no lock.
            if (gone()) {
                leave(false);
                co_return;
            }
            stage = Stage::FrameCheck;
            break;

        case Stage::FrameCheck: {
            auto levelGameplay = self->gameplay();
            if (!self->IsEnabled() || !levelGameplay || !levelGameplay->IsPlaying() ||
                (destroyable && destroyable->destroying())) {
                stage = Stage::Idle;
                break;
            }
            if (self->GravityReaction()) {
                previousWaypoint = waypoint;
                waypoint = self->TakeWaypoint();
                if (waypoint && Vector2::Distance(self->Position(), waypoint->Position()) <= LockDistance) {
                    co_yield lockWaypoint();
                    if (gone()) {
                        leave(false);
                        co_return;
                    }
                }
                slotLocker->Unlock(previousWaypoint);
                previousWaypoint = nullptr;
            }
            stage = Stage::Settle;
            break;
        }

        case Stage::Settle:
            if (self->localPosition() == Vector2()) {
                self->falling = false;
                if (waypoint && waypoint->IsAlive())
                    slotLocker->Unlock(waypoint);
                stage = Stage::Idle;
            } else {
                self->falling = true;
                stage = Stage::Step;
            }
            break;

        case Stage::Step: {
            while (self->lockPosition) {
                co_yield Kovrel::NextFrame{};
                if (gone()) {
                    leave(true);
                    co_return;
                }
            }
            if (destroyable && destroyable->destroying()) {
                self->falling = false;
                if (waypoint && waypoint->IsAlive())
                    slotLocker->Unlock(waypoint);
                stage = Stage::Idle;
                break;
            }
            const bool animations = self->simulation && self->simulation->AllowAnimations();
            if (animations) {
                auto chipPhysic = self->physic();
                const float speedInitial = chipPhysic ? chipPhysic->speedInitial : 4.0f;
                const float acceleration = chipPhysic ? chipPhysic->acceleration : 20.0f;
                const float speedMax = chipPhysic ? chipPhysic->speedMax : 17.0f;
                const float dt = DeltaTime(*self);
                if (velocity == 0)
                    velocity = speedInitial;
                velocity += acceleration * dt;
                velocity = std::min(velocity, speedMax);
                deltaDistance = velocity * dt;
            } else {
                velocity = 100;
                deltaDistance = 10;
            }
            const bool moved = self->GravityReaction();
            if (moved || self->localPosition().Magnitude() > deltaDistance) {
                stage = Stage::PathWalk;
            } else if (animations) {
                stage = Stage::Approach;
            } else {
                self->SetLocalPosition(Vector2());
                stage = Stage::Land;
            }
            break;
        }

        case Stage::PathWalk:
            while (deltaDistance > 0) {
                if (!waypoint)
                    waypoint = self->slotModule ? self->slotModule->Slot() : nullptr;
                if (!waypoint) {
                    deltaDistance = 0;
                    break;
                }
                const Vector2 d = self->Position() - waypoint->Position();
                const Vector2 reach = Vector2(WalkAxis(d.x), WalkAxis(d.y)).Normalized() * deltaDistance;
                if (std::fabs(d.x) <= std::fabs(reach.x) && std::fabs(d.y) <= std::fabs(reach.y) &&
                    d.SqrMagnitude() <= reach.SqrMagnitude()) {
                    self->SetPosition(waypoint->Position());
                    if (self->fallingPath.empty()) {
                        deltaDistance = 0;
                        slotLocker->Unlock(waypoint);
                        waypoint = nullptr;
                    } else {
                        previousWaypoint = waypoint;
                        waypoint = self->TakeWaypoint();
                        if (waypoint && Vector2::Distance(self->Position(), waypoint->Position()) <= LockDistance &&
                            !slotLocker->Lock(waypoint)) {
                            // Another chip passes through that slot: wait for it and start again
                            // from the initial speed.
                            velocity = 0;
                            co_yield lockWaypoint();
                            if (gone()) {
                                leave(false);
                                co_return;
                            }
                        }
                        slotLocker->Unlock(previousWaypoint);
                        previousWaypoint = nullptr;
                    }
                } else {
                    const Vector2 target = waypoint->Position();
                    const float distance = Vector2::Distance(self->Position(), target);
                    if (distance <= deltaDistance) {
                        self->SetPosition(target);
                        deltaDistance -= distance;
                    } else {
                        self->SetPosition(Vector2::MoveTowards(self->Position(), target, deltaDistance));
                        deltaDistance = 0;
                    }
                }
            }
            co_yield Kovrel::NextFrame{};
            if (gone()) {
                leave(true);
                co_return;
            }
            self->falling = false;
            stage = Stage::Settle;
            break;

        case Stage::Approach:
            while (self->localPosition().Magnitude() > 0.001f) {
                const float step = velocity * DeltaTime(*self);
                self->SetLocalPosition(Vector2::MoveTowards(self->localPosition(), Vector2(), step));
                co_yield Kovrel::NextFrame{};
                if (gone()) {
                    leave(true);
                    co_return;
                }
            }
            stage = Stage::Land;
            break;

        case Stage::Land:
            self->falling = false;
            velocity = 0;
            if (self->toLand) {
                self->OnLand();
                self->toLand = false;
            }
            // The chip rests on its slot, so every slot of its path is behind it (a fall that was
            // put straight onto its slot has not walked them).
            self->fallingPath.clear();
            // The waypoint keeps naming the slot: a later path walk starts from it.
            if (waypoint && waypoint->IsAlive())
                slotLocker->Unlock(waypoint);
            stage = Stage::Idle;
            break;
        }
    }
}

void Chip::OnLand() {
    if (lcAnimator)
        lcAnimator->PlayClip("Landing");
    auto chipPhysic = physic();
    if (chipPhysic && chipPhysic->bouncing)
        if (auto owner = field())
            owner->Explode(Position(), chipPhysic->landBouncing);
}

// The bounce.

void Chip::AddImpuls(Vector2 value) {
    auto chipPhysic = physic();
    if (!IsAlive() || !chipPhysic || !chipPhysic->bouncing || !icon || !simulation ||
        !simulation->AllowAnimations())
        return;
    // A broken push (a zero radius divided through somewhere) must not turn the icon into NaN.
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        return;
    impuls += value;
    if (impuls.Magnitude() > chipPhysic->impulsMax)
        impuls = impuls.Normalized() * chipPhysic->impulsMax;
    auto space = Space();
    if (!space)
        return;
    auto& scheduler = space->Scheduler();
    if (bouncing && scheduler.IsRunning(bouncing))
        return;
    bouncing = {};
    auto handle = scheduler.Start(Bounce(SharedAs<Chip>()));
    if (scheduler.IsRunning(handle))
        bouncing = handle;
}

Routine Chip::Bounce(std::shared_ptr<Chip> self) {
    while (true) {
        auto chipIcon = self->icon;
        if (!chipIcon || self->impuls == Vector2()) {
            if (chipIcon)
                chipIcon->SetLocalPosition({0, 0, 0});
            self->bouncing = {};
            co_return;
        }
        const float dt = DeltaTime(*self);
        const auto local = chipIcon->LocalPosition();
        const Vector2 p(local.x, local.y);
        const Vector2 v = self->impuls;
        const float c = Clamp01(1 - dt);
        // A damped spring that pulls the icon back to its rest position.
        Vector2 next = v * (1 - dt);
        const Vector2 moved = (p + v * dt) * c;
        next = next + moved * (-90.0f) * dt;
        next = next * Clamp01(1 - 6 * dt);
        auto chipPhysic = self->physic();
        const float impulsMin = chipPhysic ? chipPhysic->impulsMin : 0.5f;
        if (moved.Magnitude() <= 0.1f * dt && next.Magnitude() <= impulsMin)
            next = Vector2();
        self->impuls = next;
        chipIcon->SetLocalPosition({moved.x, moved.y, 0});
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace KMatchThree::Core
