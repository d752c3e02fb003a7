/*
 * Reshapes the board while a level runs, by adding and removing the slots of named layers. Run
 * first gains exclusive access through an external task, then plans two sets of coordinates, those
 * to show and those to hide, and only after that edits the slot map. The main board body is
 * rebuilt without the leaving slots, while temporary bodies animate the growing and shrinking
 * parts and are destroyed afterwards. Once the animations end, the map is baked, shuffles are
 * allowed again, the field is refitted and a gravity task is queued. The field is held weakly
 * across the waits and checked again after them.
 */
#include "level/LayersControllerNode.h"

#include "board/Field.h"
#include "board/ISlotsBody.h"
#include "board/Level.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "level/GravityTask.h"
#include "platform/AssetCatalog.h"
#include "platform/EntityBody.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/OrderedMap.h"
#include "utility/TypeCatalog.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

using Platform::GridPoint;

// Holds the gameplay's shuffles off for as long as it lives.
class ShuffleLock {
public:
    // The gameplay must not be null, since it is used at once; Run checks it before making the
    // lock.
    ShuffleLock(std::shared_ptr<LevelGameplay> gameplay, const void* owner)
        : gameplay(std::move(gameplay)), owner(owner) {
        this->gameplay->shuffleLockers.push_back(owner);
    }
    // A copy would release the same owner a second time, so copying is ruled out.
    ShuffleLock(const ShuffleLock&) = delete;
    ShuffleLock& operator=(const ShuffleLock&) = delete;
    ~ShuffleLock() { Release(); }
    // Can be called early and again by the destructor: the first call drops the gameplay pointer,
    // which turns later calls into no-ops. It erases one entry only, so a second lock with the
    // same owner would stay in force.
    void Release() {
        if (!gameplay)
            return;
        auto& lockers = gameplay->shuffleLockers;
        if (auto found = std::find(lockers.begin(), lockers.end(), owner); found != lockers.end())
            lockers.erase(found);
        gameplay.reset();
    }

private:
    std::shared_ptr<LevelGameplay> gameplay;
    // Used purely as an identity to find the entry again; it is never dereferenced.
    const void* owner;
};

// Another body of the slot map's template beside the current one, or none.
std::shared_ptr<ISlotsBody> MakeBody(const Slots& slots, std::shared_ptr<Platform::SceneObject>& object) {
    auto current = slots.BodyObject();
    if (slots.BodyName().empty() || !current)
        return nullptr;
    object = Platform::AssetCatalog::Main().Instantiate(slots.BodyName(), current->Parent());
    if (!object)
        return nullptr;
    // The new object shares the current body's parent, so a neutral local transform puts it in
    // that parent's own frame.
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalRotation(Platform::Quaternion::Identity());
    object->SetLocalScale({1, 1, 1});
    for (auto& component : object->Components())
        if (auto body = std::dynamic_pointer_cast<ISlotsBody>(component))
            return body;
    // The template leaves the body kind to the slot map, which the presentation registers.
    if (auto type =
            Kovrel::Utilities::TypeCatalog::Application().FindByFullName("KMatchThree.Core.SlotsBody"))
        if (auto component = std::dynamic_pointer_cast<Platform::Component>(type->CreateInstance())) {
            object->AddComponent(component);
            return std::dynamic_pointer_cast<ISlotsBody>(component);
        }
    return nullptr;
}

// Lists the keys in the map's order, leaving out those found in except: a map of A, B, C with B in
// except gives A, C.
std::vector<GridPoint> KeysOf(const Kovrel::OrderedMap<GridPoint, std::shared_ptr<Slot>>& map,
                              const Kovrel::OrderedMap<GridPoint, std::shared_ptr<Slot>>* except = nullptr) {
    std::vector<GridPoint> keys;
    for (auto& entry : map)
        if (!except || !except->ContainsKey(entry.first))
            keys.push_back(entry.first);
    return keys;
}

