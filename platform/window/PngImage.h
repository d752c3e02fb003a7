#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// An 8-bit RGBA picture in memory, rows from the top, and its PNG file form (libpng). The window
// saves its screenshots through it, and the screenshot check reads them back.
namespace Platform {

struct PngImage {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes: red, green, blue, alpha.
    std::vector<std::uint8_t> pixels;

    // False (logged with the path and libpng's reason) when the file cannot be written or the
    // picture is empty or does not hold width * height pixels.
    bool Save(const std::filesystem::path& path) const;
    // None (logged) for a missing or damaged file.
    static std::optional<PngImage> Load(const std::filesystem::path& path);
};

} // namespace Platform
