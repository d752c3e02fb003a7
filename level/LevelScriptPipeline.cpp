/*
 * Creates the level's score when the pipeline joins a space and runs a routine that shows it. The
 * routine looks up its widgets once, draws the starting value, then checks the score every frame
 * and redraws while the shown number differs.
 */
#include "level/LevelScriptPipeline.h"

#include "board/LevelEvents.h"
#include "board/Score.h"
#include "level/ScoreBar.h"
#include "level/ScoreDisplay.h"
#include "level/StarNotch.h"
#include "platform/LabelTemplate.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"

#include <string>
#include <vector>

namespace KMatchThree::Core {

namespace {

// Weak pointers let the page's widgets be destroyed while the routine still runs; Live skips those
// that are gone.
template <class T> std::vector<std::weak_ptr<T>> Widgets(const std::string& id) {
    std::vector<std::weak_ptr<T>> found;
    for (auto& widget : Platform::TaggedBehaviour::Find<T>(id))
        found.push_back(widget);
    return found;
}

// A widget still on screen; none once its object is gone.
template <class T> std::shared_ptr<T> Live(const std::weak_ptr<T>& weak) {
    auto widget = weak.lock();
    return widget && !widget->IsDestroyed() ? widget : nullptr;
}

} // namespace

void LevelScriptPipeline::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    space.Context()->SetArgument<LevelScriptEvents>(std::make_shared<LevelScriptEvents>());
    // The score takes the thresholds at this moment, so stars must be set before the pipeline is
    // added.
    levelScore = std::make_shared<Score>(stars);
    space.Scheduler().Start(ScoreAnimation(levelScore));
    space.Add(levelScore);
}

// The score is passed by value, so the routine itself keeps it alive between frames.
Kovrel::Routine LevelScriptPipeline::ScoreAnimation(std::shared_ptr<Score> score) {
    auto bars = Widgets<UI::ScoreBar>(UI::ScoreBar::ID);
    auto labels = Widgets<Platform::LabelTemplate>("Field.Score");
    auto notches = Widgets<UI::StarNotch>(UI::StarNotch::ID);
    for (auto& weak : notches)
        if (auto notch = Live(weak))
            notch->Place(score->stars);
    // Capturing by reference holds across the yields, since the locals live in the coroutine's
    // frame.
    auto show = [&](int value) {
        for (auto& weak : labels)
            if (auto label = Live(weak))
                label->SetValue("value", std::to_string(value));
        for (auto& weak : bars)
            if (auto bar = Live(weak))
                bar->SetFillValue(UI::ScoreDisplay::Fill(value, score->stars.Third));
        for (auto& weak : notches)
            if (auto notch = Live(weak))
                notch->OnChangeScore(value);
    };
    int shown = score->Value();
    // Drawn once before the loop, which would otherwise leave the widgets untouched while the
    // score stands still.
    show(shown);
    for (;;) {
        if (shown != score->Value()) {
            shown = UI::ScoreDisplay::NextShownValue(shown, score->Value());
            show(shown);
        }
        co_yield Kovrel::NextFrame{};
    }
}

} // namespace KMatchThree::Core
