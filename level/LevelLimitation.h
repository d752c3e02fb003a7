#pragma once

#include "board/GameplayInterfaces.h"
#include "board/LevelContent.h"
#include "utility/Event.h"

#include <memory>
#include <optional>
#include <vector>

// A limit on the player's moves, placed by the puzzle space with the level's script. It tells the
// gameplay whether a move is still allowed, spends one unit per counted turn (the player's moves,
// slot boosters and the completion bonus alike), hands its remaining units to the bonus, and
// shows its counter in every rectangle of the level's UI tagged "Field.Limitation" (one body
// each, refreshed with all UI while the limitation is enabled).
namespace KMatchThree::Core {

class LevelLimitationBody;

class LevelLimitation : public LevelScriptExtension, public ILevelLimitation {
public:
    // The UI places that show the tag.
    inline static const char* const PlaceTag = "Field.Limitation";

    std::vector<std::shared_ptr<LevelLimitationBody>> bodies;

    // UpdateCounters; run by every refresh of all UI while enabled.
    virtual void Refresh() { UpdateCounters(); }
    void UpdateCounters();
    virtual void UpdateCounter(LevelLimitationBody& body) = 0;
    // The remaining units for the bonus, at most `max`.
    virtual int GetUnits(int max) const = 0;
    // One move was spent.
    virtual void OnMove() = 0;

    // One body from the template in every tagged place, stretched over it; none of its own.
    std::shared_ptr<Platform::EntityBody> EmitBody() override;
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // The level content steps (which emit the bodies), then the counters.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // The level content steps, then every body is let go.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    LevelLimitation() = default;

private:
    void ReleaseBodies();

    std::vector<std::shared_ptr<Platform::SceneObject>> bodyObjects;
    std::optional<Kovrel::EventToken> refreshToken;
};

} // namespace KMatchThree::Core
