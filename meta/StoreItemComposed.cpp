/*
 * Resolves the good's body afresh at each call, giving null when the element has no object, the
 * path finds nothing, or the object found carries no StoreGoodButton.
 */
#include "meta/StoreItemComposed.h"

#include "meta/StoreGoodButton.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

std::shared_ptr<StoreGoodButton> StoreItemComposed::Button() const {
    auto owner = Owner();
    if (!owner)
        return nullptr;
    auto holder = button.empty() ? owner : owner->Find(button);
    return holder ? holder->GetComponent<StoreGoodButton>() : nullptr;
}

void StoreItemComposed::Serialize(Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("button", button);
}

// The key has to match the one in Serialize, or a written path would not be read back.
void StoreItemComposed::Deserialize(Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("button", button);
}

} // namespace Kovrel::Store
