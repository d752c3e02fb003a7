#include "presentation/SlotsBody.h"

#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

constexpr float CellSide = 0.7f;

// Counts an animation as playing for as long as its routine lives, stopped half-way included.
class AnimationMark {
public:
    explicit AnimationMark(int& counter) : counter(counter) { ++counter; }
    ~AnimationMark() { --counter; }
    AnimationMark(const AnimationMark&) = delete;
    AnimationMark& operator=(const AnimationMark&) = delete;

private:
    int& counter;
};

} // namespace

void SlotsBody::Rebuild(std::vector<Platform::GridPoint> points) {
    if (IsAnimating()) {
        pending = std::move(points);
        return;
    }
    Apply(std::move(points));
}

void SlotsBody::Apply(std::vector<Platform::GridPoint> points) {
    for (auto& weak : backgrounds)
        if (auto object = weak.lock())
            object->Destroy();
    backgrounds.clear();
    coordinates = std::move(points);
    auto root = Owner();
    if (!root)
        return;
    auto image = sprite.empty() ? nullptr : Platform::AssetCatalog::Main().FindSprite(sprite);
    for (auto point : coordinates) {
        auto object = Platform::SceneObject::Create("SlotBackground", root);
        object->SetLocalPosition({(point.x + 0.5f) * CellSide, (point.y + 0.5f) * CellSide, 0});
        auto renderer = object->AddComponent<Platform::SpriteRenderer>();
        renderer->SetSprite(image);
        renderer->SetColor((point.x + point.y) % 2 == 0 ? evenColor : oddColor);
        backgrounds.push_back(object);
    }
}

std::vector<std::shared_ptr<Platform::SceneObject>> SlotsBody::Backgrounds() const {
    std::vector<std::shared_ptr<Platform::SceneObject>> live;
    for (auto& weak : backgrounds)
        if (auto object = weak.lock(); object && !object->IsDestroyed())
            live.push_back(std::move(object));
    return live;
}

std::shared_ptr<SlotRenderer> SlotsBody::slotRenderer() const {
    auto root = Owner();
    return root ? root->GetComponentInChildren<SlotRenderer>(true) : nullptr;
}

std::shared_ptr<IFieldAreaRenderer> SlotsBody::FieldAreaRenderer() const { return slotRenderer(); }

Kovrel::Routine SlotsBody::Show() {
    return Play(std::static_pointer_cast<SlotsBody>(shared_from_this()), "Show");
}
Kovrel::Routine SlotsBody::Hide() {
    return Play(std::static_pointer_cast<SlotsBody>(shared_from_this()), "Hide");
}

Kovrel::Routine SlotsBody::Play(std::shared_ptr<SlotsBody> self, std::string clip) {
    {
        AnimationMark mark(self->animating);
        auto root = self->Owner();
        auto player = root ? root->GetComponent<Platform::ClipPlayer>() : nullptr;
        if (player && player->HasClip(clip))
            co_yield player->PlayAndWait(clip);
    }
    if (!self->IsAnimating() && self->pending) {
        auto points = std::move(*self->pending);
        self->pending.reset();
        self->Apply(std::move(points));
    }
}

void SlotsBody::Serialize(Kovrel::Serialization::Writer& writer) const {
    EntityBody::Serialize(writer);
    writer.Write("evenColor", evenColor);
    writer.Write("oddColor", oddColor);
    writer.Write("sprite", sprite);
}

void SlotsBody::Deserialize(Kovrel::Serialization::Reader& reader) {
    EntityBody::Deserialize(reader);
    reader.Read("evenColor", evenColor);
    reader.Read("oddColor", oddColor);
    reader.Read("sprite", sprite);
}

} // namespace KMatchThree::Core
