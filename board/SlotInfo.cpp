/*
 * Groups a slot's designs by base kind in an ordered map and answers queries by walking that map.
 * The map is seeded with an empty entry per kind before designs arrive, so its order follows the
 * content order and not the order of adding. Both adding and reading a stored slot go through
 * AddContent, which picks the container and so applies the uniqueness rule. The current content is
 * simply the first design of the walk, and the colour calls work on that design alone.
 */
#include "board/SlotInfo.h"

#include "board/ContentInfoVariable.h"
#include "board/SlotContent.h"
#include "serialization/DocumentScope.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Utils.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeInfo;

// Base kinds are compared by address, so a kind must have a single TypeInfo object. A design
// without a prototype never fits.
bool SlotInfo::ContentInfoContainer::Fits(const Design& info) const {
    return info && info->Reference && &info->Reference->GetContentBaseType() == BaseType;
}

void SlotInfo::SingleContentContainer::Add(const Design& info) {
    if (Fits(info))
        content = info;
}

// Compares design objects, not IDs: removing a design that has since been replaced leaves its
// successor in place.
void SlotInfo::SingleContentContainer::Remove(const Design& info) {
    if (content && content == info)
        content.reset();
}

void SlotInfo::SingleContentContainer::Remove(const Filter& filter) {
    if (content && filter && filter(content))
        content.reset();
}

std::vector<SlotInfo::Design> SlotInfo::SingleContentContainer::GetEnumerator() const {
    if (!content)
        return {};
    return {content};
}

// Two designs that wrap the same prototype are different objects, so both stay.
void SlotInfo::MultipleContentContainer::Add(const Design& info) {
    if (Fits(info) && std::find(content.begin(), content.end(), info) == content.end())
        content.push_back(info);
}

void SlotInfo::MultipleContentContainer::Remove(const Design& info) {
    if (auto found = std::find(content.begin(), content.end(), info); found != content.end())
        content.erase(found);
}

void SlotInfo::MultipleContentContainer::Remove(const Filter& filter) {
    if (filter)
        std::erase_if(content, [&](const Design& design) { return filter(design); });
}

std::vector<SlotInfo::Design> SlotInfo::MultipleContentContainer::GetEnumerator() const { return content; }

SlotInfo::SlotInfo() { ResetContent(); }

SlotInfo::SlotInfo(Platform::GridPoint coordinate) : coordinate(coordinate) { ResetContent(); }

const std::vector<const TypeInfo*>& SlotInfo::ContentBaseTypes() {
    // Worked out from the catalogue once it holds the game's types; it only changes when the
    // catalogue grows (and then gives the same kinds unless a new base kind came).
    static unsigned generation = ~0u;
    static std::vector<const TypeInfo*> kinds;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    // The list is refilled in place, so a reference returned earlier shows the new kinds, but its
    // iterators do not survive a rebuild.
    if (generation == catalog.Generation())
        return kinds;
    struct Kind {
        const TypeInfo* type;
        int order;
    };
    std::vector<Kind> found;
    // Only attributes declared on the class itself are asked for, and the first order found ends
    // the search, so a class is listed once.
    for (const TypeInfo* type : Kovrel::Utilities::Utils::FindInheritorTypes<SlotContent>(true))
        for (auto& attribute : type->Attributes(false))
            if (auto mark = std::dynamic_pointer_cast<BaseContentOrderAttribute>(attribute)) {
                found.push_back({type, mark->order});
                break;
            }
    // Found orders 5, 0, 3, 1 become 0, 1, 3, 5, which puts blocks first and generators last.
    std::stable_sort(found.begin(), found.end(),
                     [](const Kind& a, const Kind& b) { return a.order < b.order; });
    kinds.clear();
    for (auto& kind : found)
        kinds.push_back(kind.type);
    // Recorded last: if discovery throws, the next call builds the list again.
    generation = catalog.Generation();
    return kinds;
}

void SlotInfo::ResetContent() {
    content.Clear();
    for (const TypeInfo* kind : ContentBaseTypes())
        content.Add(kind, nullptr);
}

// Null means either an unknown kind or a kind that has had no design yet.
const SlotInfo::ContentInfoContainer* SlotInfo::Container(const TypeInfo* baseType) const {
    auto* found = content.Find(baseType);
    return found ? found->get() : nullptr;
}

void SlotInfo::AddContent(const Design& info) {
    if (!info || !info->BaseType)
        return;
    auto prototype = std::dynamic_pointer_cast<SlotContent>(info->Reference);
    if (!prototype)
        return;
    // A reference into the map, so a container made below fills the kind's existing entry and
    // keeps its place.
    auto& container = content[info->BaseType];
    if (!container) {
        // The kind's first prototype settles this for all later ones: a second block replaces the
        // first, while a second modifier is appended.
        if (prototype->IsUniqueContent())
            container = std::make_shared<SingleContentContainer>(info->BaseType);
        else
            container = std::make_shared<MultipleContentContainer>(info->BaseType);
    }
    container->Add(info);
}

