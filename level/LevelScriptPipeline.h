#pragma once

#include "board/LevelStars.h"
#include "platform/SpaceEntity.h"
#include "utility/Routine.h"

#include <memory>

// The first entity of a launched level's puzzle space: it makes the level script's event hub and
// the level's score, and shows the score on the field's page for as long as the space lives (the
// labels "Field.Score", the bars "Field.ScoreBar" and the notches "Field.StarNotch", looked up once).
// The shown value catches up with the score a little every frame.
namespace KMatchThree::Core {

class Score;

class LevelScriptPipeline : public Platform::SpaceEntity {
public:
    // The level's thresholds; the puzzle space sets the level script's before it adds the pipeline.
    LevelStars stars;

    const std::shared_ptr<Score>& score() const { return levelScore; }

    // The hub into the space's context, the score with the thresholds, its display on the space's
    // scheduler, then the score into the space.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // The score display for a score, as the pipeline runs it.
    static Kovrel::Routine ScoreAnimation(std::shared_ptr<Score> score);

private:
    std::shared_ptr<Score> levelScore;
};

} // namespace KMatchThree::Core
