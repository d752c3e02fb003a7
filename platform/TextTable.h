#pragma once

#include "utility/Event.h"
#include "utility/ExtensionString.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The game's texts by key in the current language ("Popups/NoLife/title", "Store/{0}/title",
// "Levels/{0}/{1}"). Each language is one document of the data catalogue's "Localization" folder,
// "{language}.ks": a block whose "texts" entry holds the texts under their keys. The list of
// supported languages, with each one's name in its own tongue, is "Languages.ks" there; the first
// is the default. A key the current language lacks shows the key itself, so a missing text is
// seen rather than blank. A damaged or oversized document is logged and leaves the texts it read
// (none for a document that cannot be read at all). Main thread only.
namespace Platform {

class TextTable {
public:
    struct Language {
        std::string name;       // "English": the file name and the "Languages/{0}" key
        std::string nativeName; // the language's name in its own tongue
    };

    // Documents above this size are refused.
    static constexpr std::size_t MaxDocumentBytes = 8u << 20;

    // The supported languages, read from the catalogue on first use; at least the default one.
    static const std::vector<Language>& Languages();
    // The language whose texts are in use; the default until another is learnt.
    static const std::string& CurrentLanguage();
    // Index of the current language in Languages(); 0 when it is not listed.
    static std::size_t CurrentLanguageIndex();
    // Reads the language's texts and makes it current, then raises onLanguageChanged. False (logged)
    // for a name that is not in the list; the current texts stay then.
    static bool Learn(const std::string& language);

    // The text of the key, or the key itself when the language lacks it.
    static std::string Get(const std::string& key);
    static std::optional<std::string> Find(const std::string& key);
    static bool Has(const std::string& key) { return Find(key).has_value(); }
    // The text of the key used as a format ("{0}") for the values; none when it does not format.
    template <class... Values> static std::optional<std::string> TryFormat(const std::string& key, const Values&... values) {
        try {
            return Kovrel::Extensions::ExtensionString::FormatText(Get(key), values...);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Puts a text in place for the current language (tools and tests).
    static void SetText(const std::string& key, std::string text);
    // Reads a language document from a text instead of the catalogue; `source` names it in logs.
    static void LoadText(const std::string& language, const std::string& text, const std::string& source);
    // Forgets the languages and texts; the next use reads the catalogue again (tests).
    static void Reset();

    // Raised after a language was learnt; the UI refreshes on it.
    static Kovrel::Event<>& OnLanguageChanged();

    inline static const std::string Folder = "Localization";
    inline static const std::string LanguagesFile = "Languages.ks";
    inline static const std::string DefaultLanguage = "English";

private:
    struct State;
    static State& Current();
    static void EnsureLoaded();
};

} // namespace Platform
