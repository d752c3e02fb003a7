#pragma once

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "level/CompleteBonus.h"
#include "level/WaitTask.h"
#include "utility/Routine.h"

#include <memory>
#include <vector>

// Drives a completion bonus the way the level's completion node runs its bonus loop, without the
// rest of the node's run (pages, field removal, rewards): each time the gameplay is in its wait
// task and the bonus is not complete, one run of its Logic under an external task, a frame apart. When `forced`, the field is stepped by ForceUpdate in between
// (the fast-forward), at most `stepLimit` forced steps in all.
namespace BonusTests {

struct BonusRun {
    // Turns counted by each run of Logic.
    std::vector<int> units;
    int forcedSteps = 0;
    bool complete = false;
};

inline Kovrel::Routine DriveBonus(std::shared_ptr<KMatchThree::Field> field,
                                  std::shared_ptr<KMatchThree::Core::LevelGameplay> gameplay,
                                  std::shared_ptr<KMatchThree::Core::CompleteBonus> bonus, BonusRun& run,
                                  bool forced = false, int stepLimit = 100000) {
    using KMatchThree::Core::ExternalTask;
    auto forceStep = [&] {
        field->ForceUpdate();
        return ++run.forcedSteps <= stepLimit;
    };
    for (;;) {
        if (bonus->IsComplete()) {
            run.complete = true;
            co_return;
        }
        if (std::dynamic_pointer_cast<KMatchThree::Core::WaitTask>(gameplay->GetCurrentTask())) {
            ExternalTask::Hold hold(gameplay->NewExternalTask());
            while (hold.Task()->state != ExternalTask::State::Started) {
                if (!forced)
                    co_yield Kovrel::NextFrame{};
                else if (!forceStep())
                    co_return;
            }
            const int before = gameplay->Turns();
            auto logic = bonus->Logic();
            co_yield std::move(logic);
            run.units.push_back(gameplay->Turns() - before);
            hold.Release();
            co_yield Kovrel::NextFrame{};
            continue;
        }
        if (!forced)
            co_yield Kovrel::NextFrame{};
        else if (!forceStep())
            co_return;
    }
}

} // namespace BonusTests
