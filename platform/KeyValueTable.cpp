/*
 * Keeps values of three kinds under one set of keys in a single ordered map. Writing splits the
 * map into one block per kind, and reading merges the blocks back, so order survives within a kind
 * but not between kinds.
 */
#include "platform/KeyValueTable.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

std::int64_t KeyValueTable::GetInt(const std::string& key, std::int64_t fallback) const {
    const Value* value = values.Find(key);
    // get_if gives null for another kind and nothing is converted: a key set with SetInt to 5
    // makes GetFloat return its fallback.
    const auto* found = value ? std::get_if<std::int64_t>(value) : nullptr;
    return found ? *found : fallback;
}

float KeyValueTable::GetFloat(const std::string& key, float fallback) const {
    const Value* value = values.Find(key);
    const auto* found = value ? std::get_if<float>(value) : nullptr;
    return found ? *found : fallback;
}

std::string KeyValueTable::GetString(const std::string& key, const std::string& fallback) const {
    const Value* value = values.Find(key);
    const auto* found = value ? std::get_if<std::string>(value) : nullptr;
    return found ? *found : fallback;
}

bool KeyValueTable::Set(const std::string& key, Value value) {
    // Variant equality compares the kind as well as the value, so replacing whole number 1 with
    // float 1 counts as a change. A NaN never equals itself, so setting it again also returns
    // true.
    if (const Value* old = values.Find(key); old && *old == value)
        return false;
    values.Set(key, std::move(value));
    return true;
}

bool KeyValueTable::Delete(const std::string& key) { return values.Remove(key); }

void KeyValueTable::Write(Kovrel::Serialization::Writer& writer) const {
    // Keys a (whole number), b (text), c (whole number) are read back in the order a, c, b.
    Kovrel::OrderedMap<std::string, std::int64_t> ints;
    Kovrel::OrderedMap<std::string, float> floats;
    Kovrel::OrderedMap<std::string, std::string> strings;
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<std::int64_t>(&value))
            ints.Set(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            floats.Set(key, *f);
        else
            strings.Set(key, std::get<std::string>(value));
    }
    writer.Write("ints", ints);
    writer.Write("floats", floats);
    writer.Write("strings", strings);
}

void KeyValueTable::Read(const Kovrel::Serialization::Reader& reader) {
    // Emptied first, so the duplicate check below sees only keys from this document.
    values.Clear();
    auto take = [&](const std::optional<std::string>& key, Value value) {
        // The first block wins: a key in both "ints" and "strings" keeps its whole number. Entries
        // without a readable key are dropped.
        if (key && !values.ContainsKey(*key))
            values.Set(*key, std::move(value));
    };
    for (auto& [key, value] : reader.ReadDictionary<std::int64_t>("ints"))
        take(key, value);
    for (auto& [key, value] : reader.ReadDictionary<float>("floats"))
        take(key, value);
    for (auto& [key, value] : reader.ReadDictionary<std::string>("strings"))
        take(key, value);
}

} // namespace Platform
