#pragma once

#include "utility/Event.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

    // Loaders register the values of one subsystem (the currencies, the lives, "IsLaunched"); the
    // launch runs them all, in the order they were first added, at launch order -1000. Adding a
    // loader again under its name replaces it in place.
    static void AddLoader(const std::string& name, std::function<void()> loader);
    static void Load();
    static void ClearLoaders();

private:
    static std::map<std::string, Provider>& Values();
    static std::vector<std::pair<std::string, std::function<void()>>>& Loaders();
};

} // namespace Platform