// A null prototype throws here, whereas the overload for designs ignores a null.
void SlotInfo::AddContent(const std::shared_ptr<SlotContent>& slotContent) {
    if (!slotContent)
        throw Kovrel::NullReferenceError("slotContent");
    AddContent(std::make_shared<ContentInfo>(slotContent));
}

void SlotInfo::RemoveContent(const Design& info) {
    if (!info)
        return;
    // The container stays when its last design goes, which is why the emptiness checks look at
    // designs and not at containers.
    if (auto* container = content.Find(info->BaseType); container && *container)
        (*container)->Remove(info);
}

void SlotInfo::RemoveContent(const Filter& filter) {
    for (auto& [kind, container] : content)
        if (container)
            container->Remove(filter);
}

std::vector<SlotInfo::Design> SlotInfo::Content() const {
    std::vector<Design> all;
    for (auto& [kind, container] : content)
        if (container)
            for (auto& design : container->GetEnumerator())
                all.push_back(design);
    return all;
}

// Searches one base kind only, while HasContent with the same argument compares IDs across all
// kinds.
SlotInfo::Design SlotInfo::GetContent(const SlotContent& slotContent) const {
    const ContentInfoContainer* container = Container(&slotContent.GetContentBaseType());
    if (!container)
        return nullptr;
    for (auto& design : container->GetEnumerator())
        if (design->Reference && design->ID() == slotContent.GetID())
            return design;
    return nullptr;
}

// An empty filter throws here, but removes nothing in RemoveContent.
SlotInfo::Design SlotInfo::GetContent(const Filter& filter) const {
    if (!filter)
        throw Kovrel::NullReferenceError("filter");
    for (auto& design : Content())
        if (filter(design))
            return design;
    return nullptr;
}

bool SlotInfo::HasContent() const {
    for (auto& [kind, container] : content)
        if (container && !container->GetEnumerator().empty())
            return true;
    return false;
}

bool SlotInfo::HasContent(const SlotContent& slotContent) const {
    for (auto& design : Content())
        if (design->Reference && design->ID() == slotContent.GetID())
            return true;
    return false;
}

bool SlotInfo::HasBaseContent(const SlotContent& slotContent) const {
    return HasBaseContent(&slotContent.GetContentBaseType());
}

bool SlotInfo::HasBaseContent(const TypeInfo* baseType) const {
    const ContentInfoContainer* container = Container(baseType);
    return container && !container->GetEnumerator().empty();
}

// With a block and a chip in the slot this gives the block; the chip is current only without one.
SlotInfo::Design SlotInfo::GetCurrentContent() const {
    for (auto& [kind, container] : content)
        if (container)
            if (auto designs = container->GetEnumerator(); !designs.empty())
                return designs.front();
    return nullptr;
}

ItemColorInfo SlotInfo::GetCurrentColor() const {
    auto current = GetCurrentContent();
    // An uncoloured block above a coloured chip gives None, because the chip is not looked at.
    if (!current || !std::dynamic_pointer_cast<IColored>(current->Reference))
        return ItemColorInfo::None;
    auto variable = current->GetVariable<ColoredVariable>();
    return variable ? variable->info : ItemColorInfo::None;
}

void SlotInfo::SetCurrentColor(const ItemColorInfo& colorInfo) {
    if (auto current = GetCurrentContent())
        if (auto variable = current->GetVariable<ColoredVariable>())
            variable->info = colorInfo;
}

void SlotInfo::SetCurrentColorID(int colorID) { SetCurrentColor(ItemColorInfo::ByID(colorID)); }

// The grouping is not stored; reading rebuilds it from the designs.
void SlotInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("coordinate", coordinate);
    writer.Write("content", Content());
}

void SlotInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Read before the designs so that the error below can name the cell.
    reader.Read("coordinate", coordinate);
    ResetContent();
    // A design without a prototype has said so as it was read; one whose prototype is no slot
    // content is said here. Both are dropped.
    for (auto& design : reader.ReadCollection<Design>("content")) {
        if (!design || !design->Reference || !design->Reference->IsAlive())
            continue;
        if (!std::dynamic_pointer_cast<SlotContent>(design->Reference)) {
            Kovrel::Serialization::DocumentScope::LogError(
                "The slot " + std::to_string(coordinate.x) + "x" + std::to_string(coordinate.y) +
                " drops the design of \"" + design->ID().value_or("") + "\": that prototype is no slot content");
            continue;
        }
        // Designs come back in stored order, so if two of a unique kind were stored, the later one
        // stays.
        AddContent(design);
    }
}

} // namespace KMatchThree::Core
