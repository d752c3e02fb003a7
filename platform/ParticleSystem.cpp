#include "platform/ParticleSystem.h"

#include "platform/EngineTime.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

namespace {
double Now() { return EngineTime::Current().Time(); }
} // namespace

void ParticleSystem::Play() {
    // A cleared system starts afresh; a playing one goes on.
    if (IsPlaying() && clearedAt < playedAt)
        return;
    clearedAt = -1;
    playing = true;
    playedAt = Now();
}

void ParticleSystem::Stop() {
    if (!IsPlaying())
        return;
    playing = false;
    stoppedAt = Now();
}

void ParticleSystem::Clear() { clearedAt = Now(); }

bool ParticleSystem::IsPlaying() const {
    // Engine time that went back (a restarted run reusing a pooled body) ends the old play.
    const double played = Now() - playedAt;
    return playing && played >= 0 && (looping || played < duration);
}

double ParticleSystem::EmittedUntil() const {
    if (playedAt < 0 || !emission)
        return -1;
    if (playing)
        return looping ? Now() : std::min(Now(), playedAt + duration);
    return stoppedAt;
}

bool ParticleSystem::IsAlive() const {
    if (IsPlaying())
        return true;
    // The last particles live their time, unless they were cleared.
    const double last = EmittedUntil();
    return last >= 0 && last > clearedAt && Now() >= playedAt && Now() < last + startLifetime;
}

void ParticleSystem::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("duration", duration);
    writer.Write("startLifetime", startLifetime);
    writer.Write("looping", looping);
}

void ParticleSystem::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("duration", duration);
    reader.Read("startLifetime", startLifetime);
    reader.Read("looping", looping);
}

} // namespace Platform
