/*
 * Narrows a collection goal to content of one colour and picks an icon to match. SetupVariable
 * stores the design's colour, OnAddToSpace replaces it with the field's colour, and ContentFilter
 * then compares with the replaced value. Setup therefore has to come before the goal is added.
 */
#include "level/ColorCollectionGoal.h"

#include "board/Chip.h"
#include "board/ContentInfoVariable.h"
#include "board/ItemColorPalette.h"
#include "board/LevelColorSettings.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptBase.h"
#include "board/SetSpriteRepaint.h"
#include "level/LevelGoalCounter.h"
#include "platform/AssetCatalog.h"
#include "platform/SpaceContext.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;

namespace {

// The level's chip picture of the colour: the first sprite repaint of the chip body template.
std::shared_ptr<Platform::Sprite> ChipSprite(const LevelScriptBase* script, int colorID) {
    // The level's own chipBody wins; the default chip's body is used only when the script is
    // missing or names none. A missing name, body or repaint gives a null sprite.
    std::string bodyName;
    if (script && script->chipBody && !script->chipBody->empty())
        bodyName = *script->chipBody;
    else if (auto chip = LevelContent::storage().GetDefaultItem<Chip>())
        bodyName = chip->BodyName();
    auto body = bodyName.empty() ? nullptr : Platform::AssetCatalog::Main().FindBody(bodyName);
    if (!body || !body->root)
        return nullptr;
    auto repaint = body->root->GetComponent<SetSpriteRepaint>();
    if (!repaint)
        repaint = body->root->GetComponentInChildren<SetSpriteRepaint>(true);
    return repaint ? repaint->GetSprite(colorID) : nullptr;
}

} // namespace

bool ColorCollectionGoal::ContentFilter(const std::shared_ptr<SlotContent>& content) const {
    if (!content)
        return false;
    auto color = content->colorInfo();
    // The type is tested as well as the ID, so equal IDs alone are not enough.
    return color.type == ItemColor::Known && color.ID == colorInfo.ID;
}

void ColorCollectionGoal::OnCounterCreated(const std::shared_ptr<LevelGoalCounter>& counter) {
    auto object = counter ? counter->Owner() : nullptr;
    if (!object)
        return;
    auto owner = gameplay();
    if (owner && owner->colorPalette)
        ItemColorPaletteExtensions::Repaint(*object, *owner->colorPalette, colorInfo);
    SetSpriteRepaint::Repaint(*object, colorInfo.ID);
}

Kovrel::Routine ColorCollectionGoal::GetVariblesTypes() const {
    co_yield CollectionGoal::GetVariblesTypes();
    co_yield &TypeOf<ColoredVariable>();
}

void ColorCollectionGoal::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    CollectionGoal::SetupVariable(variable);
    if (auto colored = std::dynamic_pointer_cast<ColoredVariable>(variable))
        colorInfo = colored->info;
}

void ColorCollectionGoal::OnAddToSpace(Platform::PlaySpace& space) {
    auto context = Context();
    auto script = context ? context->GetArgument<LevelScriptBase>(true) : nullptr;
    // The field's own settings, made from the script's when the field was built.
    auto settings = context ? context->GetArgument<LevelColorSettings>(true) : nullptr;
    if (!settings && script)
        settings = script->colorSettings;
    const int colorID = settings ? settings->Convert(colorInfo.ID) : -1;
    // Logged while colorInfo still holds the design's colour, so the message names what was asked
    // for. The goal is added all the same.
    if (colorID < 0)
        Kovrel::KDebug::Log::Error("The colour goal " + GetID().value_or("") + " asks for the colour " +
                                   std::to_string(colorInfo.ID) + ", which the level does not use");
    // If the settings map 2 to 5, the filter looks for 5 from here on. This must precede the base
    // call, which starts listening for destroyed content.
    colorInfo = ItemColorInfo::ByID(colorID);
    icon = ChipSprite(script.get(), colorID);
    CollectionGoal::OnAddToSpace(space);
}

} // namespace KMatchThree::Core
