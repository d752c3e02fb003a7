#include "platform/ClipPlayer.h"

#include "platform/ClipLibrary.h"
#include "platform/ClipSampler.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

namespace {

// Every player that exists, in the order they were made. Players enter in their constructor and
// leave in their destructor, so the list never holds a dangling one. Never destroyed: players
// held by other process-wide objects (the asset catalogue's templates) leave it at exit.
std::vector<ClipPlayer*>& Players() {
    static auto* players = new std::vector<ClipPlayer*>();
    return *players;
}

void NotifyTree(const SceneObject& object) {
    for (auto& component : std::vector(object.Components()))
        component->OnAnimate();
    for (auto& child : std::vector(object.Children()))
        NotifyTree(*child);
}

} // namespace

ClipPlayer::ClipPlayer() { Players().push_back(this); }

ClipPlayer::ClipPlayer(const ClipPlayer& other) : ComponentOf<ClipPlayer>(other) {
    Players().push_back(this);
}

ClipPlayer::~ClipPlayer() { std::erase(Players(), this); }

void ClipPlayer::AdvanceAll(float deltaSeconds) {
    if (!(deltaSeconds > 0))
        return;
    // Held for the whole frame: an event handler may destroy bodies or make new players, and
    // those made during the frame start moving with the next one.
    std::vector<std::shared_ptr<ClipPlayer>> live;
    live.reserve(Players().size());
    for (ClipPlayer* player : Players())
        if (auto held = player->weak_from_this().lock())
            live.push_back(std::static_pointer_cast<ClipPlayer>(held));
    for (auto& player : live)
        player->Advance(deltaSeconds);
}

std::shared_ptr<ClipLibrary> ClipPlayer::Library() const {
    auto object = Owner();
    return object ? object->GetComponent<ClipLibrary>() : nullptr;
}

bool ClipPlayer::HasClip(const std::string& clipName) const {
    auto library = Library();
    return library && library->Has(clipName);
}

void ClipPlayer::Play(const std::string& clipName, WrapMode wrapMode) {
    auto library = Library();
    auto found = library ? library->Find(clipName) : nullptr;
    if (!found)
        return;
    clip = found;
    mode = wrapMode;
    time = 0;
    eventTime = -1;
    completing = false;
    if (auto object = Owner())
        found->Sample(*object, 0);
}

Kovrel::Routine ClipPlayer::PlayAndWait(const std::string& clipName) {
    if (!HasClip(clipName))
        return {};
    return PlayAndWaitOf(std::static_pointer_cast<ClipPlayer>(shared_from_this()), clipName);
}

void ClipPlayer::Complete() {
    if (clip)
        completing = true;
}

Kovrel::Routine ClipPlayer::CompleteAndWait(const std::string& clipName) {
    return CompleteAndWaitOf(std::static_pointer_cast<ClipPlayer>(shared_from_this()), clipName);
}

Kovrel::Routine ClipPlayer::WaitWhilePlaying() {
    return WaitWhilePlayingOf(std::static_pointer_cast<ClipPlayer>(shared_from_this()));
}

void ClipPlayer::Stop() {
    clip.reset();
    completing = false;
}

void ClipPlayer::ShowFirstFrame(const std::string& clipName) {
    if (auto object = Owner())
        ClipSampler::SampleNormalized(*object, clipName, 0);
}

void ClipPlayer::ShowLastFrame(const std::string& clipName) {
    if (auto object = Owner())
        ClipSampler::SampleNormalized(*object, clipName, 1);
}

void ClipPlayer::NotifyAnimate() const {
    if (auto object = Owner())
        NotifyTree(*object);
}

void ClipPlayer::OnDestroy() { Stop(); }

bool ClipPlayer::ActiveInHierarchy() const {
    auto object = Owner();
    return object && !object->IsDestroyed() && object->ActiveInHierarchy();
}

void ClipPlayer::Advance(float deltaSeconds) {
    if (!clip || !IsEnabled() || IsDestroyed() || !ActiveInHierarchy())
        return;
    auto object = Owner();
    // Held: sampling and the event handlers may replace or drop the clip.
    std::shared_ptr<Clip> playing = clip;
    const float length = std::max(playing->length, 0.0f);
    float from = eventTime;
    time += deltaSeconds;

    if (mode == WrapMode::Once || completing) {
        bool ended = time >= length;
        if (ended) {
            time = length;
            clip.reset();
            completing = false;
        } else {
            eventTime = time;
        }
        playing->Sample(*object, time);
        for (auto& event : playing->EventsBetween(from, time))
            onClipEvent.Raise(*event);
        return;
    }

    if (length <= 0) {
        // A looped pose: it holds its one frame and reports its events once.
        time = 0;
        eventTime = 0;
        playing->Sample(*object, 0);
        for (auto& event : playing->EventsBetween(from, 0))
            onClipEvent.Raise(*event);
        return;
    }

    auto passed = playing->EventsBetween(from, std::min(time, length));
    if (time >= length) {
        time = std::fmod(time, length);
        auto next = playing->EventsBetween(-1, time);
        passed.insert(passed.end(), next.begin(), next.end());
    }
    eventTime = time;
    playing->Sample(*object, time);
    for (auto& event : passed)
        onClipEvent.Raise(*event);
}

Kovrel::Routine ClipPlayer::PlayAndWaitOf(std::shared_ptr<ClipPlayer> self, std::string clipName) {
    self->Play(clipName, WrapMode::Once);
    co_yield WaitWhileClipPlays(self, clipName);
}

Kovrel::Routine ClipPlayer::CompleteAndWaitOf(std::shared_ptr<ClipPlayer> self, std::string clipName) {
    if (!self->IsPlaying(clipName))
        co_return;
    self->Complete();
    co_yield WaitWhileClipPlays(self, clipName);
}

// The conditions are named before they are yielded: g++ 12 destroys a capturing lambda that is a
// temporary of a co_yield expression twice.
Kovrel::Routine ClipPlayer::WaitWhileClipPlays(std::shared_ptr<ClipPlayer> self, std::string clipName) {
    auto playing = [self, clipName] { return self->IsPlaying(clipName) && self->ActiveInHierarchy(); };
    co_yield Kovrel::WaitWhile(playing);
}

Kovrel::Routine ClipPlayer::WaitWhilePlayingOf(std::shared_ptr<ClipPlayer> self) {
    auto playing = [self] { return self->IsPlaying() && self->ActiveInHierarchy(); };
    co_yield Kovrel::WaitWhile(playing);
}

} // namespace Platform
