/*
 * Run carries one field from replacement of its predecessor to its start, as a coroutine with many
 * waits. A field can be killed during any of them, so liveness is tested again after the waits
 * before the next step touches it. Failure comes back through the field's onLevelFailed event to
 * OnLevelFail, which starts the removal and the page change as separate routines and then settles
 * the life. The node, the field's handler and the debug action refer to the field or node weakly,
 * so none of them prolongs a play.
 */
#include "level/BuildLevelNode.h"

#include "board/Chip.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/FieldHiding.h"
#include "level/LevelLives.h"
#include "level/PuzzleSpace.h"
#include "level/WaitTaskNode.h"
#include "platform/DebugOverlay.h"
#include "platform/GlobalScheduler.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

bool FieldPageIsCurrent() {
    // Polled by Run; having no current page counts as not there yet.
    auto page = Platform::PageSwitcher::Current().CurrentPage();
    return page && page->ID() == BuildLevelNode::FieldPage;
}

// Hits the slot of every chip of the field once, with one hit context over them all.
void HitAllChips(const std::weak_ptr<Field>& fieldRef) {
    auto field = fieldRef.lock();
    if (!LevelScriptNode::IsAlive(field))
        return;
    // All slots are gathered before the first hit, because the context needs the full group and a
    // hit may remove chips from the field. Chips outside a slot are passed over.
    HitContext::Group group;
    for (auto& chip : field->GetContext()->GetMembers<Chip>())
        if (auto slot = chip->slotModule ? chip->slotModule->Slot() : nullptr)
            group.push_back(slot);
    auto context = HitContext::Create(*field->GetContext(), group, HitReason::Unknown);
    for (auto& slot : group)
        slot->Hit(context);
}

} // namespace

Kovrel::Routine BuildLevelNode::Logic(const Platform::PortValues& args) {
    // For a node without a shared owner lock gives null, and Run then ends at its first test.
    return Run(std::static_pointer_cast<BuildLevelNode>(weak_from_this().lock()), FieldOf(args));
}

Kovrel::Routine BuildLevelNode::Run(std::shared_ptr<BuildLevelNode> self, std::weak_ptr<Field> incoming) {
    if (!self || IsAlive(self->field()))
        co_return;

    // Another field is replaced once its gameplay waits for the player. A killed field, or one
    // whose gameplay failed, never waits again: it is not waited for.
    if (auto other = incoming.lock()) {
        // The answer is kept as a bool so that the strong reference can be dropped before the
        // wait, which may be long.
        bool waits = IsAlive(other) && other->gameplay && !other->gameplay->IsLevelFailed();
        other.reset();
        if (waits) {
            auto wait = WaitTaskNode::Wait(incoming);
            co_yield wait;
        } else {
            co_yield nullptr;
        }
        // Tested again because the field may have died during the wait. A dead field is not slid
        // out.
        if (IsAlive(incoming.lock())) {
            auto hiding = FieldHiding::Hide(incoming);
            co_yield hiding;
        }
        if (auto replaced = incoming.lock())
            replaced->Kill();
    }

    auto context = self->context();
    auto space = context ? context->GetArgument<PuzzleSpace>() : nullptr;
    if (!space || !self->level)
        co_return;
    // Play changes the clone, so the stored level is still unplayed for the next try.
    auto field = Field::Create(Kovrel::Serialization::ISerializableExtensions::Clone(self->level), space);
    // Stored before the first wait of the build, so a second trigger during it can find this
    // field.
    self->builtField = field;
    space->Add(field);
    {
        auto build = field->BuildStage();
        co_yield build;
    }
    if (!IsAlive(field))
        co_return;

    // Raised before the wait for the page, because its listeners are what bring the field page up;
    // in the reverse order the wait could last forever.
    if (auto events = space->Context()->GetArgument<LevelScriptEvents>())
        events->onPlayerAttention.Raise();
    co_yield Kovrel::WaitUntil(FieldPageIsCurrent);
    {
        auto showing = field->Showing();
        co_yield showing;
    }
    if (!IsAlive(field))
        co_return;

    std::weak_ptr<BuildLevelNode> nodeRef = self;
    // Cleared first, so this node is the only one that answers the failure and a life is not
    // settled twice.
    field->events->onLevelFailed.Clear();
    field->events->onLevelFailed += [nodeRef] {
        if (auto node = nodeRef.lock())
            node->OnLevelFail();
    };
    // Pushed before Start, so the nodes behind the output can set themselves up on the field while
    // its gameplay has not begun.
    self->PushOutput(With(field));

    std::weak_ptr<Field> fieldRef = field;
    // The weak reference lets the menu entry outlast the field; the action then does nothing.
    Platform::DebugOverlay::AddAction("Gameplay", "Hit All Chips", [fieldRef] { HitAllChips(fieldRef); });
    // Tested again, since nodes run by the push may have killed the field.
    if (IsAlive(field))
        field->Start();
    Platform::RefreshAllUI();
}

// The field is locked again after the slide, as it may be gone by then.
Kovrel::Routine BuildLevelNode::RemoveField(std::weak_ptr<Field> fieldRef) {
    auto hiding = FieldHiding::Hide(fieldRef);
    co_yield hiding;
    if (auto field = fieldRef.lock())
        field->Kill();
}

void BuildLevelNode::OnLevelFail() {
    auto current = field();
    auto context = this->context();
    auto space = context ? context->GetArgument<PuzzleSpace>() : nullptr;
    // Runs on the space's scheduler, while the page change below runs on the global one. Neither
    // waits for the other.
    if (IsAlive(current) && space)
        space->Scheduler().Start(RemoveField(current));

    auto show = Platform::PageSwitcher::Current().Show(LevelFailedPage);
    Platform::GlobalScheduler::Update().Start(std::move(show));

    if (!LevelLives::IsActive())
        return;
    // With a life left, one is locked and the space remembers it. With none, nothing is locked and
    // retryLifeLocked keeps its value.
    if (LevelLives::HasLife()) {
        LevelLives::LockLife();
        // The lock is the next try's: a retry from the failed page plays on it.
        if (space)
            space->retryLifeLocked = true;
    } else {
        LevelLives::ShowNoLifePopup();
    }
}

Platform::PortValues BuildLevelNode::OnPortPulled(const Platform::GraphPort&,
                                                  const Platform::GraphPort& target) {
    if (target.ID() != OutputPort)
        return {};
    // The list has one entry even without a living field: a null field pointer. Only a pull of
    // another port gives an empty list.
    return {std::any(field())};
}

void BuildLevelNode::Serialize(Kovrel::Serialization::Writer& writer) const {
    GraphNode::Serialize(writer);
    writer.Write("level", level);
}

void BuildLevelNode::Deserialize(Kovrel::Serialization::Reader& reader) {
    GraphNode::Deserialize(reader);
    reader.Read("level", level);
}

} // namespace KMatchThree::Core
