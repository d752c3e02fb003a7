/*
 * Walks the player through one swap and passes the field on once matching has followed. Run limits
 * touches to a layer, takes the first move that FindMoves yields, then waits for access as an
 * external task and searches again before showing anything. Tutorial is a local of that coroutine,
 * so its cleanup also runs when the routine is destroyed at a wait. With no layer, no fitting
 * gameplay or no move, control falls straight through to the output.
 */
#include "level/MatchThreeSwapHelpNode.h"

#include "board/Field.h"
#include "board/Level.h"
#include "board/MatchSolution.h"
#include "board/SlotContent.h"
#include "board/SlotLayerBase.h"
#include "level/IHelperHand.h"
#include "level/MatchThreeGameplay.h"
#include "level/MatchingTask.h"
#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <vector>

namespace KMatchThree::Core {

namespace {

// Stops the search at its first result. The pointer is returned by copy, so the move outlives the
// generator; null means that no swap is possible.
std::shared_ptr<MatchThreeGameplay::Move> FirstMove(MatchThreeGameplay& gameplay) {
    for (auto& move : gameplay.FindMoves())
        return move;
    return nullptr;
}

// What the tutorial holds while it runs: the field's touch limit, the hint lock and the flashing
// chips, all let go when it ends, however it ends.
class Tutorial {
public:
    Tutorial(std::weak_ptr<Field> field, const void* owner) : field(std::move(field)), owner(owner) {}
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;
    ~Tutorial() {
        ClearLayer();
        ReleaseHints();
    }

    void SetLayer(std::shared_ptr<SlotLayerBase> value) {
        layer = value;
        if (auto live = field.lock())
            live->interactionLayer = std::move(value);
    }
    // Clearing the layer stops the flashing too.
    void ClearLayer() {
        // Resets the limit only while it is still the one set here, so a layer that something else
        // has put there since stays. A second call finds no layer and an empty list, which lets
        // Run clear early and the destructor clear again.
        if (auto live = field.lock(); live && layer && live->interactionLayer == layer)
            live->interactionLayer.reset();
        layer.reset();
        for (auto& weak : flashing)
            if (auto content = weak.lock())
                content->StopFlashing();
        flashing.clear();
    }
    void LockHints(const std::shared_ptr<LevelGameplay>& value) {
        gameplay = value;
        // The owner serves only as a key and is never dereferenced here. Run holds the node by
        // shared pointer, so the address stays unique while the lock is listed.
        gameplay->hintLockers.push_back(owner);
    }
    void ReleaseHints() {
        if (!gameplay)
            return;
        auto& lockers = gameplay->hintLockers;
        // Erases one entry only: if two runs of one node each pushed the same owner, the other
        // run's lock remains.
        if (auto found = std::find(lockers.begin(), lockers.end(), owner); found != lockers.end())
            lockers.erase(found);
        gameplay.reset();
    }
    void Flash(const std::shared_ptr<SlotContent>& content) {
        content->Flashing();
        flashing.push_back(content);
    }

private:
    std::weak_ptr<Field> field;
    const void* owner;
    std::shared_ptr<SlotLayerBase> layer;
    std::shared_ptr<LevelGameplay> gameplay;
    std::vector<std::weak_ptr<SlotContent>> flashing;
};

} // namespace

Kovrel::Routine MatchThreeSwapHelpNode::Logic(const Platform::PortValues& args) {
    return Run(std::static_pointer_cast<MatchThreeSwapHelpNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine MatchThreeSwapHelpNode::Run(std::shared_ptr<MatchThreeSwapHelpNode> self,
                                            std::weak_ptr<Field> fieldRef) {
    auto field = fieldRef.lock();
    // A dead field ends the node without any output.
    if (!self || !IsAlive(field))
        co_return;
    Tutorial tutorial(fieldRef, self.get());

    std::shared_ptr<SlotLayerBase> layer;
    if (field->level)
        for (auto& candidate : field->level->layers)
            if (candidate && candidate->ID == self->layerID) {
                layer = candidate;
                break;
            }
    auto gameplay = std::dynamic_pointer_cast<MatchThreeGameplay>(field->gameplay);
    std::shared_ptr<MatchThreeGameplay::Move> move;
    if (layer && gameplay) {
        tutorial.SetLayer(layer);
        move = FirstMove(*gameplay);
        if (!move)
            tutorial.ClearLayer();
    } else {
        field->interactionLayer.reset();
    }

    if (move) {
        {
            ExternalTask::Hold hold(gameplay->NewExternalTask());
            // No strong reference is kept across a wait, so this routine does not prolong the
            // field's life; it is locked and checked again afterwards.
            field.reset();
            auto access = hold.Task()->WaitAccess();
            co_yield access;
            // The board may have changed while the node waited: the hand shows only a move that is
            // still the first.
            auto again = FirstMove(*gameplay);
            field = fieldRef.lock();
            // Only the coordinates are compared. The chips on them may differ from those of the
            // first search, so the flashing and the hand use the new move.
            if (IsAlive(field) && again && again->A == move->A && again->B == move->B) {
                tutorial.LockHints(gameplay);
                if (again->solution)
                    for (auto& content : again->solution->contents)
                        if (content)
                            tutorial.Flash(content);
                if (self->handName)
                    if (auto hand =
                            Platform::AssetCatalog::Main().Instantiate(*self->handName, field->root)) {
                        hand->SetLocalPosition({0, 0, 0});
                        hand->SetLocalRotation(Platform::Quaternion::Identity());
                        hand->SetLocalScale({1, 1, 1});
                        for (auto& component : hand->Components())
                            if (auto helper = std::dynamic_pointer_cast<IHelperHand>(component)) {
                                helper->Animate(*again, field);
                                break;
                            }
                    }
            }
        }
        // The inner block has closed by now, so the hold is gone before the wait for the matching
        // task begins.
        field.reset();
        auto moved = gameplay->WaitForTask<MatchingTask>();
        co_yield moved;
        tutorial.ClearLayer();
    }

    // The hint lock goes before the output is pushed, so whatever follows in the graph does not
    // run under it; the destructor alone would release it too late.
    tutorial.ReleaseHints();
    if (auto live = fieldRef.lock(); IsAlive(live))
        self->PushOutput(With(live));
}

void MatchThreeSwapHelpNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("handName", handName);
    writer.Write("layerID", layerID);
}

void MatchThreeSwapHelpNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("handName", handName);
    reader.Read("layerID", layerID);
}

} // namespace KMatchThree::Core
