/*
 * Writes and reads PNG files through libpng's simplified API, with one png_image control structure
 * per call. Both directions use 8-bit RGBA, so the pixel buffer has the same layout whatever the
 * file stored.
 */
#include "platform/window/PngImage.h"

#include "utility/KDebug.h"

#include <png.h>

#include <cstring>
#include <string>

namespace Platform {

bool PngImage::Save(const std::filesystem::path& path) const {
    // Widened before multiplying, so a large picture does not overflow int; 2 x 3 pixels need 24
    // bytes.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        Kovrel::KDebug::Log::Error("Cannot save " + path.string() + ": the picture holds no " +
                                   std::to_string(width) + "x" + std::to_string(height) + " pixels");
        return false;
    }
    png_image image;
    // libpng expects the structure zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero row stride means tightly packed rows, top row first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error("Cannot save " + path.string() + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

std::optional<PngImage> PngImage::Load(const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + image.message);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts, for example, a greyscale file to
    // four channels.
    image.format = PNG_FORMAT_RGBA;
    PngImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

} // namespace Platform