// Animates the added slots on their own body, then lets the main body take them over. The main
// body is rebuilt before the temporary object is destroyed, so the new slots do not lose their
// drawing in between. The keys are read after the animation and so reflect the map as it is by
// then.
Kovrel::Routine ShowThenMerge(std::shared_ptr<ISlotsBody> body, std::shared_ptr<Platform::SceneObject> object,
                              std::shared_ptr<Slots> slots) {
    {
        auto show = body->Show();
        co_yield show;
    }
    if (slots->slotsBody)
        slots->slotsBody->Rebuild(KeysOf(slots->all));
    object->Destroy();
}

// Needs no rebuild at the end, because Run has already taken these slots out of the main body
// before the animation starts.
Kovrel::Routine HideThenDrop(std::shared_ptr<ISlotsBody> body,
                             std::shared_ptr<Platform::SceneObject> object) {
    {
        auto hide = body->Hide();
        co_yield hide;
    }
    object->Destroy();
}

} // namespace

void LayersControllerNode::LayerAction::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("ID", layerID);
    writer.Write("state", static_cast<int>(state));
}

void LayersControllerNode::LayerAction::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("ID", layerID);
    int value = static_cast<int>(state);
    reader.Read("state", value);
    // A number outside 0 to 2 is ignored and the state stays as it was; a stored 3, for example,
    // changes nothing.
    if (value >= 0 && value <= 2)
        state = static_cast<LayerState>(value);
}

Kovrel::Routine LayersControllerNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<LayersControllerNode>(weak_from_this().lock()), FieldOf(args));
}

