/*
 * Shows a long list by giving bodies only to the items in the viewport and taking those bodies
 * from a pool. Measure lays all items out along one axis as starts and lengths; UpdateShown
 * compares these with scroll, returns the bodies that left the viewport, then takes, places and
 * sets up bodies for items that entered. shown maps an item's index to its body, so it is emptied
 * before items is replaced. A change to spacing, padding or the viewport's size needs Initialize,
 * while scrolling only needs UpdateShown.
 */
#include "platform/VirtualScrollList.h"

#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Only the settings are copied; items, bodies and the pool belong to the source, so the copy needs
// its own SetItems.
VirtualScrollList::VirtualScrollList(const VirtualScrollList& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIDragTarget(),
      direction(other.direction), spacing(other.spacing), padding(other.padding) {}

VirtualScrollList::~VirtualScrollList() = default;

BodyPool& VirtualScrollList::Pool() {
    if (!pool)
        pool = std::make_unique<BodyPool>(AssetCatalog::Main());
    return *pool;
}

void VirtualScrollList::SetItems(std::vector<std::shared_ptr<IVirtualScrollItem>> value) {
    // Walks a copy, because Release erases from shown and would invalidate the loop's iterator.
    for (auto& [index, entry] : std::map(shown))
        Release(index);
    items = std::move(value);
    // Later code calls each item without a null check.
    std::erase(items, nullptr);
    scroll = 0;
    Initialize();
}

void VirtualScrollList::Initialize() {
    Measure();
    scroll = std::clamp(scroll, 0.0f, MaxScroll());
    // Bodies already shown are placed again: the viewport may have changed.
    for (auto& [index, entry] : std::map(shown))
        Release(index);
    UpdateShown();
}

// Items out of view are skipped, as they are set up when they scroll in. SetupBody must not scroll
// or refill the list, because this loop walks shown itself.
void VirtualScrollList::Refresh() {
    for (auto& [index, entry] : shown)
        if (index < items.size() && entry.body && !entry.body->IsDestroyed())
            items[index]->SetupBody(*entry.body);
}

float VirtualScrollList::ViewportLength() const {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    if (!rect)
        return 0;
    return direction == Direction::Vertical ? rect->Size().y : rect->Size().x;
}

float VirtualScrollList::MaxScroll() const { return std::max(0.0f, contentLength - ViewportLength()); }

void VirtualScrollList::SetScrollPosition(float value) {
    if (!std::isfinite(value))
        return;
    float clamped = std::clamp(value, 0.0f, MaxScroll());
    if (clamped == scroll)
        return;
    scroll = clamped;
    UpdateShown();
}

void VirtualScrollList::CenterOn(std::size_t index) {
    auto span = ItemSpan(index);
    if (!span)
        return;
    // An item at 500 with length 100 in a viewport of 300 asks for 400; near the ends the clamp
    // leaves it off centre.
    SetScrollPosition(span->first + span->second / 2 - ViewportLength() / 2);
}

void VirtualScrollList::CenterOn(const IVirtualScrollItem& item) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == &item) {
            CenterOn(i);
            return;
        }
}

std::optional<std::pair<float, float>> VirtualScrollList::ItemSpan(std::size_t index) const {
    if (index >= starts.size())
        return std::nullopt;
    return std::pair(starts[index], lengths[index]);
}

std::shared_ptr<SceneObject> VirtualScrollList::BodyOf(std::size_t index) const {
    auto found = shown.find(index);
    return found == shown.end() ? nullptr : found->second.body;
}

std::vector<std::size_t> VirtualScrollList::ShownIndices() const {
    std::vector<std::size_t> indices;
    for (auto& [index, entry] : shown)
        indices.push_back(index);
    return indices;
}

std::size_t VirtualScrollList::PooledCount(const std::string& templateName) const {
    return pool ? pool->CountOf(templateName) : 0;
}

float VirtualScrollList::LengthOfTemplate(const std::string& name) {
    if (auto found = templateLengths.find(name); found != templateLengths.end())
        return found->second;
    float length = 0;
    if (auto body = AssetCatalog::Main().FindBody(name); body && body->root)
        if (auto rect = body->root->GetComponent<UIRect>())
            length = direction == Direction::Vertical ? rect->Size().y : rect->Size().x;
    // A template without a body or rectangle is remembered as 0 too, so later calls do not search
    // again.
    templateLengths[name] = length;
    return length;
}

