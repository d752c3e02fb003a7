#pragma once

#include "platform/TaggedBehaviour.h"

#include <memory>

namespace Platform {
class ClipPlayer;
}

namespace KMatchThree::Core {
class LevelStars;
}

// The mark of one star on the score bar ("Field.StarNotch"): placed along its parent rectangle at
// the star's share of the third threshold, and shown as reached ("Fill") or not ("Rollback") as
// the shown score passes it. Thin over ScoreDisplay::NotchPlace; the score display drives it.
namespace KMatchThree::UI {

class StarNotch final : public Platform::ComponentOf<StarNotch, Platform::TaggedBehaviour> {
public:
    inline static const char* const ID = "Field.StarNotch";

    // The star it marks, 1 to 3.
    int index = 1;
    int targetScore = 0;
    // Shown as reached.
    bool fill = false;

    // Empty again, at its threshold along the parent's width.
    void Place(const Core::LevelStars& stars);
    void OnChangeScore(int score);
    std::shared_ptr<Platform::ClipPlayer> animator() const { return player.lock(); }

    // The tagged behaviour's keys, then "index".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnRegister() override;

private:
    std::weak_ptr<Platform::ClipPlayer> player;
};

} // namespace KMatchThree::UI
