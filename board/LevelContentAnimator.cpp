#include "board/LevelContentAnimator.h"

#include "board/Field.h"
#include "board/LevelContent.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SoundPlayer.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::ClipPlayer;

// What the scheduling routine and the routine of the layer it plays share: the break flag it
// raises and the mark that the layer's routine is over (set even when that routine is stopped).
struct LevelContentAnimator::LayerRun {
    bool broken = false;
    bool ended = false;
};

// Marks the scheduling run over however its routine ends (done, stopped, or dropped with its
// field), unless a newer run has taken its place.
class LevelContentAnimator::LogicMark {
public:
    LogicMark(LevelContentAnimator& animator, std::uint64_t run) : animator(animator), run(run) {}
    ~LogicMark() {
        if (animator.logicRun == run) {
            animator.logicRun = 0;
            animator.logic = {};
        }
    }
    LogicMark(const LogicMark&) = delete;
    LogicMark& operator=(const LogicMark&) = delete;

private:
    LevelContentAnimator& animator;
    std::uint64_t run;
};

namespace {

// Marks the end of a layer's routine however it ends.
class EndMark {
public:
    explicit EndMark(bool& ended) : ended(ended) {}
    ~EndMark() { ended = true; }
    EndMark(const EndMark&) = delete;
    EndMark& operator=(const EndMark&) = delete;

private:
    bool& ended;
};

} // namespace

// Waits are yielded with named conditions throughout: g++ 12 destroys a capturing lambda that is
// a temporary of a co_yield expression twice.

LevelContentAnimator::LevelContentAnimator(const std::shared_ptr<LevelContent>& levelContent)
    : owner(levelContent) {
    if (!levelContent)
        return;
    // The body may still be inactive while its content joins the field.
    if (auto body = levelContent->BodyObject()) {
        animator = body->GetComponentInChildren<ClipPlayer>(true);
        sound = body->GetComponentInChildren<Platform::SoundPlayer>(true);
    }
}

ClipPlayer* LevelContentAnimator::LivePlayer() const {
    return animator && !animator->IsDestroyed() && animator->Owner() ? animator.get() : nullptr;
}

bool LevelContentAnimator::AllowsAnimations() const {
    return currentSimulation && currentSimulation->AllowAnimations();
}

bool LevelContentAnimator::AllowsSounds() const {
    return currentSimulation && currentSimulation->AllowSounds();
}

std::shared_ptr<Field> LevelContentAnimator::OwnerField() const {
    auto content = owner.lock();
    return content ? content->field() : nullptr;
}

bool LevelContentAnimator::HasClip(const std::string& clip) const {
    auto* player = LivePlayer();
    return player && !clip.empty() && player->HasClip(clip);
}

void LevelContentAnimator::PlaySound(const std::string& clip) {
    if (AllowsSounds() && sound && !sound->IsDestroyed())
        sound->Play(clip);
}

bool LevelContentAnimator::HasActiveLayer() const {
    return !layers.empty() || (currentlayer && !currentlayer->isComplete());
}

std::shared_ptr<LevelContentAnimator::OneShotLayer> LevelContentAnimator::PlayClip(const std::string& clip) {
    PlaySound(clip);
    // Without a field nothing would ever run the layer, so a waiter would wait for ever.
    if (!AllowsAnimations() || !LivePlayer() || !OwnerField())
        return nullptr;
    if (auto playing = std::dynamic_pointer_cast<OneShotLayer>(currentlayer);
        playing && playing->clip == clip && !playing->isComplete())
        return playing;
    auto layer = std::make_shared<OneShotLayer>(clip);
    Add(layer);
    return layer;
}

Routine LevelContentAnimator::PlayClipAndWait(const std::string& clip) {
    return PlayClipAndWaitOf(shared_from_this(), clip);
}

Routine LevelContentAnimator::PlayClipAndWaitOf(std::shared_ptr<LevelContentAnimator> self,
                                                std::string clip) {
    auto layer = self->PlayClip(clip);
    if (!layer)
        co_return;
    auto complete = [layer] { return layer->isComplete(); };
    co_yield Kovrel::WaitUntil(complete);
}

