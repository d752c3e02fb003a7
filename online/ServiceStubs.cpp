/*
 * Stands in for the outside services: sign-in fails at once, the login labels read "False", and
 * the two login modules are saved and loaded by key. AuthData stamps itself with the local time
 * when built, and a later Deserialize can replace that stamp. PlayfabIntegration reaches its
 * AuthData through the player's save container.
 */
#include "online/ServiceStubs.h"

#include "meta/PlayerData.h"
#include "platform/LabelValues.h"
#include "platform/SaveContainer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <chrono>
#include <ctime>

namespace Kovrel::Services {

namespace {

// The device's wall clock in its own time zone (a date stamp only; nothing compares it).
DateTime LocalNow() {
    constexpr std::int64_t unixEpochTicks = 621355968000000000LL;
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills tm_gmtoff, the zone's offset in seconds at this moment, daylight saving included.
    localtime_r(&seconds, &local);
    // A microsecond is ten ticks. The zone offset is added below in the same unit: one hour east
    // adds 3600 times TicksPerSecond.
    auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() * 10;
    return {unixEpochTicks + ticks + static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond,
            DateTimeKind::Local};
}

} // namespace

AuthData::AuthData() : tokenExpires(LocalNow()) {}

void AuthData::Serialize(Serialization::Writer& writer) const {
    writer.Write("token", token);
    writer.Write("ticket", ticket);
    writer.Write("playfabID", playfabID);
    writer.Write("tokenExpires", tokenExpires);
    writer.Write("username", username);
}

// The keys must match those in Serialize exactly, as they are what ties a saved value to its
// member.
void AuthData::Deserialize(Serialization::Reader& reader) {
    reader.Read("token", token);
    reader.Read("ticket", ticket);
    reader.Read("playfabID", playfabID);
    reader.Read("tokenExpires", tokenExpires);
    reader.Read("username", username);
}

void AuthApple::Serialize(Serialization::Writer& writer) const {
    writer.Write("code", code);
    writer.Write("token", token);
    writer.Write("nickname", nickname);
    writer.Write("email", email);
    writer.Write("userID", userID);
}

void AuthApple::Deserialize(Serialization::Reader& reader) {
    reader.Read("code", code);
    reader.Read("token", token);
    reader.Read("nickname", nickname);
    reader.Read("email", email);
    reader.Read("userID", userID);
}

void FacebookIntegration::SignIn(const std::function<void(const std::string&)>&, const std::function<void()>& onFailed) {
    if (onFailed)
        onFailed();
}

// Constructing the object is enough to register both label values, even though the integration
// reports no SDK.
PlayfabIntegration::PlayfabIntegration() {
    Platform::LabelValues::SetProvider("IsLoggedIn", [] { return std::string("False"); });
    Platform::LabelValues::SetProvider("HasLoginFeature", [] { return std::string("False"); });
}

// Asks the container on each call and keeps no copy, so the result follows the container's current
// module.
std::shared_ptr<AuthData> PlayfabIntegration::authData() const {
    return KMatchThree::Meta::PlayerData::Container().Get<AuthData>();
}

// Decided when compiling, not by asking the running system.
bool SignInWithAppleIntegration::IsSupportedPlatform() {
#if defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

} // namespace Kovrel::Services
