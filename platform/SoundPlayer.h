#pragma once

#include "platform/Component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Plays the named sounds of a body from the SoundLibrary beside it on the same object. A repeat
// of the same name within RepeatWindow seconds of engine time is dropped, so that two requests
// for one moment (a content's animator asks for the sound of a clip and again when the clip
// starts) make one sound. Every played sound goes to the sink at the player's sounds volume
// (AudioLevels); the window face sets the sink to its SDL audio output. Headless (no sink) it is
// kept instead in a process-wide list that tests read and clear, so a running game never piles
// up a record. Only a player that is active and enabled
// on a live object makes sound. Main thread only.
namespace Platform {

class Sound;
class SoundLibrary;

// Where played sounds go: the audio output of the window face. Headless there is none.
class ISoundSink {
public:
    virtual ~ISoundSink() = default;
    virtual void Play(const Sound& sound) = 0;
};

class SoundPlayer : public ComponentOf<SoundPlayer> {
public:
    static constexpr double RepeatWindow = 0.03;

    // One sound as it was played.
    struct PlayedSound {
        std::string name;
        std::shared_ptr<Sound> sound;
        // Engine time of the play.
        double time = 0;
    };

    SoundPlayer() = default;
    // A copy for a copied body, with no memory of what the original played.
    SoundPlayer(const SoundPlayer& other) : ComponentOf<SoundPlayer>(other) {}

    // The sounds this player plays from: the SoundLibrary on its object; none without one.
    std::shared_ptr<SoundLibrary> Library() const;
    bool HasSound(const std::string& soundName) const;

    // Plays the sound of the name; false when it was dropped as a repeat, the library lacks the
    // name or the player is not active.
    bool Play(const std::string& soundName);

    // Every sound played without a sink since the last ClearPlayed, in order.
    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
    // The sink that hears every played sound; none for silence.
    static const std::shared_ptr<ISoundSink>& Sink();
    static void SetSink(std::shared_ptr<ISoundSink> sink);

private:
    // Engine time of the last play of each name.
    std::map<std::string, double> lastPlayed;
};

} // namespace Platform