// Takes the node as a shared pointer, so it stays alive while the routine is suspended, and the
// field as a weak one, so a waiting run does not keep a field alive.
Kovrel::Routine LayersControllerNode::Run(std::shared_ptr<LayersControllerNode> self,
                                          std::weak_ptr<Field> fieldRef) {
    std::shared_ptr<LevelGameplay> gameplay;
    if (auto field = fieldRef.lock(); self && IsAlive(field) && !field->complete)
        gameplay = field->gameplay;
    if (!gameplay)
        co_return;
    // Declared before the task hold, so on an early return the hold is destroyed first and
    // shuffles are let back in after it.
    ShuffleLock shuffleLock(gameplay, self.get());
    ExternalTask::Hold hold(gameplay->NewExternalTask());
    {
        auto access = hold.Task()->WaitAccess();
        co_yield access;
    }
    // The field may have died or lost its slots or level during the wait, so nothing looked up
    // earlier is relied on except the gameplay, which is held strongly.
    auto field = fieldRef.lock();
    auto slots = field ? field->slots : nullptr;
    auto level = field ? field->level : nullptr;
    if (!IsAlive(field) || !slots || !level)
        co_return;

    // Both sets are planned against the slot map as it stands now; the map itself is not touched
    // until the loop over the actions is done.
    Kovrel::OrderedMap<GridPoint, std::shared_ptr<SlotInfo>> shown;
    Kovrel::OrderedMap<GridPoint, std::shared_ptr<Slot>> hide;
    for (auto& action : self->layers) {
        if (!action)
            continue;
        auto found = std::find_if(level->layers.begin(), level->layers.end(),
                                  [&](auto& layer) { return layer && layer->ID == action->layerID; });
        // An action naming a layer that the level lacks is passed over, and the remaining actions
        // still apply.
        if (found == level->layers.end())
            continue;
        auto descriptions = (*found)->GetSlots(*level);
        switch (action->state) {
        case LayerState::Show:
            // Coordinates already on the board are skipped, and where two descriptions share a
            // coordinate the first one is kept.
            for (auto& description : descriptions)
                if (description && !slots->Get(description->coordinate) &&
                    !shown.ContainsKey(description->coordinate))
                    shown.Add(description->coordinate, description);
            break;
        case LayerState::Hide:
            for (auto& description : descriptions)
                if (description)
                    if (auto slot = slots->Get(description->coordinate);
                        slot && !hide.ContainsKey(description->coordinate))
                        hide.Add(description->coordinate, slot);
            break;
        case LayerState::OnlyThis:
            // Starts from hiding the whole board and then spares the layer's own slots. With A and
            // B on the board and a layer of B and C, hide ends as A and shown as C, while B stays
            // untouched.
            hide.Clear();
            for (auto& entry : slots->all)
                hide.Add(entry.first, entry.second);
            shown.Clear();
            for (auto& description : descriptions) {
                if (!description)
                    continue;
                if (slots->Get(description->coordinate))
                    hide.Remove(description->coordinate);
                else if (!shown.ContainsKey(description->coordinate))
                    shown.Add(description->coordinate, description);
            }
            break;
        }
    }

    // The leaving slots are dropped from the main body up front, so that the temporary body made
    // further down can show them shrinking.
    if (slots->slotsBody)
        slots->slotsBody->Rebuild(KeysOf(slots->all, &hide));

    std::vector<Kovrel::Routine> animations;
    if (!shown.Empty()) {
        std::vector<GridPoint> grown;
        for (auto& entry : shown) {
            grown.push_back(entry.first);
            std::shared_ptr<Slot> revived;
            // A slot hidden earlier is moved back with its contents and enabled again; only a
            // coordinate without one gets a new slot built and filled from its description.
            if (slots->hidden.TryGetValue(entry.first, revived) && revived) {
                slots->hidden.Remove(entry.first);
                slots->all.Add(entry.first, revived);
                revived->SetEnabled(true);
            } else {
                field->CreateAndFillSlot(*entry.second);
            }
        }
        std::shared_ptr<Platform::SceneObject> object;
        if (auto body = MakeBody(*slots, object)) {
            body->Rebuild(grown);
            // With a temporary body the main one is rebuilt at the end of the animation; without
            // it the main body is rebuilt right away and the growth is not animated.
            animations.push_back(ShowThenMerge(body, object, slots));
        } else if (slots->slotsBody) {
            slots->slotsBody->Rebuild(KeysOf(slots->all));
        }
    }
    if (!hide.Empty()) {
        std::vector<GridPoint> shrunk;
        // Walks the separate hide map, so removing entries from slots->all here does not disturb
        // the iteration.
        for (auto& entry : hide) {
            shrunk.push_back(entry.first);
            slots->all.Remove(entry.first);
            slots->hidden.Set(entry.first, entry.second);
        }
        std::shared_ptr<Platform::SceneObject> object;
        if (auto body = MakeBody(*slots, object)) {
            body->Rebuild(shrunk);
            animations.push_back(HideThenDrop(body, object));
        }
        // The slots' own hiding runs in parallel with the shrinking of the body and happens even
        // when no temporary body could be made.
        for (auto& entry : hide)
            animations.push_back(entry.second->Hiding());
    }
    // Let go before the wait, so the animations run without this routine keeping the field alive.
    field.reset();
    if (!animations.empty()) {
        auto all = Platform::RoutineScheduler::Parallel(std::move(animations));
        co_yield all;
    }

    field = fieldRef.lock();
    if (!IsAlive(field))
        co_return;
    slots->Bake();
    // Shuffles are held off until the new layout is baked, so none can start on a half-changed
    // map; the explicit call allows them before the refit rather than at the end of the routine.
    shuffleLock.Release();
    {
        auto refit = field->RefreshPositionSmooth();
        // The refit routine is already created, so the strong reference can be dropped before
        // waiting on it.
        field.reset();
        co_yield refit;
    }
    // Queued while the external task is still held, so the fall is already in line when the hold
    // is released below.
    gameplay->NextTask<GravityTask>();
    if (auto live = fieldRef.lock(); IsAlive(live))
        self->PushOutput(With(live));
    hold.Release();
}

void LayersControllerNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("layers", layers);
}

void LayersControllerNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("layers", layers);
}

} // namespace KMatchThree::Core
