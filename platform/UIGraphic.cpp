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
    if (!(local.width > 0) || !(local.height > 0))
        return std::nullopt;
    Drawing drawing;
    drawing.center = local.center();
    if (auto sprite = GetSprite()) {
        drawing.sprite = *sprite;
        Vector2 size = sprite->size;
        if (preserveAspect && size.x > 0 && size.y > 0) {
            float fit = std::min(local.width / size.x, local.height / size.y);
            drawing.sprite.size = {size.x * fit, size.y * fit};
            drawing.sprite.cornerRadius = sprite->cornerRadius * fit;
        } else {
            drawing.sprite.size = local.size();
        }
        return drawing;
    }
    drawing.sprite.shape = shape;
    drawing.sprite.size = local.size();
    drawing.sprite.cornerRadius = cornerRadius;
    return drawing;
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
    if (reader.Read("sprite", name))
        SetSpriteName(name);
    reader.Read("preserveAspect", preserveAspect);
    reader.Read("raycastTarget", raycastTarget);
}

} // namespace Platform
