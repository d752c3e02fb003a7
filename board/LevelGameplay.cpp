#include "board/LevelGameplay.h"

#include "board/ColorBake.h"
#include "board/Field.h"
#include "board/ItemColorPalette.h"
#include "board/LevelEvents.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree::Core {

std::string LevelGameplayTask::ToString() const {
    const auto* type = Kovrel::Utilities::TypeCatalog::Application().Find(typeid(*this));
    return type ? type->Name() : "Task";
}

void LevelGameplayTask::OnCreate() {
    auto owner = gameplay();
    auto context = owner ? owner->Context() : nullptr;
    events = context ? context->GetArgument<LevelEvents>() : nullptr;
}

std::unique_ptr<ColorBake> LevelGameplay::GetColorBake() const { return nullptr; }

// The task processor of the turn loop comes with the level run's tasks.
void LevelGameplay::Start() {}

const Kovrel::Utilities::TypeInfo& LevelGameplay::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGameplay>();
}

void LevelGameplay::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    auto owner = field();
    auto context = Context();
    if (!owner || !context)
        return;
    // Keyed, so the shuffles' draws depend on the level's seed alone.
    SetRandom(owner->Random().NewRandom("Gameplay"));
    // The bake works on the slot descriptions of the field's level record, before any content
    // exists, so the contents the build makes come out coloured.
    if (auto bake = GetColorBake())
        bake->Bake(*context);
    slots = std::make_shared<Slots>();
    slots->SetBodyName(slotRenderer);
    owner->AddContent(slots);
    context->SetArgument<Slots>(slots);
    colorPalette = context->GetMember<ItemColorPalette>();
}

void LevelGameplay::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("hintDelay", hintDelay);
    writer.Write("nullSlotBlockingType", nullSlotBlockingType);
    writer.Write("slotRenderer", slotRenderer);
    writer.Write("scoreEffect", scoreEffect);
    writer.Write("slotHighlighter", slotHighlighter);
}

void LevelGameplay::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("hintDelay", hintDelay);
    reader.Read("nullSlotBlockingType", nullSlotBlockingType);
    reader.Read("slotRenderer", slotRenderer);
    reader.Read("scoreEffect", scoreEffect);
    reader.Read("slotHighlighter", slotHighlighter);
}

} // namespace KMatchThree::Core
