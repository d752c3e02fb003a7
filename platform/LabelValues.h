#pragma once

#include "utility/Event.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

// The process-wide table of named values that labels show ("Coin", "Coin_symbol", "Lives",
// "IsLaunched"). A value is a fixed text or a provider asked at the moment a label reads it, so
// counts follow their source without being set again. Setting a value, or announcing that a
// provider's answer changed, raises onChanged with the name; label templates refresh on it.
// Main thread only.
namespace Platform {

class LabelValues {
public:
    using Provider = std::function<std::string()>;

    static void Set(const std::string& name, std::string text);
    static void SetProvider(const std::string& name, Provider provider);
    // A provider of an integer, shown in decimal.
    static void SetInteger(const std::string& name, std::function<long long()> provider);
    static void Remove(const std::string& name);
    static void Clear();

    // The value's current text; none when no value has the name.
    static std::optional<std::string> Get(const std::string& name);
    static bool Has(const std::string& name);
    // Tells the labels that the value's text may have changed.
    static void Changed(const std::string& name) { OnChanged().Raise(name); }

    static Kovrel::Event<const std::string&>& OnChanged();

private:
    static std::map<std::string, Provider>& Values();
};

} // namespace Platform
