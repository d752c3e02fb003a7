/*
 * Keeps the texts of one current language in a shared State and answers lookups by key. The first
 * call that needs the tables runs EnsureLoaded, which reads the language list and learns its first
 * language. Learn checks the list, reads that language's file and hands it to LoadText, which
 * replaces the table and raises the change event. Missing or damaged files are logged and leave
 * fewer texts or none; Get then falls back to the key.
 */
#include "platform/TextTable.h"

#include "platform/CatalogText.h"
#include "serialization/Reader.h"
#include "utility/KDebug.h"

#include <algorithm>

namespace Platform {

struct TextTable::State {
    bool loaded = false;
    std::vector<Language> languages;
    std::string current;
    std::map<std::string, std::string> texts;
    Kovrel::Event<> onLanguageChanged;
};

namespace {

std::optional<std::string> ReadDocument(const std::string& fileName) {
    std::string where = TextTable::Folder + "/" + fileName;
    auto text = CatalogText::Read(TextTable::Folder, fileName);
    if (!text) {
        Kovrel::KDebug::Log::Error("Texts: the file " + where + " is missing");
        return std::nullopt;
    }
    // Checked before any parsing; a document of exactly the limit still passes.
    if (text->size() > TextTable::MaxDocumentBytes) {
        Kovrel::KDebug::Log::Error("Texts: the file " + where + " holds " + std::to_string(text->size()) +
                                   " bytes, more than the " + std::to_string(TextTable::MaxDocumentBytes) +
                                   " a text document may; it is not read");
        return std::nullopt;
    }
    return text;
}

// The document's reader; a document cut off or without a block is logged (the texts finished
// before a cut are kept) and `whole` is false then, so that what the damage took is not logged
// again.
Kovrel::Serialization::Reader OpenDocument(const std::string& text, const std::string& where, bool& whole) {
    using Kovrel::Serialization::Reader;
    Reader::DocumentState state;
    auto root = Reader::Parse(text, state);
    whole = state == Reader::DocumentState::Closed;
    if (state == Reader::DocumentState::NoBlock)
        Kovrel::KDebug::Log::Error("Texts: " + where + " holds no document (no '{'); it is not read");
    else if (state == Reader::DocumentState::TooManyEntries)
        Kovrel::KDebug::Log::Error("Texts: " + where + " " + Reader::TooManyEntriesReason() + "; it is not read");
    else if (state == Reader::DocumentState::CutOff)
        Kovrel::KDebug::Log::Error("Texts: " + where +
                                   " is cut off: its document never closes; the entries finished before the cut are kept");
    return Reader(std::shared_ptr<const Reader::Entry>(std::move(root)));
}

} // namespace

TextTable::State& TextTable::Current() {
    static State state;
    return state;
}

void TextTable::EnsureLoaded() {
    auto& state = Current();
    if (state.loaded)
        return;
    // Set before the work, because Learn below calls EnsureLoaded again and would otherwise
    // recurse without end.
    state.loaded = true;
    if (auto text = ReadDocument(LanguagesFile)) {
        bool whole = true;
        auto reader = OpenDocument(*text, Folder + "/" + LanguagesFile, whole);
        if (whole && !reader.FindEntry("languages"))
            Kovrel::KDebug::Log::Error("Texts: " + Folder + "/" + LanguagesFile + " has no \"languages\" entry");
        for (auto& [name, native] : reader.ReadDictionary<std::string>("languages")) {
            if (!name || name->empty())
                continue;
            // The first listing of a name wins, and its native name stays.
            bool known = std::any_of(state.languages.begin(), state.languages.end(),
                                     [&name = name](const Language& language) { return language.name == *name; });
            if (known)
                Kovrel::KDebug::Log::Error("Texts: the language \"" + *name + "\" is listed twice");
            else
                state.languages.push_back({*name, native.empty() ? *name : native});
        }
    }
    // With no usable list the default language stands in, so that front() below has an element.
    if (state.languages.empty())
        state.languages.push_back({DefaultLanguage, DefaultLanguage});
    // Learn raises the change event, so the first lookup can call listeners before it returns.
    Learn(state.languages.front().name);
}

const std::vector<TextTable::Language>& TextTable::Languages() {
    EnsureLoaded();
    return Current().languages;
}

const std::string& TextTable::CurrentLanguage() {
    EnsureLoaded();
    return Current().current;
}

std::size_t TextTable::CurrentLanguageIndex() {
    auto& languages = Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].name == Current().current)
            return i;
    // Reached, for example, when LoadText was given a language that is not in the list.
    return 0;
}

