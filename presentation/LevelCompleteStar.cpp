/*
 * Shows a star as earned or not earned through one clip on its own object, so both looks share a
 * single animation. Playing it awards the star, and holding its first frame is the unearned look.
 */
#include "presentation/LevelCompleteStar.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {

// Null when the component has no owner or the owner has no player; both callers then leave the
// star as it is.
std::shared_ptr<Platform::ClipPlayer> PlayerOf(const Platform::Component& component) {
    auto object = component.Owner();
    return object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
}

} // namespace

void LevelCompleteStar::Award() {
    if (auto player = PlayerOf(*this))
        player->Play(AwardClip);
}

void LevelCompleteStar::No() {
    if (auto player = PlayerOf(*this))
        player->ShowFirstFrame(AwardClip);
}

void LevelCompleteStar::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("number", number);
}

void LevelCompleteStar::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("number", number);
}

} // namespace KMatchThree::Core
