// Checks that a screenshot shows a drawn scene rather than one flat colour: at least a small
// share of its pixels must differ from its most common colour (the cleared background), and
// there must be a few colours in all. Used by the gallery's screenshot test.
#include "platform/PngImage.h"
#include "utility/KDebug.h"

#include <cstdint>
#include <iostream>
#include <map>
#include <memory>

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    if (argc != 2) {
        std::cerr << "Usage: pindlewood_screenshot_check PICTURE.png\n";
        return 2;
    }
    auto image = Platform::PngImage::Load(argv[1]);
    if (!image) return 1;
    std::map<std::uint32_t, std::size_t> colors;
    for (std::size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        const std::uint8_t* p = &image->pixels[i];
        ++colors[static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]];
    }
    std::size_t total = static_cast<std::size_t>(image->width) * image->height, common = 0;
    for (auto& [color, count] : colors)
        common = std::max(common, count);
    std::size_t drawn = total - common;
    std::cout << argv[1] << ": " << image->width << "x" << image->height << ", " << colors.size()
              << " colours, " << drawn << " pixels off the background\n";
    if (total == 0 || colors.size() < 8 || drawn * 100 < total) {
        std::cerr << "The picture is (nearly) one flat colour: nothing was drawn\n";
        return 1;
    }
    return 0;
}
