/*
 * Turns a sound name into one play: the name is looked up in the library beside the player,
 * compared with the time of its last play, then handed to the sink or recorded. The repeat times
 * belong to each player, while the sink and the record are shared by the whole process.
 */
#include "platform/SoundPlayer.h"

#include "platform/AudioLevels.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SoundLibrary.h"

#include <cmath>

namespace Platform {

namespace {

std::vector<SoundPlayer::PlayedSound>& PlayedList() {
    static std::vector<SoundPlayer::PlayedSound> played;
    return played;
}

std::shared_ptr<ISoundSink>& SinkSlot() {
    static std::shared_ptr<ISoundSink> sink;
    return sink;
}

} // namespace

std::shared_ptr<SoundLibrary> SoundPlayer::Library() const {
    auto object = Owner();
    return object ? object->GetComponent<SoundLibrary>() : nullptr;
}

bool SoundPlayer::HasSound(const std::string& soundName) const {
    auto library = Library();
    return library && library->Has(soundName);
}

bool SoundPlayer::Play(const std::string& soundName) {
    if (!IsActiveAndEnabled())
        return false;
    auto library = Library();
    auto sound = library ? library->Find(soundName) : nullptr;
    if (!sound)
        return false;
    const double now = EngineTime::Current().Time();
    auto last = lastPlayed.find(soundName);
    // Measured both ways: a clock that was reset to an earlier time must not silence a name.
    if (last != lastPlayed.end() && std::fabs(now - last->second) < RepeatWindow)
        return false;
    // Stored only when the play goes ahead, so dropped repeats do not stretch the window: after a
    // play at 1.00, a request at 1.02 is dropped and one at 1.04 plays.
    lastPlayed[soundName] = now;
    if (auto sink = SinkSlot()) {
        // The output hears it at the player's sounds volume.
        Sound heard = *sound;
        // Scaled on a copy, because the library's sound is shared and would be scaled again at
        // every play.
        heard.volume *= AudioLevels::SoundsVolume();
        sink->Play(heard);
    } else
        PlayedList().push_back({soundName, sound, now});
    return true;
}

const std::vector<SoundPlayer::PlayedSound>& SoundPlayer::Played() { return PlayedList(); }

void SoundPlayer::ClearPlayed() { PlayedList().clear(); }

const std::shared_ptr<ISoundSink>& SoundPlayer::Sink() { return SinkSlot(); }

void SoundPlayer::SetSink(std::shared_ptr<ISoundSink> sink) { SinkSlot() = std::move(sink); }

} // namespace Platform
