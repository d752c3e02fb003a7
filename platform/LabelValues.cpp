/*
 * Holds the process-wide named texts as functions that are called on each Get, so a provider's
 * text is current while a fixed text is a function returning its copy. Changes update the table
 * first and announce the name afterwards, so a listener that reads back sees the new state.
 * Loaders are kept apart and run when Load is called.
 */
#include "platform/LabelValues.h"

namespace Platform {

std::map<std::string, LabelValues::Provider>& LabelValues::Values() {
    static std::map<std::string, Provider> values;
    return values;
}

std::vector<std::pair<std::string, std::function<void()>>>& LabelValues::Loaders() {
    static std::vector<std::pair<std::string, std::function<void()>>> loaders;
    return loaders;
}

void LabelValues::AddLoader(const std::string& name, std::function<void()> loader) {
    for (auto& entry : Loaders())
        if (entry.first == name) {
            // Replaces the loader in place, so it keeps its turn in the loading order.
            entry.second = std::move(loader);
            return;
        }
    Loaders().emplace_back(name, std::move(loader));
}

void LabelValues::Load() {
    // Runs over a copy, so a loader may register others without upsetting the loop; those wait for
    // the next Load.
    auto loaders = Loaders();
    for (auto& [name, loader] : loaders)
        if (loader)
            loader();
}

void LabelValues::ClearLoaders() { Loaders().clear(); }

Kovrel::Event<const std::string&>& LabelValues::OnChanged() {
    static Kovrel::Event<const std::string&> changed;
    return changed;
}

void LabelValues::Set(const std::string& name, std::string text) {
    Values()[name] = [text = std::move(text)] { return text; };
    Changed(name);
}

void LabelValues::SetProvider(const std::string& name, Provider provider) {
    if (!provider) {
        Remove(name);
        return;
    }
    Values()[name] = std::move(provider);
    Changed(name);
}

void LabelValues::SetInteger(const std::string& name, std::function<long long()> provider) {
    // Checked before wrapping: the lambda below is never empty, so SetProvider could not notice a
    // missing provider.
    if (!provider) {
        Remove(name);
        return;
    }
    SetProvider(name, [provider = std::move(provider)] { return std::to_string(provider()); });
}

void LabelValues::Remove(const std::string& name) {
    // An unknown name is not announced.
    if (Values().erase(name) != 0)
        Changed(name);
}

void LabelValues::Clear() {
    // The copy keeps the names after the table is emptied, and listeners may set values again
    // while the loop runs.
    auto names = Values();
    Values().clear();
    for (auto& [name, provider] : names)
        Changed(name);
}

std::optional<std::string> LabelValues::Get(const std::string& name) {
    auto found = Values().find(name);
    if (found == Values().end())
        return std::nullopt;
    // Copy first: a provider may change the table while it answers.
    Provider provider = found->second;
    return provider();
}

bool LabelValues::Has(const std::string& name) { return Values().count(name) != 0; }

} // namespace Platform
