#pragma once

#include "platform/Clip.h"
#include "platform/Component.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <memory>
#include <string>

// Plays the named clips of a body, one at a time, from the ClipLibrary beside it on the same
// object, and samples them onto that object (the body's root) as they go. A new clip replaces the
// playing one; a name the library lacks does nothing. The player owns the clip's time: every live
// player is kept in a process-wide list and whoever runs frames calls AdvanceAll once per frame
// with the frame's engine time. A player on an object that is not active in the hierarchy, or a
// disabled player, holds its clip where it is until it is active again. Waits end when the clip
// stops or the object stops being active, so a hidden body never holds up a routine. Main thread
// only.
namespace Platform {

class ClipLibrary;

class ClipPlayer : public ComponentOf<ClipPlayer> {
public:
    enum class WrapMode {
        // Plays to the end of the clip and stops on its last frame.
        Once = 0,
        // Starts again from the beginning until completed or replaced.
        Loop = 1,
    };

    ClipPlayer();
    // A copy for a copied body: nothing is playing on it.
    ClipPlayer(const ClipPlayer& other);
    ~ClipPlayer() override;

    // Moves the clips of every live player on by `deltaSeconds` (not negative), in the order the
    // players were made.
    static void AdvanceAll(float deltaSeconds);

    // The clips this player plays from: the ClipLibrary on its object; none without one.
    std::shared_ptr<ClipLibrary> Library() const;
    bool HasClip(const std::string& clipName) const;

    // Starts the clip from its first frame (sampled at once), replacing the one playing.
    void Play(const std::string& clipName, WrapMode mode = WrapMode::Once);
    // Plays the clip once and waits while it plays; an empty routine when the player lacks the
    // clip. Runs nothing until it is stepped.
    Kovrel::Routine PlayAndWait(const std::string& clipName);

    bool IsPlaying() const { return clip != nullptr; }
    bool IsPlaying(const std::string& clipName) const { return clip && clip->name == clipName; }
    // The clip playing, or none; and its time in seconds within the current cycle.
    const std::shared_ptr<Clip>& CurrentClip() const { return clip; }
    float CurrentTime() const { return time; }
    WrapMode CurrentMode() const { return mode; }

    // Lets the playing clip end on its own: a looped clip at the end of its current cycle, a once
    // clip when it has played out.
    void Complete();
    // When the named clip is the one playing: completes it and waits while it plays. Nothing to
    // wait for otherwise. Runs nothing until it is stepped.
    Kovrel::Routine CompleteAndWait(const std::string& clipName);
    // Waits while any clip plays and the object is active in the hierarchy.
    Kovrel::Routine WaitWhilePlaying();
    // Drops the playing clip at once, leaving the pose where it is.
    void Stop();

    // Poses the body at the first or last frame of a clip without playing it; the playing clip,
    // if any, goes on from its own time at the next frame.
    void ShowFirstFrame(const std::string& clipName);
    void ShowLastFrame(const std::string& clipName);
    // Tells every component of the body that animated values changed (sampling does this for the
    // objects a clip writes; a reused body calls it after resetting its pose).
    void NotifyAnimate() const;

    // Raised for each clip event whose time the playing clip passes ("Vibrate" with its power,
    // effect cues), after the frame's pose is sampled.
    Kovrel::Event<const ClipEvent&> onClipEvent;

protected:
    void OnDestroy() override;

private:
    void Advance(float deltaSeconds);
    bool ActiveInHierarchy() const;
    void Raise(float from, float to);

    static Kovrel::Routine WaitWhileClipPlays(std::shared_ptr<ClipPlayer> self, std::string clipName);
    static Kovrel::Routine PlayAndWaitOf(std::shared_ptr<ClipPlayer> self, std::string clipName);
    static Kovrel::Routine CompleteAndWaitOf(std::shared_ptr<ClipPlayer> self, std::string clipName);
    static Kovrel::Routine WaitWhilePlayingOf(std::shared_ptr<ClipPlayer> self);

    std::shared_ptr<Clip> clip;
    WrapMode mode = WrapMode::Once;
    float time = 0;
    // The clip time up to which events were raised; below 0 before the first frame of a cycle.
    float eventTime = -1;
    bool completing = false;
};

} // namespace Platform
