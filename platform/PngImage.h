#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An 8-bit RGBA picture in memory, rows from the top, and its PNG form (libpng), in a file or in
// memory. The window saves its screenshots through it; the account keeps the profile picture in
// it. Readers check the picture's size from its header before any pixel is decoded, so a hostile
// file cannot make us allocate more than MaxSide x MaxSide pixels.
namespace Platform {

struct PngImage {
    static constexpr int DefaultMaxSide = 4096;

    int width = 0;
    int height = 0;
    // width * height * 4 bytes: red, green, blue, alpha.
    std::vector<std::uint8_t> pixels;

    bool operator==(const PngImage&) const = default;

    // False (logged with the path and libpng's reason) when the file cannot be written or the
    // picture is empty or does not hold width * height pixels.
    bool Save(const std::filesystem::path& path) const;
    // The PNG bytes; none (logged) when the picture is empty or inconsistent.
    std::optional<std::vector<std::uint8_t>> Encode() const;

    // None (logged) for a missing or damaged file, or one wider or higher than maxSide.
    static std::optional<PngImage> Load(const std::filesystem::path& path, int maxSide = DefaultMaxSide);
    // The same for PNG bytes held in memory; `what` names them in the log.
    static std::optional<PngImage> Decode(std::span<const std::uint8_t> data, const std::string& what,
                                          int maxSide = DefaultMaxSide);
};

} // namespace Platform
