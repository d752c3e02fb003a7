/*
 * Carries a board through its life in a space: creation, contents joining and leaving, frame
 * steps, and the push given to chips. Create prepares the context, events and simulation;
 * OnAddToSpace then makes the scene root, which AddContent needs for placing bodies.
 * OnRemoveFromSpace stops the routines, destroys the context and drops the root.
 */
#include "board/Field.h"

#include "board/Chip.h"
#include "board/ExplosionParameters.h"
#include "board/FieldBoosterLists.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "platform/EngineTime.h"
#include "platform/EntityBody.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "utility/Errors.h"
#include "utility/KRandom.h"

namespace KMatchThree {

using Core::LevelContent;

namespace {

Field::SpaceArguments& InstalledSpaceArguments() {
    // A function-local static is constructed on first use, so installing does not depend on the
    // initialization order of other source files.
    static Field::SpaceArguments arguments;
    return arguments;
}

} // namespace

void Field::InstallSpaceArguments(SpaceArguments arguments) { InstalledSpaceArguments() = std::move(arguments); }

std::shared_ptr<Field> Field::Create(std::shared_ptr<Core::Level> level, std::shared_ptr<Platform::PlaySpace> space) {
    if (!level)
        throw Kovrel::NullReferenceError("level");
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Field> field(new Field());
    field->puzzleSpace = std::move(space);
    field->level = std::move(level);
    if (field->level->randomSeed == 0)
        field->level->randomSeed = Kovrel::KRandom::main()->Seed();
    field->SetRandom(std::make_shared<Kovrel::KRandom>(field->level->randomSeed));

    field->fieldContext = std::make_shared<Platform::SpaceContext>("LevelField");
    auto& context = *field->fieldContext;
    // Weak because the field owns this context; a strong reference back would form a cycle and
    // keep both alive.
    context.SetWeakArgument<Field>(field);
    context.SetArgument<Core::Level>(field->level);
    if (field->puzzleSpace) {
        // This pointer aims at the clock but shares ownership of the space, so whoever holds the
        // clock keeps the space that contains it alive.
        context.SetArgument<Platform::SpaceClock>(std::shared_ptr<Platform::SpaceClock>(field->puzzleSpace, &field->puzzleSpace->Clock()));
        context.SetArgument<Platform::PlaySpace>(field->puzzleSpace);
        if (auto& arguments = InstalledSpaceArguments())
            arguments(context, field->puzzleSpace);
    }
    field->events = std::make_shared<LevelEvents>();
    context.SetArgument<LevelEvents>(field->events);
    // Needs the context built above, because SetSimulation walks its members.
    field->SetSimulation(std::make_shared<Core::GeneralPuzzleSimulation>());
    return field;
}

// Members are destroyed in reverse order of declaration, so the scheduler would outlast the
// context and the space. Stopping here ends the routines while those still exist.
Field::~Field() { scheduler.StopAll(); }

Platform::ViewCamera* Field::camera() const {
    auto placed = Space();
    return placed ? &placed->Camera() : nullptr;
}

void Field::AddContent(const std::shared_ptr<LevelContent>& content) {
    if (!content || !fieldContext->Add(content))
        return;
    // Field, space, generator and simulation are all handed over before OnAddToSpace, so the
    // content can use them while it joins.
    content->SetField(std::static_pointer_cast<Field>(shared_from_this()));
    content->SetSpace(puzzleSpace);
    content->SetRandom(Random().NewRandom());
    content->OnChangeSimulation(currentSimulation);
    if (puzzleSpace) {
        content->OnAddToSpace(*puzzleSpace);
        // A content may die while it joins (an effect whose logic ends at once): it has left
        // the field again and must not be announced, enabled or placed.
        if (!content->IsAlive())
            return;
        puzzleSpace->onItemAdded.Raise(content);
    }
    content->SetEnabled(true);
    if (auto body = content->BodyObject(); body && root) {
        body->SetParent(root);
        body->ResetLocal();
        body->SetLocalPosition(Platform::Vector3(content->Position().x, content->Position().y, 0));
    }
}

void Field::RemoveContent(LevelContent& content) {
    // This also makes a second removal harmless, since the first one cleared the content's space.
    if (!puzzleSpace || content.Space() != puzzleSpace)
        return;
    // Keeps the content alive through the steps below, even if the context held the last reference
    // to it.
    auto keep = std::dynamic_pointer_cast<LevelContent>(content.shared_from_this());
    keep->SetEnabled(false);
    keep->OnRemoveFromSpace(*puzzleSpace);
    fieldContext->Remove(*keep);
    keep->SetSpace(nullptr);
    keep->SetField(nullptr);
}

void Field::SetSimulation(std::shared_ptr<Core::PuzzleSimulation> value) {
    currentSimulation = std::move(value);
    // Iterates over a copy, because a notified member may add or remove contents and so change the
    // registry.
    for (auto& member : std::vector(fieldContext->Members()))
        if (auto sensitive = std::dynamic_pointer_cast<IPuzzleSimulationSensitive>(member))
            sensitive->OnChangeSimulation(currentSimulation);
}

void Field::UpdateFrame(Platform::PlaySpace&) { scheduler.Step(); }

void Field::ForceUpdate() {
    // The clock moves first, so routines waiting on it see the new time in this same step.
    if (puzzleSpace)
        puzzleSpace->Clock().Advance(Platform::EngineTime::FixedFrame);
    scheduler.Step();
}

void Field::Explode(Platform::Vector2 center, const std::shared_ptr<Core::ExplosionParameters>& parameters) {
    if (!parameters || !currentSimulation || !currentSimulation->AllowEffects())
        return;
    auto map = slots ? slots : fieldContext->GetArgument<Core::Slots>();
    // The radius counts slots of 0.7 units, so a radius of 3 reaches 2.1 units.
    const float reach = parameters->radius * 0.7f;
    // A push without reach would divide by zero at its centre.
    if (!map || !(reach > 0))
        return;
    for (auto& [coordinate, slot] : map->all) {
        auto chip = std::dynamic_pointer_cast<Core::Chip>(slot->GetCurrentContent());
        if (!chip)
            continue;
        const Platform::Vector2 offset = chip->Position() - center;
        const float distance = offset.Magnitude();
        if (distance > reach)
            continue;
        // With a reach of 2.1 and a chip 0.7 away, k is 1.4 / 2.1 = 2/3 and the impulse is 0.7 *
        // force * 4/9, about 0.31 * force. As the offset is a factor too, a chip exactly at the
        // centre gets no push, and the strongest one falls at a third of the reach.
        const float k = (reach - distance) / reach;
        chip->AddImpuls(offset * parameters->force * k * k);
    }
}

void Field::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    root = Platform::SceneObject::Create("Field", space.Root());
    root->ResetLocal();
    root->SetLocalPosition({0, 0, 0});
    // Invisible until it is shown.
    root->SetLocalScale({0, 0, 0});
    // Touches read in the field's own space, where slot (x, y) is centred on ((x + 0.5) 0.7, ...).
    space.Touches().SetReference(root);
}

void Field::OnRemoveFromSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnRemoveFromSpace(space);
    // Routines go before the contents they hold.
    scheduler.StopAll();
    fieldContext->Destroy();
    // Cleared only while it is still this field's root, so a reference set by someone else in the
    // meantime survives.
    if (root && space.Touches().Reference() == root)
        space.Touches().SetReference(nullptr);
    if (root)
        root->Destroy();
    root.reset();
    RectClear();
    Core::FieldBoosterLists::Clear();
}

} // namespace KMatchThree
