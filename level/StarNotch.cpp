/*
 * Places a star's mark along the score bar and plays a clip when the score crosses its threshold.
 * Place has to run first, since it sets the threshold that OnChangeScore compares with.
 */
#include "level/StarNotch.h"

#include "board/LevelStars.h"
#include "level/ScoreDisplay.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::UI {

void StarNotch::OnRegister() {
    if (auto object = Owner())
        player = object->GetComponent<Platform::ClipPlayer>();
}

void StarNotch::Place(const Core::LevelStars& stars) {
    fill = false;
    targetScore = stars.GetValue(index);
    // Jumps to the end of the clip, so a reset shows the empty state without playing the way
    // there.
    if (auto clips = animator())
        clips->ShowLastFrame("Rollback");
    auto object = Owner();
    auto parent = object ? object->Parent() : nullptr;
    auto area = parent ? parent->GetComponent<Platform::UIRect>() : nullptr;
    if (!area)
        return;
    auto size = area->Size();
    auto pivot = area->Pivot();
    const float along = ScoreDisplay::NotchPlace(targetScore, stars.Third);
    // Measured from the parent's pivot: with width 300, pivot 0.5 and a threshold of 500 out of
    // 1000, x is -150 + 150 = 0.
    object->SetLocalPosition({-pivot.x * size.x + along * size.x, -pivot.y * size.y, 0});
}

void StarNotch::OnChangeScore(int score) {
    const bool reached = score >= targetScore;
    // A clip starts only when the state flips; otherwise each score update would start it again. A
    // falling score plays "Rollback".
    if (reached == fill)
        return;
    fill = reached;
    if (auto clips = animator())
        clips->Play(reached ? "Fill" : "Rollback");
}

void StarNotch::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("index", index);
}

void StarNotch::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("index", index);
}

} // namespace KMatchThree::UI
