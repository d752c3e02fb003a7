#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The settings that the online layer needs and that never live in the source tree: the game
// server's address and the three pass phrases (the transport's, shared with the server, and those
// of the two enciphered account files). They are read from one JSON file in the user's config
// directory that only its owner may read:
//
//   {"server": "https://games.example.org", "transportPassPhrase": "...",
//    "tokenFilePassPhrase": "...", "profileFilePassPhrase": "..."}
//
// A missing, unreadable or malformed file turns online play off for the run with one log line;
// nothing signs out and no account file is touched. The phrases are never logged. Main thread.
struct OnlineSettings {
    inline static const std::string FileName = "online.json";
    static constexpr double DefaultRequestTimeoutSeconds = 60.0;

    // An http(s) origin without a path; plain http only for a loopback host.
    std::string ServerAddress;
    std::string TransportPassPhrase;
    std::string TokenFilePassPhrase;
    std::string ProfileFilePassPhrase;
    // How long one request may take on the wall clock.
    double RequestTimeoutSeconds = DefaultRequestTimeoutSeconds;

    // "online.json" in the user's configuration folder (Platform::UserConfig).
    static std::filesystem::path DefaultPath();

    // The settings of a file's text; none, with the reason in `error`, when it is malformed.
    static std::optional<OnlineSettings> Parse(std::string_view text, std::string& error);
    // A server address that the client may talk to; the reason in `error` otherwise.
    static bool CheckServerAddress(const std::string& address, std::string& error);

    // Reads the file into the settings in force. False (one log line; online play is then off)
    // when it is missing, readable by others than its owner, too large or malformed.
    static bool Load(const std::filesystem::path& path = DefaultPath());
    // Puts settings in force directly (tests), or turns online play off with none.
    static void Use(std::optional<OnlineSettings> settings);
    // The settings in force; null while online play is off.
    static const OnlineSettings* Current();
};
