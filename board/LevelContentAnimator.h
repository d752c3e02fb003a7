#pragma once

#include "board/PuzzleSimulation.h"
#include "platform/RoutineScheduler.h"
#include "utility/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class ClipPlayer;
class SoundPlayer;
} // namespace Platform

namespace KMatchThree {
class Field;
}

// The one way a level content plays the named clips and sounds of its body. The body's clip
// player plays one clip at a time, so requests are kept as animation layers in ascending
// priority and only the first one plays: one-shot clips ("Landing", "Hide", "Destroying") always
// play to their end, while open/loop/close sequences (selection, flashing, walking) wind down
// when a layer of higher precedence arrives and start over from their open clip once it is gone.
// Everything obeys the field's simulation switches for sounds and animations.
//
// The content creates its animator when it joins a space and pushes each simulation to it. The
// scheduling routine and the layers' routines run on the content's field scheduler (they hold the
// animator and the layers they use, and stop with the field); the animator only refers to its
// content weakly. Scheduling runs only while layers exist. Main thread only.
namespace KMatchThree::Core {

class LevelContent;

class LevelContentAnimator : public std::enable_shared_from_this<LevelContentAnimator> {
public:
    // A request to play: its priority (the smaller plays first), whether it is done, the routine
    // that plays it (which may poll `isBroken` to wind down early) and the request to stop.
    class IAnimationLayer : public std::enable_shared_from_this<IAnimationLayer> {
    public:
        virtual ~IAnimationLayer() = default;
        virtual int priority() const = 0;
        virtual bool isComplete() const = 0;
        virtual Kovrel::Routine Play(std::shared_ptr<LevelContentAnimator> animator,
                                     std::function<bool()> isBroken) = 0;
        virtual void Stop() = 0;
    };

    // One clip played once, never cut short.
    class OneShotLayer final : public IAnimationLayer {
    public:
        static constexpr int Priority = 999;

        explicit OneShotLayer(std::string clip) : clip(std::move(clip)) {}

        const std::string clip;

        int priority() const override { return Priority; }
        bool isComplete() const override { return complete; }
        Kovrel::Routine Play(std::shared_ptr<LevelContentAnimator> animator,
                             std::function<bool()> isBroken) override;
        // Nothing for a clip that has started. One taken out of the list before it started will
        // never play, so it counts as complete at once and its waiters go on.
        void Stop() override;

    private:
        static Kovrel::Routine PlayOf(std::shared_ptr<OneShotLayer> self,
                                      std::shared_ptr<LevelContentAnimator> animator);

        bool complete = false;
        bool started = false;
    };

    // An open clip, a loop clip held until the layer is stopped or broken, and a close clip; any
    // of the three may be missing.
    class OpenLoopCloseLayer final : public IAnimationLayer {
    public:
        OpenLoopCloseLayer(std::string open, std::string loop, std::string close, int priority)
            : open(std::move(open)), loop(std::move(loop)), close(std::move(close)), layerPriority(priority) {
        }

        const std::string open;
        const std::string loop;
        const std::string close;

        int priority() const override { return layerPriority; }
        bool isComplete() const override { return complete; }
        bool toComplete() const { return stopRequested; }
        Kovrel::Routine Play(std::shared_ptr<LevelContentAnimator> animator,
                             std::function<bool()> isBroken) override;
        // The layer closes and completes at the end of its current sequence.
        void Stop() override { stopRequested = true; }

    private:
        static Kovrel::Routine PlayOf(std::shared_ptr<OpenLoopCloseLayer> self,
                                      std::shared_ptr<LevelContentAnimator> animator,
                                      std::function<bool()> isBroken);

        const int layerPriority;
        bool complete = false;
        bool stopRequested = false;
    };

    // Takes the clip and sound players of the content's body (on its root or below), when it has
    // one; either may be missing.
    explicit LevelContentAnimator(const std::shared_ptr<LevelContent>& levelContent);

    // The clip player and sound player of the body; none when the body has none.
    std::shared_ptr<Platform::ClipPlayer> animator;
    std::shared_ptr<Platform::SoundPlayer> sound;

    std::shared_ptr<LevelContent> levelContent() const { return owner.lock(); }
    const std::shared_ptr<PuzzleSimulation>& simulation() const { return currentSimulation; }
    void SetSimulation(std::shared_ptr<PuzzleSimulation> value) { currentSimulation = std::move(value); }

