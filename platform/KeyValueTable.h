#pragma once

#include "utility/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Kovrel::Serialization {
class Reader;
class Writer;
} // namespace Kovrel::Serialization

// Named values of three kinds (whole number, number, text), as preferences and the game settings
// keep them ("Score", "priceValue.{SKU}"). A key holds one value; setting it with another kind
// replaces it. Stored as the blocks "ints", "floats" and "strings", each in insertion order.
// Main thread only.
namespace Platform {

class KeyValueTable {
public:
    using Value = std::variant<std::int64_t, float, std::string>;

    bool Has(const std::string& key) const { return values.ContainsKey(key); }
    // The value when it is of that kind, else the fallback.
    std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    const Value* Find(const std::string& key) const { return values.Find(key); }

    // True when the table changed.
    bool SetInt(const std::string& key, std::int64_t value) { return Set(key, Value(value)); }
    bool SetFloat(const std::string& key, float value) { return Set(key, Value(value)); }
    bool SetString(const std::string& key, std::string value) { return Set(key, Value(std::move(value))); }
    bool Delete(const std::string& key);
    void Clear() { values.Clear(); }
    bool Empty() const { return values.Empty(); }

    void Write(Kovrel::Serialization::Writer& writer) const;
    // Entries that do not read are skipped (logged by the reader); a key read twice keeps the
    // first value.
    void Read(const Kovrel::Serialization::Reader& reader);

private:
    bool Set(const std::string& key, Value value);

    Kovrel::OrderedMap<std::string, Value> values;
};

} // namespace Platform