std::shared_ptr<LevelContentAnimator::OpenLoopCloseLayer>
LevelContentAnimator::PlayOpenLoopClose(const std::string& open, const std::string& loop,
                                        const std::string& close, int priority) {
    if (!AllowsAnimations() || !LivePlayer() || !OwnerField())
        return nullptr;
    auto layer = std::make_shared<OpenLoopCloseLayer>(open, loop, close, priority);
    Add(layer);
    return layer;
}

void LevelContentAnimator::Add(const std::shared_ptr<IAnimationLayer>& layer) {
    layers.push_back(layer);
    // Stable, so a new layer goes after the waiting layers of its priority and never breaks one.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
    Animate();
}

void LevelContentAnimator::Animate() {
    isDirty = true;
    if (logicRun != 0)
        return;
    auto running = OwnerField();
    if (!running)
        return;
    // Marked before the first step, so that whatever that step sets off starts no second run.
    const std::uint64_t run = ++lastLogicRun;
    logicRun = run;
    logicField = running;
    auto handle = running->Scheduler().Start(Logic(shared_from_this(), run));
    if (logicRun == run)
        logic = handle;
}

void LevelContentAnimator::Stop(const std::shared_ptr<IAnimationLayer>& layer) {
    if (!layer)
        return;
    auto found = std::find(layers.begin(), layers.end(), layer);
    if (found == layers.end())
        return;
    layers.erase(found);
    layer->Stop();
    isDirty = true;
}

Routine LevelContentAnimator::StopAndWait(std::shared_ptr<IAnimationLayer> layer) {
    return StopAndWaitOf(shared_from_this(), std::move(layer));
}

Routine LevelContentAnimator::StopAndWaitOf(std::shared_ptr<LevelContentAnimator> self,
                                            std::shared_ptr<IAnimationLayer> layer) {
    if (!layer || std::find(self->layers.begin(), self->layers.end(), layer) == self->layers.end())
        co_return;
    self->Stop(layer);
    if (layer == self->currentlayer)
        co_yield WaitOf(self);
}

Routine LevelContentAnimator::Wait() { return WaitOf(shared_from_this()); }

Routine LevelContentAnimator::WaitOf(std::shared_ptr<LevelContentAnimator> self) {
    auto running = [self] { return self->currentlayer && !self->currentlayer->isComplete(); };
    co_yield Kovrel::WaitWhile(running);
}

Routine LevelContentAnimator::StopAllAndWait() { return StopAllAndWaitOf(shared_from_this()); }

Routine LevelContentAnimator::StopAllAndWaitOf(std::shared_ptr<LevelContentAnimator> self) {
    auto stopped = std::move(self->layers);
    self->layers.clear();
    for (auto& layer : stopped)
        layer->Stop();
    self->isDirty = true;
    co_yield WaitOf(self);
}

void LevelContentAnimator::StopAllImmediate() {
    auto stopped = std::move(layers);
    layers.clear();
    for (auto& layer : stopped)
        layer->Stop();
    isDirty = true;
    if (auto* player = LivePlayer())
        player->Stop();
    if (auto running = logicField.lock(); running && logicRun != 0)
        running->Scheduler().Stop(logic);
    logic = {};
    logicRun = 0;
}

void LevelContentAnimator::PlayClipInternal(const std::string& clip, bool looped) {
    PlaySound(clip);
    if (auto* player = LivePlayer(); player && AllowsAnimations())
        player->Play(clip, looped ? ClipPlayer::WrapMode::Loop : ClipPlayer::WrapMode::Once);
}

Routine LevelContentAnimator::PlayClipAndWaitInternal(const std::string& clip) {
    if (auto* player = LivePlayer(); player && AllowsAnimations())
        return player->PlayAndWait(clip);
    return {};
}

