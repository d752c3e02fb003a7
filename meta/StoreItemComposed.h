#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

// The element of a popup page that shows one good: the good's body, a StoreGoodButton found by
// its path under the element (the element itself when the path is empty).
namespace Kovrel::Store {

class StoreGoodButton;

class StoreItemComposed final : public Platform::ComponentOf<StoreItemComposed> {
public:
    std::string button;

    std::shared_ptr<StoreGoodButton> Button() const;

    // The component's keys, then "button".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
