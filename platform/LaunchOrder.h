#pragma once

#include "platform/StartupHook.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The game's ordered start-up. Every module adds its launch steps, each with its launch order,
// through one registration function, and the application calls those functions in layer order;
// the launch then runs the steps in ascending order, steps of equal order in the order they were
// added, and waits for each step that is a routine to end before the next one starts. Start-up
// hooks run around the steps (see StartupHook). A step that fails is logged and the launch goes
// on with the next one. The orders the game uses are named below.
namespace Platform {

// When a step runs among the others; lower runs first.
struct LaunchOrder {
    int value = 0;

    // The save container, the content storages, property files and localization.
    static constexpr int Storages = -10000;
    // The label values' loaders (currency symbols, lives, "IsLaunched").
    static constexpr int LabelValues = -1000;
    static constexpr int Integrations = -900;
    static constexpr int PlayerData = -899;
    static constexpr int Tags = -100;
    static constexpr int Pages = -99;
    static constexpr int Store = 0;
    static constexpr int AppFlow = 1;
    static constexpr int ComposedPages = 100;
    static constexpr int StartUp = 1000;
};

class LaunchSequence {
public:
    using RoutineStep = std::function<Kovrel::Routine()>;
    using Action = std::function<void()>;

    // A step that may take frames: the launch waits for its routine.
    void AddRoutine(LaunchOrder order, std::string name, RoutineStep step);
    // A step that is done when it returns.
    void Add(LaunchOrder order, std::string name, Action step);
    void AddHook(std::shared_ptr<StartupHook> hook);

    // The step names in the order they run.
    std::vector<std::string> StepNames() const;

    // The whole launch as one routine: every hook's BeforeSceneLoaded, every PreLoad, the steps,
    // then every PostLoad. Start it on the global scheduler.
    Kovrel::Routine Run();
    bool IsRunning() const { return running; }
    // True once the last step has ended (the hooks' PostLoad may still run).
    bool StepsEnded() const { return stepsEnded; }

    // The launch is taken down (the game quits or restarts): raises onUnload.
    void Unload();
    Kovrel::Event<> onUnload;

    // The game's own sequence; tests use their own.
    static LaunchSequence& Current();

private:
    struct Step {
        int order;
        std::string name;
        RoutineStep routine;
    };

    std::vector<Step> SortedSteps() const;
    // Makes and runs one routine; what fails in either is logged.
    static Kovrel::Routine Guarded(std::string what, std::function<Kovrel::Routine()> make);

    std::vector<Step> steps;
    std::vector<std::shared_ptr<StartupHook>> hooks;
    bool running = false;
    bool stepsEnded = false;
};

} // namespace Platform