bool TextTable::Learn(const std::string& language) {
    EnsureLoaded();
    auto& state = Current();
    bool listed = std::any_of(state.languages.begin(), state.languages.end(),
                              [&](const Language& known) { return known.name == language; });
    if (!listed) {
        Kovrel::KDebug::Log::Error("Texts: \"" + language + "\" is not a supported language");
        return false;
    }
    std::string fileName = language + ".ks";
    auto text = ReadDocument(fileName);
    // A missing file still switches the language, with an empty table, and Learn returns true. An
    // unlisted language has returned false above, with the current texts kept.
    LoadText(language, text.value_or(std::string()), Folder + "/" + fileName);
    return true;
}

void TextTable::LoadText(const std::string& language, const std::string& text, const std::string& source) {
    auto& state = Current();
    // Marks the tables as loaded, so that a later lookup does not read the files and replace these
    // texts.
    state.loaded = true;
    state.current = language;
    state.texts.clear();
    // Empty text is passed over without a message; Learn hands it in for a missing file, which
    // ReadDocument has already logged.
    if (!text.empty()) {
        bool whole = true;
        auto reader = OpenDocument(text, source, whole);
        const auto* entries = reader.FindEntry("texts");
        if (whole && !entries)
            Kovrel::KDebug::Log::Error("Texts: " + source + " has no \"texts\" entry");
        std::size_t skipped = 0;
        for (const auto& entry : entries ? entries->childs : std::vector<Kovrel::Serialization::Reader::Entry>()) {
            // A text needs a non-empty key and a plain value; blocks and keyless entries are
            // counted, so that one message covers them.
            if (!entry.key || entry.key->empty() || !entry.childs.empty() || !entry.value) {
                ++skipped;
                continue;
            }
            // The first text of a key counts, as the first entry of a key does in every document.
            state.texts.emplace(*entry.key, *entry.value);
        }
        if (skipped > 0)
            Kovrel::KDebug::Log::Error("Texts: " + source + " has " + std::to_string(skipped) +
                                       " entries that are not a keyed text; they are left out");
    }
    // Raised last, so that listeners already read the new language and its texts.
    state.onLanguageChanged.Raise();
}

std::optional<std::string> TextTable::Find(const std::string& key) {
    EnsureLoaded();
    auto& texts = Current().texts;
    auto found = texts.find(key);
    if (found == texts.end())
        return std::nullopt;
    return found->second;
}

std::string TextTable::Get(const std::string& key) { return Find(key).value_or(key); }

void TextTable::SetText(const std::string& key, std::string text) {
    EnsureLoaded();
    // Adds or replaces one text without raising the event; the next LoadText clears it with the
    // rest of the table.
    Current().texts[key] = std::move(text);
}

// Goes back to the unloaded state, so the next lookup reads the files again; the event is left
// alone and keeps its listeners.
void TextTable::Reset() {
    auto& state = Current();
    state.loaded = false;
    state.languages.clear();
    state.current.clear();
    state.texts.clear();
}

// Does not load the tables, so a listener added before the first lookup also hears the first load.
Kovrel::Event<>& TextTable::OnLanguageChanged() { return Current().onLanguageChanged; }

} // namespace Platform
