/*
 * Turns the stored paths into live parts of a body. The accessors go through Part, which searches
 * under the owner's object; the typed ones then take a component from the object found, by way of
 * PartOf. Nothing is cached, so a lookup reflects the object tree as it stands and a changed path
 * counts from the next call. Callers have to test each result for null.
 */
#include "meta/StoreGoodButton.h"

#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

std::shared_ptr<Platform::SceneObject> StoreGoodButton::Part(const std::string& path) const {
    auto owner = Owner();
    if (!owner || path.empty())
        return nullptr;
    return owner->Find(path);
}

// Null stands for no path, no object at the path, or an object without a T. The template can be
// defined here, outside the header, because it is private and its uses are the accessors below.
template <class T> std::shared_ptr<T> StoreGoodButton::PartOf(const std::string& path) const {
    auto part = Part(path);
    return part ? part->GetComponent<T>() : nullptr;
}

std::shared_ptr<Platform::UIGraphic> StoreGoodButton::Icon() const { return PartOf<Platform::UIGraphic>(icon); }
std::shared_ptr<Platform::TextLabel> StoreGoodButton::Title() const { return PartOf<Platform::TextLabel>(title); }
std::shared_ptr<Platform::TextLabel> StoreGoodButton::Details() const { return PartOf<Platform::TextLabel>(details); }
std::shared_ptr<Platform::TextLabel> StoreGoodButton::Cost() const { return PartOf<Platform::TextLabel>(cost); }
std::shared_ptr<Platform::ActionButton> StoreGoodButton::Buy() const { return PartOf<Platform::ActionButton>(buy); }
std::shared_ptr<Platform::TextLabel> StoreGoodButton::NoAction() const { return PartOf<Platform::TextLabel>(noAction); }
std::shared_ptr<Platform::SceneObject> StoreGoodButton::Savings() const { return Part(savings); }

// Switches the whole object that holds the component, so whatever else sits on that object goes
// with it. A null part is ignored, which lets a caller pass an accessor's result untested.
void StoreGoodButton::Show(const Platform::Component* part, bool shown) {
    if (!part)
        return;
    if (auto owner = part->Owner())
        owner->SetActive(shown);
}

// The other parts keep what the last good put in them.
void StoreGoodButton::Rollout() {
    if (auto badge = Savings())
        badge->SetActive(false);
}

void StoreGoodButton::Serialize(Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("icon", icon);
    writer.Write("title", title);
    writer.Write("details", details);
    writer.Write("cost", cost);
    writer.Write("buy", buy);
    writer.Write("noAction", noAction);
    writer.Write("savings", savings);
}

void StoreGoodButton::Deserialize(Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("icon", icon);
    reader.Read("title", title);
    reader.Read("details", details);
    reader.Read("cost", cost);
    reader.Read("buy", buy);
    reader.Read("noAction", noAction);
    reader.Read("savings", savings);
}

} // namespace Kovrel::Store
