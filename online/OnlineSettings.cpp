/*
 * Reads, checks and holds the one set of online settings in force. Load first drops the current
 * set, then checks the file's type, permissions and size before reading it, and hands the text to
 * Parse, which in turn has CheckServerAddress judge the address. Only a fully accepted result is
 * stored, so Current gives either complete settings or null. Use replaces the stored set without
 * any of these checks.
 */
#include "online/OnlineSettings.h"

#include "online/JsonFields.h"
#include "platform/UserConfig.h"
#include "utility/KDebug.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::optional<OnlineSettings>& InForce() {
    static std::optional<OnlineSettings> settings;
    return settings;
}

constexpr std::size_t MaxFileSize = 64 * 1024;

// `lower` must already be in lower case, as only `text` is folded. The cast matters because
// std::tolower is undefined for negative char values.
bool LowerEquals(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    return true;
}

} // namespace

std::filesystem::path OnlineSettings::DefaultPath() {
    return Platform::UserConfig::Root() / FileName;
}

bool OnlineSettings::CheckServerAddress(const std::string& address, std::string& error) {
    std::string_view rest = address;
    bool secure = false;
    if (rest.size() > 8 && LowerEquals(rest.substr(0, 8), "https://")) {
        secure = true;
        rest.remove_prefix(8);
    } else if (rest.size() > 7 && LowerEquals(rest.substr(0, 7), "http://")) {
        rest.remove_prefix(7);
    } else {
        error = "the server address must start with https://";
        return false;
    }
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    if (rest.empty() || rest.find_first_of("/?#@ \t\r\n\\") != std::string_view::npos) {
        error = "the server address must be an origin (scheme, host and port) without a path";
        return false;
    }
    std::string_view host = rest;
    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:8080"
    // gives "[::1]". Other hosts are cut at the first colon: "localhost:8080" gives "localhost".
    if (host.front() == '[') {
        auto close = host.find(']');
        if (close == std::string_view::npos) {
            error = "the server address has a malformed host";
            return false;
        }
        host = host.substr(0, close + 1);
    } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    // The 127. prefix counts only for hosts made of digits and dots, so a name such as
    // "127.example.org" is not taken for loopback and still needs https.
    bool numeric = host.find_first_not_of("0123456789.") == std::string_view::npos;
    bool loopback = LowerEquals(host, "localhost") || host == "[::1]" || (numeric && host.substr(0, 4) == "127.");
    if (!secure && !loopback) {
        error = "the server address must use https (plain http is only for a loopback server)";
        return false;
    }
    return true;
}

std::optional<OnlineSettings> OnlineSettings::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "it is no JSON object";
        return std::nullopt;
    }
    OnlineSettings settings;
    struct Member {
        const char* name;
        std::string* out;
    };
    // All four members are required, and the first bad one ends the parse with its name in the
    // error. RequestTimeoutSeconds is not read from the file and keeps its default.
    for (Member member : {Member{"server", &settings.ServerAddress},
                          Member{"transportPassPhrase", &settings.TransportPassPhrase},
                          Member{"tokenFilePassPhrase", &settings.TokenFilePassPhrase},
                          Member{"profileFilePassPhrase", &settings.ProfileFilePassPhrase}}) {
        auto it = json.find(member.name);
        if (it == json.end() || !it->is_string() || it->get<std::string>().empty()) {
            error = std::string("\"") + member.name + "\" must be a text that is not empty";
            return std::nullopt;
        }
        *member.out = it->get<std::string>();
    }
    if (!CheckServerAddress(settings.ServerAddress, error))
        return std::nullopt;
    // Drops the slash that the check tolerates, so the stored address always ends without one.
    while (!settings.ServerAddress.empty() && settings.ServerAddress.back() == '/')
        settings.ServerAddress.pop_back();
    return settings;
}

bool OnlineSettings::Load(const std::filesystem::path& path) {
    // Cleared before any check, so a failed reload leaves online play off instead of keeping the
    // earlier settings.
    InForce().reset();
    auto off = [&](const std::string& why) {
        Kovrel::KDebug::Log::Plain("Online play is off: " + path.string() + " " + why + ".");
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return off("is missing");
    if (!S_ISREG(info.st_mode))
        return off("is no file");
    // The file holds the pass phrases: like a private key, it must be its owner's alone.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return off("may be read by others than its owner (chmod 600 it)");
    if (static_cast<std::size_t>(info.st_size) > MaxFileSize)
        return off("is too large");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream neither good nor at its end, so it is reported here and not
    // as malformed JSON.
    if (!in.good() && !in.eof())
        return off("cannot be read");
    std::string error;
    auto settings = Parse(text, error);
    if (!settings)
        return off("is malformed: " + error);
    InForce() = std::move(settings);
    return true;
}

void OnlineSettings::Use(std::optional<OnlineSettings> settings) {
    InForce() = std::move(settings);
}

const OnlineSettings* OnlineSettings::Current() {
    // The pointer leads into the stored set, so it must not be kept across a later Load or Use.
    return InForce() ? &*InForce() : nullptr;
}