    // False without a live clip player or for the empty name; else whether the body has the clip.
    bool HasClip(const std::string& clip) const;
    // Plays the sound of the name when sounds are allowed and the body has a sound player.
    void PlaySound(const std::string& clip);

    // Asks for the clip's sound, then adds a one-shot layer for the clip and answers it; none
    // when animations are off, the body has no clip player or the content is off its field.
    // While the playing layer is a one-shot of the same clip that is not complete, answers that
    // layer and adds nothing.
    std::shared_ptr<OneShotLayer> PlayClip(const std::string& clip);
    // PlayClip, then waits until its layer is complete; ends at once when there is none.
    Kovrel::Routine PlayClipAndWait(const std::string& clip);
    // Adds an open/loop/close layer of the priority and answers it; none under the same
    // conditions as PlayClip.
    std::shared_ptr<OpenLoopCloseLayer> PlayOpenLoopClose(const std::string& open, const std::string& loop,
                                                          const std::string& close, int priority);

    // Takes a listed layer out and stops it; none or a layer not listed changes nothing. Does
    // not start scheduling.
    void Stop(const std::shared_ptr<IAnimationLayer>& layer);
    // Stops a listed layer and, when it is the current one, waits until it is complete.
    Kovrel::Routine StopAndWait(std::shared_ptr<IAnimationLayer> layer);
    // Waits while the current layer is not complete.
    Kovrel::Routine Wait();
    // Stops every layer, then waits like Wait.
    Kovrel::Routine StopAllAndWait();
    // Stops every layer, drops the playing clip at once and ends scheduling. The layer that was
    // playing finishes by itself: a one-shot at once, an open/loop/close with its close clip.
    void StopAllImmediate();

    // Whether any layer is listed.
    bool IsPlaying() const { return !layers.empty(); }
    // Whether a layer is listed or the current one is still finishing (a stopped layer playing
    // its close clip); a blink is skipped while one is.
    bool HasActiveLayer() const;

    const std::vector<std::shared_ptr<IAnimationLayer>>& Layers() const { return layers; }
    const std::shared_ptr<IAnimationLayer>& CurrentLayer() const { return currentlayer; }

private:
    struct LayerRun;
    class LogicMark;

    // The clip player while its body is alive.
    Platform::ClipPlayer* LivePlayer() const;
    bool AllowsAnimations() const;
    bool AllowsSounds() const;
    std::shared_ptr<Field> OwnerField() const;

    void Add(const std::shared_ptr<IAnimationLayer>& layer);
    void Animate();
    // Plays the clip's sound, then starts the clip once or looped.
    void PlayClipInternal(const std::string& clip, bool looped);
    // The clip player's play-and-wait for the clip; nothing when it cannot play it.
    Kovrel::Routine PlayClipAndWaitInternal(const std::string& clip);

    static Kovrel::Routine Logic(std::shared_ptr<LevelContentAnimator> self, std::uint64_t run);
    static Kovrel::Routine RunLayer(std::shared_ptr<IAnimationLayer> layer,
                                    std::shared_ptr<LevelContentAnimator> self,
                                    std::shared_ptr<LayerRun> run);
    static Kovrel::Routine PlayClipAndWaitOf(std::shared_ptr<LevelContentAnimator> self, std::string clip);
    static Kovrel::Routine StopAndWaitOf(std::shared_ptr<LevelContentAnimator> self,
                                         std::shared_ptr<IAnimationLayer> layer);
    static Kovrel::Routine WaitOf(std::shared_ptr<LevelContentAnimator> self);
    static Kovrel::Routine StopAllAndWaitOf(std::shared_ptr<LevelContentAnimator> self);

    std::weak_ptr<LevelContent> owner;
    std::shared_ptr<PuzzleSimulation> currentSimulation;
    std::vector<std::shared_ptr<IAnimationLayer>> layers;
    bool isDirty = false;
    // The scheduling routine and the field that runs it; logicRun numbers the run, 0 while idle.
    Platform::RoutineHandle logic;
    std::weak_ptr<Field> logicField;
    std::uint64_t logicRun = 0;
    std::uint64_t lastLogicRun = 0;
    // The layer scheduling took last; kept when scheduling ends.
    std::shared_ptr<IAnimationLayer> currentlayer;
};

} // namespace KMatchThree::Core
