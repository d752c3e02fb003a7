// The field's build from its level record, and the operations that create and fill slots, start
// the gameplay, highlight slots and show feedback.
#include "board/Field.h"

#include "board/ChipGeneratorController.h"
#include "board/ChipPhysic.h"
#include "board/ContentInfo.h"
#include "board/Effect.h"
#include "board/ItemColorPalette.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptBase.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "platform/ClipPlayer.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "platform/TagRegistry.h"
#include "platform/TextLabel.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/DelayedAccess.h"
#include "utility/KDebug.h"

#include <unordered_set>

namespace KMatchThree {

using Core::LevelContent;
using Kovrel::Serialization::ISerializableExtensions;

namespace {

// The share of a frame the build may take before it gives the frame back.
constexpr float BuildSlice = 0.025f;

// A null prototype gives a null clone, so callers can pass a failed lookup straight in and test
// only the result.
template <class T> std::shared_ptr<T> ClonePrototype(const std::shared_ptr<T>& prototype) {
    return prototype ? ISerializableExtensions::Clone(prototype) : nullptr;
}

} // namespace

Platform::GridArea Field::Area() const { return level->Area(); }

// The script is looked up in the field's own context, which BuildStageOf fills only after its
// first check. A script without an ID is named by its ToString.
void Field::BuildFailure(const std::string& reason) const {
    std::string name;
    if (auto script = fieldContext->GetArgument<Core::LevelScriptBase>())
        name = script->ID.value_or(script->ToString());
    Kovrel::KDebug::Log::Error("The level " + (name.empty() ? std::string("(unnamed)") : "'" + name + "'") +
                               " cannot be built: " + reason + ".");
}

Kovrel::Routine Field::BuildStage() {
    return BuildStageOf(std::static_pointer_cast<Field>(shared_from_this()));
}

// Static, with the field passed by value: the coroutine frame then owns a reference and keeps the
// field alive across every yield, which a member coroutine's bare this would not do.
Kovrel::Routine Field::BuildStageOf(std::shared_ptr<Field> self) {
    auto& context = *self->fieldContext;
    auto& level = *self->level;
    // The board stays hidden while its slots appear over several frames. A build that fails
    // returns before the root is shown again, so no half-built board becomes visible.
    if (self->root)
        self->root->SetActive(false);
    Kovrel::Utilities::DelayedAccess gate(BuildSlice, Kovrel::Utilities::DelayedAccess::AccessMoment::Delayed);

    // The level script and its colour settings.
    auto script = self->puzzleSpace ? self->puzzleSpace->Context()->GetArgument<Core::LevelScriptBase>() : nullptr;
    if (!script) {
        self->BuildFailure("the puzzle space holds no level script");
        co_return;
    }
    context.SetArgument<Core::LevelScriptBase>(script);
    // A clone, because the palette is replaced and Initialize is called on it below; the script's
    // own settings stay as they were for the next build.
    auto settings = ClonePrototype(script->colorSettings);
    if (!settings) {
        self->BuildFailure("its level script has no colour settings");
        co_return;
    }
    // The settings name a palette of the content storage: the field works on its own copy, so
    // that the storage's palette is neither registered with nor killed by any field. The settings,
    // the gameplay and the field share that one copy.
    auto palette = ClonePrototype(settings->colorPalette);
    if (!palette)
        palette = ClonePrototype(LevelContent::storage().GetDefaultItem<Core::ItemColorPalette>());
    if (!palette) {
        self->BuildFailure("there is no colour palette (the settings name none and the content storage has no default one)");
        co_return;
    }
    // Everything else the build needs is checked before anything joins the field.
    auto gameplayPrototype = LevelContent::GetItem<Core::LevelGameplay>(level.gamePlay);
    if (!gameplayPrototype) {
        self->BuildFailure("the content storage has no gameplay '" + level.gamePlay + "'");
        co_return;
    }
    auto physicPrototype = LevelContent::GetItem<Core::ChipPhysic>(level.physic);
    if (!physicPrototype) {
        self->BuildFailure("the content storage has no chip physic '" + level.physic + "'");
        co_return;
    }
    // The first layer marked as default wins; null entries and later default layers are ignored.
    std::shared_ptr<Core::SlotLayerBase> defaultLayer;
    for (auto& layer : level.layers)
        if (layer && layer->isDefault) {
            defaultLayer = layer;
            break;
        }
    if (!defaultLayer) {
        self->BuildFailure("it has no default slot layer");
        co_return;
    }

    // The order matters: the settings need their palette before Initialize, and the context needs
    // the settings before the gameplay joins and bakes the colours.
    settings->colorPalette = palette;
    settings->Initialize();
    context.SetArgument<Core::LevelColorSettings>(settings);
    self->AddContent(palette);

    // The gameplay bakes the colours and makes the slot map as it joins.
    self->gameplay = ClonePrototype(gameplayPrototype);
    self->AddContent(self->gameplay);
    // Read only after AddContent, since the map does not exist until the gameplay has joined. It
    // may still be null, which the steps below check for.
    self->slots = self->gameplay->slots;
    self->AddContent(ClonePrototype(physicPrototype));
    self->AddContent(std::make_shared<Core::ChipGeneratorController>());

    // The slots of the default layer, then their contents.
    for (auto& slotInfo : level.slots) {
        // A slot outside the default layer is never created here, so the filling loop finds
        // nothing at its coordinate and passes over its contents too.
        if (!slotInfo || !defaultLayer->Contains(level, *slotInfo))
            continue;
        self->CreateSlot(*slotInfo);
        if (gate.GetAccess())
            co_yield Kovrel::NextFrame{};
    }
    // Coordinates already filled. If two records describe (2, 3), CreateSlot refuses the second,
    // yet Get returns the first slot for both; the failed insert keeps the second record's
    // contents out of it.
    std::unordered_set<Platform::GridPoint> filled;
    for (auto& slotInfo : level.slots) {
        if (!slotInfo || !self->slots)
            continue;
        auto slot = self->slots->Get(slotInfo->coordinate);
        // A second description of one coordinate made no slot of its own.
        if (!slot || !filled.insert(slotInfo->coordinate).second)
            continue;
        // Filling is a second pass so that every slot of the layer is in the map before the first
        // content joins the field.
        self->FillSlot(slot, *slotInfo);
        if (gate.GetAccess())
            co_yield Kovrel::NextFrame{};
    }
    // Baked once all contents are in their slots, and before the extensions join, so an extension
    // that changes the slots, as Gravitation does, meets a complete map.
    if (self->slots)
        self->slots->FirstBake();

    // The field extensions of the level record.
    for (auto& design : level.extensions) {
        auto prototype = design ? design->Reference : nullptr;
        if (!prototype) {
            Kovrel::KDebug::Log::Error("The level's extension '" + (design ? design->ID().value_or("") : "") +
                                       "' has no prototype in the content storage; it is left out.");
            continue;
        }
        auto extension = ClonePrototype(prototype);
        // The design goes in before the extension joins the field, because an extension may act on
        // its settings at that moment and not again.
        extension->ApplyDesign(*design);
        self->AddContent(extension);
        if (gate.GetAccess())
            co_yield Kovrel::NextFrame{};
    }

    // Reached only by a complete build, so touches are never measured against the root of a failed
    // one.
    if (self->root) {
        self->root->SetActive(true);
        if (self->puzzleSpace)
            self->puzzleSpace->Touches().SetReference(self->root);
    }
}

void Field::Start() {
    // The gameplay is sought among the context's members, so a field whose build failed before the
    // gameplay joined starts nothing.
    if (auto levelGameplay = fieldContext->GetMember<Core::LevelGameplay>())
        levelGameplay->Start();
}

std::shared_ptr<Core::Slot> Field::CreateSlot(const Core::SlotInfo& slotInfo) {
    if (!slots)
        return nullptr;
    // Checked before anything is made, so the first slot at a coordinate keeps its place and its
    // contents.
    if (slots->all.ContainsKey(slotInfo.coordinate)) {
        Kovrel::KDebug::Log::Error("The level describes the slot " + slotInfo.coordinate.ToString() +
                                   " twice; the later description is left out.");
        return nullptr;
    }
    auto slot = std::make_shared<Core::Slot>(slotInfo.coordinate);
    // Entered in the map before it joins the field, so code that runs on joining can already find
    // the slot by its coordinate.
    slots->all.Add(slotInfo.coordinate, slot);
    AddContent(slot);
    return slot;
}

void Field::FillSlot(const std::shared_ptr<Core::Slot>& slot, const Core::SlotInfo& slotInfo) {
    if (!slot)
        return;
    for (auto& design : slotInfo.Content()) {
        // A design without a prototype, or whose prototype is not slot content, is passed over
        // without a log entry, unlike a level extension.
        auto prototype = design ? std::dynamic_pointer_cast<Core::SlotContent>(design->Reference) : nullptr;
        if (!prototype)
            continue;
        // Each slot gets its own clone, so applying this design does not alter the prototype that
        // other slots are filled from.
        auto content = ISerializableExtensions::Clone(prototype);
        content->ApplyDesign(*design);
        // Design and position are set before the content joins the field, and the slot receives it
        // last, when it is already a member of the field.
        content->SetPosition(slot->Position());
        AddContent(content);
        slot->AddContent(content);
    }
}

std::shared_ptr<Core::Slot> Field::CreateAndFillSlot(const Core::SlotInfo& slotInfo) {
    auto slot = CreateSlot(slotInfo);
    // For a duplicate coordinate CreateSlot returns null, which FillSlot ignores; the caller then
    // gets null and the existing slot is unchanged.
    FillSlot(slot, slotInfo);
    return slot;
}

bool Field::IsInteractable(const Core::Slot& slot) const {
    // Without an interaction layer every slot can be used. With one, only the slots it contains
    // can, and none if the level is missing.
    if (!interactionLayer)
        return true;
    return level && interactionLayer->Contains(*level, slot.coordinate);
}

void Field::Highlight(const std::vector<std::shared_ptr<Core::Slot>>& group, const std::shared_ptr<Core::Slot>& center,
                      const Core::ItemColorInfo& colorInfo) {
    if (!currentSimulation || !currentSimulation->AllowEffects() || !center)
        return;
    // Falls back to the context's gameplay when the field's own member is not set; an empty
    // highlighter name means the level shows no highlight.
    auto levelGameplay = gameplay ? gameplay : fieldContext->GetMember<Core::LevelGameplay>();
    if (!levelGameplay || levelGameplay->slotHighlighter.empty())
        return;
    Kovrel::Effects::Effect::Emit(
        *this, levelGameplay->slotHighlighter, center->Position(),
        {std::make_shared<Kovrel::Effects::SlotHighlightCallback>(group, center, colorInfo)});
}

Kovrel::Routine Field::Feedback(std::string text) {
    return FeedbackOf(std::static_pointer_cast<Field>(shared_from_this()), std::move(text));
}

// Ends at once when no label is tagged for feedback. Otherwise it lasts as long as the label's
// "Show" clip or, without a clip player, one second of the space's clock; with no space either, it
// ends right after setting the text.
Kovrel::Routine Field::FeedbackOf(std::shared_ptr<Field> self, std::string text) {
    auto label = Platform::TagRegistry::Find<Platform::TextLabel>("Feedback");
    if (!label)
        co_return;
    label->SetText(std::move(text));
    auto owner = label->Owner();
    if (auto player = owner ? owner->GetComponent<Platform::ClipPlayer>() : nullptr) {
        auto shown = player->PlayAndWait("Show");
        co_yield std::move(shown);
        co_return;
    }
    if (self->puzzleSpace)
        co_yield Kovrel::WaitForSeconds(1.0, self->puzzleSpace->Clock());
}

} // namespace KMatchThree
