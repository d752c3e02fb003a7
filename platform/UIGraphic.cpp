/*
 * Turns a UI element into a sprite fitted to its layout rectangle. The picture comes from a sprite
 * set directly, else from one looked up by name in the asset catalogue, else from the element's
 * plain shape. Setting either kind of sprite discards the other.
 */
#include "platform/UIGraphic.h"

#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

void UIGraphic::SetSpriteName(std::string name) {
    spriteName = std::move(name);
    ownSprite.reset();
    namedSprite.reset();
    looked = false;
}

void UIGraphic::SetSprite(std::shared_ptr<Sprite> value) {
    // Clearing the name means a sprite set directly is not saved: Serialize then writes an empty
    // name.
    spriteName.clear();
    namedSprite.reset();
    looked = false;
    ownSprite = std::move(value);
}

std::shared_ptr<Sprite> UIGraphic::GetSprite() const {
    if (ownSprite)
        return ownSprite;
    if (spriteName.empty())
        return nullptr;
    // The flag remembers a failed lookup as well, so an unknown name is not searched for on each
    // call; setting the name again allows a new search.
    if (!looked) {
        namedSprite = AssetCatalog::Main().FindSprite(spriteName);
        looked = true;
    }
    return namedSprite;
}

std::optional<UIGraphic::Drawing> UIGraphic::Shape() const {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    if (!rect)
        return std::nullopt;
    Rect local = rect->LocalRect();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(local.width > 0) || !(local.height > 0))
        return std::nullopt;
    // One sprite is reused for every call, so a Drawing returned earlier changes when Shape runs
    // again.
    if (!drawn)
        drawn = std::make_shared<Sprite>();
    Sprite& sprite = *drawn;
    if (auto source = GetSprite()) {
        Vector2 size = source->size;
        // A 2 by 1 sprite in a 100 by 100 rectangle gives factors 50 and 100; preserving the
        // aspect takes 50 for both and draws 100 by 50. A source side of zero gets factor 1,
        // avoiding a division by zero.
        float fitX = size.x > 0 ? local.width / size.x : 1, fitY = size.y > 0 ? local.height / size.y : 1;
        if (preserveAspect)
            fitX = fitY = std::min(fitX, fitY);
        sprite.shape = source->shape;
        sprite.size = {size.x * fitX, size.y * fitY};
        sprite.color = source->color;
        sprite.gradient = source->gradient;
        // The smaller factor keeps corners round when the two axes stretch differently.
        sprite.cornerRadius = source->cornerRadius * std::min(fitX, fitY);
        sprite.sides = source->sides;
        sprite.innerRadius = source->innerRadius;
    } else {
        sprite.shape = shape;
        sprite.size = local.size();
        sprite.color = Color::White();
        sprite.gradient.reset();
        sprite.cornerRadius = cornerRadius;
    }
    return Drawing{drawn, local.center()};
}

void UIGraphic::Serialize(Kovrel::Serialization::Writer& writer) const {
    Renderer::Serialize(writer);
    writer.Write("color", color);
    writer.Write("shape", shape);
    writer.Write("cornerRadius", cornerRadius);
    writer.Write("sprite", spriteName);
    writer.Write("preserveAspect", preserveAspect);
    writer.Write("raycastTarget", raycastTarget);
}

void UIGraphic::Deserialize(Kovrel::Serialization::Reader& reader) {
    Renderer::Deserialize(reader);
    reader.Read("color", color);
    reader.Read("shape", shape);
    reader.Read("cornerRadius", cornerRadius);
    std::string name = spriteName;
    // Goes through the setter, which drops the cached lookup, and only when the read succeeds, so
    // a sprite set directly otherwise survives.
    if (reader.Read("sprite", name))
        SetSpriteName(name);
    reader.Read("preserveAspect", preserveAspect);
    reader.Read("raycastTarget", raycastTarget);
}

} // namespace Platform
