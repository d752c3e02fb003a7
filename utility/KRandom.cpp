/*
 * Seeds generators from the clock, holds the two shared generators and reads a generator back from
 * its stored text. A clock-seeded generator uses one tick reading as both seed and `last`, taken
 * from a replaceable source or else from local wall time. Each shared generator is built on first
 * use, so a tick source has to be set before the first call of `main()` to affect it. Stored text
 * is split at its dots, and a strict integer parser throws on malformed numbers.
 */
#include "utility/KRandom.h"

#include "utility/DateTime.h"
#include "utility/Errors.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace Kovrel {

namespace {

// Ticks from 1 January of the year 1 to 1 January 1970.
constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;

std::int64_t LocalTicksNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceEpoch =
        duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch());
    // The offset is in seconds east of UTC, so adding it turns the UTC count into local time.
    return UnixEpochTicks + sinceEpoch.count() +
           static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

KRandom::TickSource& CurrentTickSource() {
    static KRandom::TickSource source;
    return source;
}

std::int64_t ReadTicks() {
    auto& source = CurrentTickSource();
    return source ? source() : LocalTicksNow();
}

bool IsNumberSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A signed 64-bit decimal integer with optional white space around it and a leading sign.
std::int64_t ParseInt64(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsNumberSpace(text[begin]))
        ++begin;
    while (end > begin && IsNumberSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Catches empty, blank and sign-only text, which would otherwise pass the digit loop as 0.
    if (begin == end)
        throw FormatError("The stored generator text \"" + std::string(text) + "\" is not a number");
    // Gathered as a magnitude, so that the most negative value fits too.
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (std::size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            throw FormatError("The stored generator text \"" + std::string(text) + "\" is not a number");
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the magnitude cannot wrap. With the positive limit,
        // 922337203685477580 may still take a 7 but not an 8.
        if (magnitude > (limit - digit) / 10)
            throw OutOfRangeError("Value was either too large or too small for an Int64.");
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, since 2^63 has no positive signed form to negate.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

} // namespace

KRandom::KRandom() : KRandom(ReadTicks()) {}

const std::shared_ptr<KRandom>& KRandom::main() {
    static const std::shared_ptr<KRandom> instance = std::make_shared<KRandom>();
    return instance;
}

const std::shared_ptr<KRandom>& KRandom::staticMain() {
    static const std::shared_ptr<KRandom> instance = std::make_shared<KRandom>(12, 12);
    return instance;
}

void KRandom::SetTickSource(TickSource source) {
    CurrentTickSource() = std::move(source);
}

std::optional<KRandom> KRandom::FromStoredText(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty parts are kept: empty text still yields parts[0], and "5." fails on its empty second
    // part.
    while (true) {
        std::size_t stop = text.find('.', start);
        parts.push_back(
            text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
        if (stop == std::string_view::npos)
            break;
        start = stop + 1;
    }
    // The seed is read first, so a bad seed is reported whatever the number of parts.
    std::int64_t seed = ParseInt64(parts[0]);
    // Text "0" gives seed 1 with `last` 0, which is written back as "1.0".
    if (parts.size() == 1)
        return KRandom(seed, seed);
    if (parts.size() == 2)
        return KRandom(seed, ParseInt64(parts[1]));
    return std::nullopt;
}

} // namespace Kovrel
