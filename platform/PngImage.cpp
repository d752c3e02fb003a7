/*
 * Converts between RGBA pixels and PNG data through libpng's simplified API, where one png_image
 * struct carries the size, the format and the error text of a conversion. Save and Encode check
 * that the pixel buffer matches the size, then describe it to libpng with Header. Load and Decode
 * differ only in how they begin the read; both hand over to FinishRead, which checks the size and
 * decodes. A failure that libpng reports is logged and comes back as false or no value.
 */
#include "platform/PngImage.h"

#include "utility/KDebug.h"

#include <png.h>

#include <cstring>
#include <string>

namespace Platform {

namespace {

// libpng gets a bare pointer without a length, so the buffer must match the size exactly: a 3x2
// picture needs 3 * 2 * 4 = 24 bytes. The cast comes first so that the product is computed in
// std::size_t, not int.
bool Consistent(const PngImage& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * 4;
}

std::string Inconsistency(const PngImage& picture) {
    return "the picture holds no " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " pixels";
}

// libpng needs the struct zeroed and its version set before any call; zeroing also leaves the
// opaque pointer null, so png_image_free has nothing to release if no call has allocated.
png_image Header(const PngImage& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    return image;
}

// Decodes once the header has been read into `image`; frees it on every path.
std::optional<PngImage> FinishRead(png_image& image, const std::string& what, int maxSide) {
    // Must come before the resize below, so that a refused size costs no pixel memory. With
    // maxSide 4096, a 4096x4096 picture passes and a 4097x1 one is refused.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        Kovrel::KDebug::Log::Error("Cannot read " + what + ": a picture of " + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + " pixels is larger than " +
                                   std::to_string(maxSide) + "x" + std::to_string(maxSide));
        png_image_free(&image);
        return std::nullopt;
    }
    // Set before PNG_IMAGE_SIZE, which derives the byte count from the format; libpng then
    // converts other kinds of source, such as greyscale or palette, to these four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    PngImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error("Cannot read " + what + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

} // namespace

bool PngImage::Save(const std::filesystem::path& path) const {
    if (!Consistent(*this)) {
        Kovrel::KDebug::Log::Error("Cannot save " + path.string() + ": " + Inconsistency(*this));
        return false;
    }
    png_image image = Header(*this);
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error("Cannot save " + path.string() + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> PngImage::Encode() const {
    if (!Consistent(*this)) {
        Kovrel::KDebug::Log::Error("Cannot encode a PNG: " + Inconsistency(*this));
        return std::nullopt;
    }
    png_image image = Header(*this);
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error(std::string("Cannot encode a PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        Kovrel::KDebug::Log::Error(std::string("Cannot encode a PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // The second call sets size to the bytes it really wrote, so the vector ends where the PNG
    // does.
    bytes.resize(size);
    return bytes;
}

std::optional<PngImage> PngImage::Load(const std::filesystem::path& path, int maxSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Kovrel::KDebug::Log::Error("Cannot read " + path.string() + ": " + image.message);
        return std::nullopt;
    }
    return FinishRead(image, path.string(), maxSide);
}

std::optional<PngImage> PngImage::Decode(std::span<const std::uint8_t> data, const std::string& what, int maxSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Empty data never reaches libpng, so image.message is blank in that case and the log line
    // supplies its own reason.
    if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        Kovrel::KDebug::Log::Error("Cannot read " + what + ": " + (data.empty() ? "no data" : image.message));
        return std::nullopt;
    }
    return FinishRead(image, what, maxSide);
}

} // namespace Platform
