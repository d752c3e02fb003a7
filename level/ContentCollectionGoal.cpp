/*
 * Narrows a collection goal to slot contents that carry one chosen ID. SetupVariable settles that
 * ID and looks up the matching icon, and ContentFilter then compares contents with it. Saving and
 * loading carry the ID but not the icon, which is found again when the variable is set up.
 */
#include "level/ContentCollectionGoal.h"

#include "board/ContentIDVariable.h"
#include "board/SlotContent.h"
#include "board/SlotContentInterfaces.h"
#include "platform/AssetCatalog.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;

bool ContentCollectionGoal::ContentFilter(const std::shared_ptr<SlotContent>& content) const {
    // The test of contentID itself matters: two empty optionals compare equal, so without it a
    // goal with no ID would accept a content with no ID.
    return content && contentID && content->GetID() == contentID;
}

Kovrel::Routine ContentCollectionGoal::GetVariblesTypes() const {
    co_yield CollectionGoal::GetVariblesTypes();
    co_yield &TypeOf<ContentIDVariable>();
}

void ContentCollectionGoal::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    auto idVariable = std::dynamic_pointer_cast<ContentIDVariable>(variable);
    if (!idVariable) {
        CollectionGoal::SetupVariable(variable);
        return;
    }
    contentID = idVariable->id;
    auto items = LevelContent::storage().GetItems<SlotContent>();
    if (!contentID) {
        for (auto& item : items)
            if (dynamic_cast<IDestroyable*>(item.get())) {
                contentID = item->GetID();
                break;
            }
    }
    // Cleared first, so that an ID without a match or without a small icon does not keep the
    // picture of the previous one.
    icon = nullptr;
    if (!contentID)
        return;
    for (auto& item : items)
        if (item->GetID() == contentID) {
            if (item->miniIcon && !item->miniIcon->empty())
                icon = Platform::AssetCatalog::Main().FindSprite(*item->miniIcon);
            break;
        }
}

void ContentCollectionGoal::Serialize(Kovrel::Serialization::Writer& writer) const {
    CollectionGoal::Serialize(writer);
    writer.Write("contentID", contentID);
}

void ContentCollectionGoal::Deserialize(Kovrel::Serialization::Reader& reader) {
    CollectionGoal::Deserialize(reader);
    reader.Read("contentID", contentID);
}

} // namespace KMatchThree::Core