Routine LevelContentAnimator::Logic(std::shared_ptr<LevelContentAnimator> self, std::uint64_t run) {
    LogicMark mark(*self, run);
    // StopAllImmediate may end this run from inside one of its own steps.
    auto superseded = [&self, run] { return self->logicRun != run; };
    for (;;) {
        if (self->layers.empty() || superseded())
            co_return;
        // A clip that an earlier layer left running, or one started outside the animator, ends
        // its cycle before the next layer plays.
        if (auto* player = self->LivePlayer(); player && player->IsPlaying()) {
            player->Complete();
            co_yield player->WaitWhilePlaying();
        }
        if (self->layers.empty() || superseded())
            continue;
        auto current = self->layers.front();
        self->currentlayer = current;
        if (!current->isComplete()) {
            auto field = self->logicField.lock();
            if (!field)
                co_return;
            auto layerRun = std::make_shared<LayerRun>();
            field->Scheduler().Start(RunLayer(current, self, layerRun));
            field.reset();
            const bool endedAtOnce = layerRun->ended;
            while (!layerRun->ended) {
                if (superseded())
                    co_return;
                if (self->isDirty && (self->layers.empty() || self->layers.front() != current))
                    layerRun->broken = true;
                co_yield Kovrel::NextFrame{};
            }
            self->isDirty = false;
            // A layer that gives up at once without completing would otherwise be played
            // again and again within this one step.
            if (endedAtOnce && !current->isComplete())
                co_yield Kovrel::NextFrame{};
        }
        if (current->isComplete())
            std::erase(self->layers, current);
    }
}

Routine LevelContentAnimator::RunLayer(std::shared_ptr<IAnimationLayer> layer,
                                       std::shared_ptr<LevelContentAnimator> self,
                                       std::shared_ptr<LayerRun> run) {
    EndMark mark(run->ended);
    std::function<bool()> isBroken = [run] { return run->broken; };
    co_yield layer->Play(self, isBroken);
}

Routine LevelContentAnimator::OneShotLayer::Play(std::shared_ptr<LevelContentAnimator> animator,
                                                 std::function<bool()>) {
    started = true;
    return PlayOf(std::static_pointer_cast<OneShotLayer>(shared_from_this()), std::move(animator));
}

void LevelContentAnimator::OneShotLayer::Stop() {
    if (!started)
        complete = true;
}

Routine LevelContentAnimator::OneShotLayer::PlayOf(std::shared_ptr<OneShotLayer> self,
                                                   std::shared_ptr<LevelContentAnimator> animator) {
    if (self->clip.empty()) {
        self->complete = true;
        co_return;
    }
    // The second request for this sound; the sound player drops it when PlayClip's came just now.
    animator->PlaySound(self->clip);
    co_yield animator->PlayClipAndWaitInternal(self->clip);
    self->complete = true;
}

Routine LevelContentAnimator::OpenLoopCloseLayer::Play(std::shared_ptr<LevelContentAnimator> animator,
                                                       std::function<bool()> isBroken) {
    return PlayOf(std::static_pointer_cast<OpenLoopCloseLayer>(shared_from_this()), std::move(animator),
                  std::move(isBroken));
}

Routine LevelContentAnimator::OpenLoopCloseLayer::PlayOf(std::shared_ptr<OpenLoopCloseLayer> self,
                                                         std::shared_ptr<LevelContentAnimator> animator,
                                                         std::function<bool()> isBroken) {
    auto broken = [isBroken] { return isBroken && isBroken(); };
    if (animator->HasClip(self->open)) {
        animator->PlaySound(self->open);
        co_yield animator->PlayClipAndWaitInternal(self->open);
    }

    bool looping = false;
    if (animator->HasClip(self->loop)) {
        animator->PlayClipInternal(self->loop, true);
        // A loop that could not start (animations switched off meanwhile) holds like a missing one.
        auto* player = animator->LivePlayer();
        looping = player && player->IsPlaying(self->loop);
    }
    if (looping) {
        auto player = animator->animator;
        auto holding = [player, self, broken] {
            return player->IsPlaying(self->loop) && !broken() && !self->stopRequested;
        };
        co_yield Kovrel::WaitWhile(holding);
        co_yield player->CompleteAndWait(self->loop);
    } else {
        auto released = [self, broken] { return broken() || self->stopRequested; };
        co_yield Kovrel::WaitUntil(released);
    }

    if (animator->HasClip(self->close)) {
        animator->PlaySound(self->close);
        co_yield animator->PlayClipAndWaitInternal(self->close);
    }
    if (self->stopRequested)
        self->complete = true;
}

} // namespace KMatchThree::Core
