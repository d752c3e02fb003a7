/*
 * Runs a node's instructions as one act on the dialogue shared through the space's context. Logic
 * hands a coroutine shared ownership of the node but only a weak hold on the field, so each later
 * use of the field has to lock it again. Since the dialogue or the context can go away during a
 * wait, both are checked again after each idle wait, before the act begins. The output is pushed
 * last, after the act has ended and the dialogue was asked to release.
 */
#include "meta/DialogueNode.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/LevelScriptBase.h"
#include "level/PuzzleSpace.h"
#include "level/WaitTaskNode.h"
#include "meta/Dialogue.h"
#include "meta/DialogueInstruction.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Dialogues {

namespace {

bool Present(const std::shared_ptr<Dialogue>& dialogue, const Platform::SpaceContext& context) {
    return dialogue && dialogue->IsAlive() && context.Contains(*dialogue);
}

} // namespace

Kovrel::Routine DialogueNode::Logic(const Platform::PortValues& args) {
    auto field = FieldOf(args);
    // A node that no shared pointer owns yields null here, and Run then ends without pushing
    // anything.
    return Run(std::static_pointer_cast<DialogueNode>(weak_from_this().lock()), field);
}

std::shared_ptr<Dialogue> DialogueNode::TakeDialogue() const {
    auto owner = context();
    if (!owner)
        return nullptr;
    // The first usable dialogue wins, so nodes of the same context share one instead of each
    // making its own.
    for (auto& dialogue : owner->GetMembers<Dialogue>())
        if (Present(dialogue, *owner))
            return dialogue;
    auto space = owner->GetArgument<KMatchThree::Core::PuzzleSpace>();
    if (!space)
        return nullptr;
    auto dialogue = std::make_shared<Dialogue>();
    space->Add(dialogue);
    return dialogue;
}

Kovrel::Routine DialogueNode::Run(std::shared_ptr<DialogueNode> self, std::weak_ptr<KMatchThree::Field> fieldRef) {
    if (!self)
        co_return;
    // The references point to the coroutine's own parameters, which live in its frame, so they
    // stay valid after a suspension. A field that has died gives an output without values.
    auto push = [&self, &fieldRef] {
        auto field = fieldRef.lock();
        self->PushOutput(field ? With(field) : Platform::PortValues{});
    };
    if (self->instructions.empty()) {
        push();
        co_return;
    }
    auto dialogue = self->TakeDialogue();
    if (!dialogue) {
        push();
        co_return;
    }
    // Raised before the wait below, so listeners hear of the scene while the gameplay may still be
    // busy.
    if (auto owner = self->context())
        if (auto events = owner->GetArgument<KMatchThree::LevelScriptEvents>())
            events->onPlayerAttention.Raise();
    if (IsAlive(fieldRef.lock())) {
        auto wait = KMatchThree::Core::WaitTaskNode::Wait(fieldRef);
        co_yield wait;
    }

    // Another run's act (or the areas' blend) goes first. A dialogue released meanwhile is not
    // acted on: the context's dialogue, a new one if need be, takes its place.
    for (;;) {
        // The condition holds its own copy of the pointer, so the dialogue it polls outlives the
        // wait.
        auto idle = Kovrel::WaitWhile([dialogue] { return dialogue->IsActing(); });
        co_yield idle;
        auto owner = self->context();
        // A lost context ends the run without output, unlike a missing dialogue, which still
        // pushes.
        if (!owner)
            co_return;
        if (Present(dialogue, *owner))
            break;
        // The replacement may be acting too, so the loop waits on it before using it.
        dialogue = self->TakeDialogue();
        if (!dialogue) {
            push();
            co_return;
        }
    }

    {
        // The act lives until the end of this block, past the last step, and is gone before
        // Release is called.
        auto act = dialogue->Act();
        std::vector<Kovrel::Routine> steps;
        steps.reserve(self->instructions.size());
        for (auto& instruction : self->instructions)
            if (instruction)
                steps.push_back(instruction->Logic(dialogue));
        auto all = Platform::RoutineScheduler::Parallel(std::move(steps));
        co_yield all;
    }
    dialogue->Release();
    push();
}

std::vector<std::string> DialogueNode::GetLocalizationKeys(const KMatchThree::Core::LevelScriptBase& level) const {
    std::vector<std::string> keys;
    for (auto& instruction : instructions)
        if (instruction)
            for (auto& key : instruction->GetLocalizationKeys())
                keys.push_back(level.GetFullLocalizationKey(key));
    return keys;
}

void DialogueNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("instructions", instructions);
}

void DialogueNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    // Cleared first, so data without the entry leaves an empty list and not the old one.
    instructions.clear();
    if (reader.FindEntry("instructions"))
        for (auto& instruction : reader.ReadCollection<std::shared_ptr<Instruction>>("instructions"))
            if (instruction)
                instructions.push_back(instruction);
}

} // namespace Kovrel::Dialogues
