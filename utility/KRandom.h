#pragma once

#include "utility/CheckSum.h"
#include "utility/KMath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

namespace Kovrel {

// The key of a random draw. No key is an unkeyed draw that advances the generator; every text, the
// empty one included, is a keyed draw that does not.
class RandomKey {
public:
    RandomKey() = default;
    RandomKey(std::nullptr_t) {}
    RandomKey(std::nullopt_t) {}
    RandomKey(const char* text) : has(text != nullptr), text(text ? text : "") {}
    RandomKey(std::string_view text) : has(true), text(text) {}
    RandomKey(const std::string& text) : has(true), text(text) {}
    RandomKey(const std::optional<std::string>& text)
        : has(text.has_value()), text(text ? std::string_view(*text) : "") {}

    bool IsNull() const { return !has; }
    bool IsNullOrEmpty() const { return !has || text.empty(); }
    std::string_view View() const { return text; }
    std::optional<std::string> Copy() const { return has ? std::optional<std::string>(text) : std::nullopt; }

private:
    bool has = false;
    std::string_view text;
};

// The random source of play and of most visual variation: a Park-Miller (minimal standard)
// generator whose draws can also be keyed by a text. A keyed draw depends only on the seed and the
// key and leaves the generator where it was, so a level can hand out independent streams ("Gameplay",
// "Shuffle_0", ...) that do not disturb each other whatever order they are drawn in. Generators are
// shared by pointer: everyone holding one advances the same state. Main thread only.
class KRandom {
public:
    using Key = RandomKey;

    // The local date and time in ticks of 100 ns since 1 January of the year 1.
    using TickSource = std::function<std::int64_t()>;

    static constexpr std::int64_t m = 2147483647;
    static constexpr std::int64_t a = 16807;

    // A seed of 0 is kept as 1 (a generator must have a base for keyed draws); `last` is kept as
    // given, so KRandom(0) draws 0 for ever from its unkeyed steps.
    KRandom(std::int64_t seed, std::int64_t last) : seed(seed == 0 ? 1 : seed), last(last) {}
    explicit KRandom(std::int64_t seed) : KRandom(seed, seed) {}
    // Seeded from the local date and time (through the tick source).
    KRandom();

    // For every draw that need not repeat between runs; seeded from the clock when first used.
    static const std::shared_ptr<KRandom>& main();
    // Seed 12, the same sequence in every run.
    static const std::shared_ptr<KRandom>& staticMain();
    // Replaces the clock that the clock constructor reads (none restores the local wall clock), so
    // tests and tools can make `main` and clock-seeded generators reproducible.
    static void SetTickSource(TickSource source);

    std::int64_t SeedValue() const { return seed; }
    std::int64_t Last() const { return last; }
    void SetLast(std::int64_t value) { last = value; }

    std::int64_t Next(Key key = {}) {
        if (key.IsNull()) {
            last = GetNext(last);
            return last;
        }
        return Mod(Wrap(Wrap(seed, GetCode(key.View())), a));
    }
    static std::int64_t GetNext(std::int64_t k) { return Mod(Wrap(k, a)); }
    static std::int64_t GetCode(std::string_view key) { return Extensions::ExtensionString::CheckSum(key); }

    // A single-precision fraction in [0, 1]; a negative draw counts by its magnitude.
    float Value(Key key = {}) {
        float f = static_cast<float>(Next(key));
        float v = f * 0x1p-31f;
        return v < 0 ? -v : v;
    }
    // Exactly one half counts as the lower side.
    int Sign(Key key = {}) { return Value(key) > 0.5f ? 1 : -1; }
    float Range(float min, float max, Key key = {}) {
        if (min > max)
            std::swap(min, max);
        float span = max - min;
        float part = span * Value(key);
        return min + part;
    }
    // Both ends included. The single-precision arithmetic can land on max + 1 or, for very large
    // bounds, outside them; the result is kept inside, since every caller indexes with it.
    int Range(int min, int max, Key key = {}) {
        if (min > max)
            std::swap(min, max);
        float lo = static_cast<float>(min);
        float hi = static_cast<float>(max) + 1.0f;
        float span = hi - lo;
        float x = lo + span * Value(key);
        if (x >= hi)
            return max;
        return KMath::Clamp(KMath::FloorToInt(x), min, max);
    }
    // A draw to seed something else with.
    std::int64_t Seed(Key key = {}) { return Next(key); }
    // A keyed child depends only on this generator's seed and the key; an unkeyed one advances this
    // generator.
    std::shared_ptr<KRandom> NewRandom(Key key = {}) { return std::make_shared<KRandom>(Next(key)); }

    // An element picked by an unkeyed draw; the default value for no elements.
    template <std::ranges::random_access_range Values>
    std::ranges::range_value_t<Values> ValueRange(const Values& values) {
        auto n = std::ranges::size(values);
        if (n == 0)
            return {};
        int top = static_cast<int>(std::min<std::size_t>(n - 1, std::numeric_limits<int>::max()));
        return std::ranges::begin(values)[Range(0, top)];
    }

    // The stored text: the seed alone when it equals `last`, otherwise seed, '.', last. Written
    // through the document writer's quoting (a template, so this folder needs no writer).
    template <class W> void WriteStoredText(W& writer) const {
        std::string seedText = std::to_string(seed);
        if (seed == last) {
            writer.AddScreened(seedText);
        } else {
            std::string lastText = std::to_string(last);
            writer.AddScreenedFew({seedText, ".", lastText});
        }
    }
    // Reads the stored text. Three or more parts give no generator; a part that is not a 64-bit
    // decimal integer is a format error.
    static std::optional<KRandom> FromStoredText(std::string_view text);

private:
    // Products wrap as 64-bit two's-complement numbers do; the remainder is cut toward zero (it
    // keeps the sign of the dividend), which is C++'s own signed remainder.
    static std::int64_t Wrap(std::int64_t x, std::int64_t y) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
    }
    static std::int64_t Mod(std::int64_t x) { return x % m; }

    std::int64_t seed;
    std::int64_t last;
};

} // namespace Kovrel
