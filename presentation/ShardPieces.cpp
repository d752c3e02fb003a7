/*
 * Turns the stored template list into the actual piece objects and supplies the draws, scale and
 * frame time that the derived bursts use. Pieces are built on demand by Pieces(), which reuses
 * them while they are all intact and otherwise starts over. Copies are tracked apart from
 * templates, so that removal touches only what was created here.
 */
#include "presentation/ShardPieces.h"

#include "platform/EngineTime.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"

#include <algorithm>

namespace Kovrel::Effects {

void ParticleInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("transform", transform);
    writer.Write("count", count);
}

void ParticleInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("transform", transform);
    reader.Read("count", count);
}

// Settings are copied, with the infos and the curve duplicated so that editing one component
// leaves the other alone. Built pieces, impulse, clock and burst number start fresh.
ShardPieces::ShardPieces(const ShardPieces& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), Platform::Component(other),
      IShardParticles(other), Platform::IPooledBody(other), lifetime(other.lifetime),
      initialScale(other.initialScale), initialSpeedX(other.initialSpeedX), initialSpeedY(other.initialSpeedY),
      rotation(other.rotation) {
    for (auto& info : other.particleInfos)
        if (info)
            particleInfos.push_back(std::make_shared<ParticleInfo>(*info));
    if (other.scaleOverLivetime)
        scaleOverLivetime = std::make_shared<Platform::AnimationCurve>(*other.scaleOverLivetime);
}

float ShardPieces::Draw(Platform::FloatSpan span) { return Kovrel::KRandom::main()->Range(span.min, span.max); }

// At age 0.5 of a lifetime of 2 the curve is read at 0.25. The test on the lifetime also avoids
// dividing by zero. Without a curve the factor is 1.
float ShardPieces::ScaleAt(float age, float pieceLifetime) const {
    float progress = pieceLifetime > 0 ? age / pieceLifetime : 1.0f;
    return scaleOverLivetime ? scaleOverLivetime->Evaluate(progress) : 1.0f;
}

float ShardPieces::FrameTime() const {
    if (auto space = time.lock())
        return space->Clock().DeltaTime();
    return Platform::EngineTime::Current().DeltaTime();
}

// An empty list that has been built counts as whole, so a body without usable templates is not
// searched on every call.
bool ShardPieces::PiecesWhole() const {
    return built && std::none_of(particles.begin(), particles.end(), [](auto& piece) { return piece->IsDestroyed(); });
}

// Counts of 3 and 2 give five pieces, three of them copies. Later changes to `particleInfos` show
// only after DestroyParticles or once a piece has been destroyed.
const std::vector<std::shared_ptr<Platform::SceneObject>>& ShardPieces::Pieces() {
    if (PiecesWhole())
        return particles;
    // Removes the survivors of a partly destroyed set first, or the rebuild would add to them.
    DestroyParticles();
    auto owner = Owner();
    // `built` stays false here, so a later call with an owner tries again.
    if (!owner)
        return particles;
    for (auto& info : particleInfos) {
        if (!info || info->count <= 0)
            continue;
        auto piece = info->transform.empty() ? nullptr : owner->Find(info->transform);
        if (!piece || piece->IsDestroyed())
            continue;
        particles.push_back(piece);
        // Beside the template, so the copies start where it stands; they keep its name.
        auto parent = piece->Parent();
        // Starts at 1 because the template is itself the first piece.
        for (int i = 1; i < info->count; ++i) {
            auto copy = Platform::SceneObject::Instantiate(*piece, parent);
            particles.push_back(copy);
            copies.push_back(copy);
        }
    }
    // Set before the notification, so an override that calls Pieces() gets this list instead of
    // starting another build.
    built = true;
    OnPiecesBuilt();
    return particles;
}

void ShardPieces::DestroyParticles() {
    for (auto& copy : copies)
        copy->Destroy();
    copies.clear();
    particles.clear();
    built = false;
}

// Clear is the derived kind's own and need not touch the impulse, hence the separate reset.
void ShardPieces::Rollout() {
    Clear();
    impulse = {};
}

void ShardPieces::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("particleInfos", particleInfos);
    writer.Write("lifetime", lifetime);
    writer.Write("initialScale", initialScale);
    writer.Write("scaleOverLivetime", scaleOverLivetime);
    writer.Write("initialSpeedX", initialSpeedX);
    writer.Write("initialSpeedY", initialSpeedY);
    writer.Write("rotation", rotation);
}

void ShardPieces::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // An absent entry keeps the current list. A present one replaces it, and null elements are
    // dropped.
    if (reader.FindEntry("particleInfos")) {
        particleInfos = reader.ReadCollection<std::shared_ptr<ParticleInfo>>("particleInfos").ToList();
        std::erase(particleInfos, nullptr);
    }
    reader.Read("lifetime", lifetime);
    reader.Read("initialScale", initialScale);
    if (reader.FindEntry("scaleOverLivetime")) {
        std::shared_ptr<Platform::AnimationCurve> curve;
        // A null or unreadable curve leaves the existing one in place.
        if (reader.Read("scaleOverLivetime", curve) && curve)
            scaleOverLivetime = curve;
    }
    reader.Read("initialSpeedX", initialSpeedX);
    reader.Read("initialSpeedY", initialSpeedY);
    reader.Read("rotation", rotation);
}

} // namespace Kovrel::Effects