void VirtualScrollList::Measure() {
    starts.clear();
    lengths.clear();
    float at = padding;
    for (auto& item : items) {
        float length = std::max(0.0f, LengthOfTemplate(item->GetBodyPrefabName()));
        starts.push_back(at);
        lengths.push_back(length);
        at += length + spacing;
    }
    // Padding 10, spacing 5 and two items of 100 give starts 10 and 115 and leave at on 220; less
    // the trailing spacing, plus the end padding, that makes 225.
    contentLength = items.empty() ? 0 : at - spacing + padding;
}

void VirtualScrollList::UpdateShown() {
    auto object = Owner();
    if (!object || object->IsDestroyed())
        return;
    float view = ViewportLength();
    // The tests are strict: at scroll 100 an item from 0 to 100 only touches the edge and gets no
    // body.
    auto inView = [&](std::size_t i) { return starts[i] + lengths[i] > scroll && starts[i] < scroll + view; };
    // Bodies that left go back to the pool first, so they can serve the items coming in below.
    for (auto& [index, entry] : std::map(shown))
        if (index >= items.size() || !inView(index))
            Release(index);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!inView(i))
            continue;
        auto found = shown.find(i);
        if (found != shown.end()) {
            Place(i, *found->second.body);
            continue;
        }
        std::string name = items[i]->GetBodyPrefabName();
        auto body = Pool().Take(name, object);
        // An item that gets no body stays out of shown and is tried again at the next update.
        if (!body)
            continue;
        // The name is kept so that Release returns the body under the template it was taken from,
        // whatever the item answers later.
        shown[i] = {name, body};
        Place(i, *body);
        items[i]->SetupBody(*body);
    }
}

void VirtualScrollList::Place(std::size_t index, SceneObject& body) const {
    auto object = Owner();
    auto viewport = object ? object->GetComponent<UIRect>() : nullptr;
    auto rect = body.GetComponent<UIRect>();
    if (!viewport || !rect)
        return;
    Rect area = viewport->LocalRect();
    Vector2 size = rect->Size();
    Vector2 pivot = rect->Pivot();
    Vector3 position = body.LocalPosition();
    float start = starts[index] - scroll;
    if (direction == Direction::Vertical) {
        size.x = area.width;
        position.x = area.xMin() + pivot.x * size.x;
        // y runs up while the list runs down. With yMax 150, start 15, height 100 and a centred
        // pivot, y is 150 - 15 - 50 = 85 and the top edge lies at 135.
        position.y = area.yMax() - start - (1 - pivot.y) * size.y;
    } else {
        size.y = area.height;
        position.x = area.xMin() + start + pivot.x * size.x;
        position.y = area.yMin() + pivot.y * size.y;
    }
    rect->SetSize(size);
    body.SetLocalPosition(position);
}

void VirtualScrollList::Release(std::size_t index) {
    auto found = shown.find(index);
    if (found == shown.end())
        return;
    Shown entry = std::move(found->second);
    shown.erase(found);
    if (entry.body && !entry.body->IsDestroyed())
        Pool().Return(entry.templateName, entry.body);
}

void VirtualScrollList::OnDrag(Vector2 worldDelta) {
    auto object = Owner();
    if (!object)
        return;
    Vector3 scale = object->Scale();
    if (direction == Direction::Vertical) {
        if (scale.y != 0)
            ScrollBy(worldDelta.y / scale.y);
    } else if (scale.x != 0) {
        // The sign is reversed because dragging left brings in later items: -20 at scale 0.5
        // scrolls by 40.
        ScrollBy(-worldDelta.x / scale.x);
    }
}

void VirtualScrollList::OnEnable() {
    // What changed while it was hidden shows at once.
    Refresh();
    // A weak pointer lets the callback find the list gone instead of keeping it alive.
    std::weak_ptr<Component> self = weak_from_this();
    refresh.Start([self] {
        if (auto list = std::static_pointer_cast<VirtualScrollList>(self.lock()))
            list->Refresh();
    });
}

void VirtualScrollList::OnDestroy() {
    TaggedBehaviour::OnDestroy();
    // The bodies are let go rather than returned, because the pool itself goes next.
    shown.clear();
    pool.reset();
}

void VirtualScrollList::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("direction", direction);
    writer.Write("spacing", spacing);
    writer.Write("padding", padding);
}

// The measured starts and lengths are not touched, so new spacing and padding count from the next
// Initialize.
void VirtualScrollList::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("direction", direction);
    reader.Read("spacing", spacing);
    reader.Read("padding", padding);
}

} // namespace Platform
