// Checks that a screenshot shows a drawn scene rather than one flat colour: at least a small
// share of its pixels must differ from its most common colour (the cleared background), and
// there must be a few colours in all. Each "--color RRGGBB" asks for at least a thousandth of the
// pixels within a few steps of that colour (a flat fill the scene must show). Used by the
// gallery's and the UI's screenshot tests.
#include "platform/PngImage.h"
#include "utility/KDebug.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Kovrel::KDebug::Log::AddLogger(std::make_shared<Kovrel::KDebug::StandardErrorLogger>());
    std::vector<std::uint32_t> wanted;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        char* end = nullptr;
        unsigned long value = i + 1 < argc ? std::strtoul(argv[i + 1], &end, 16) : 0;
        if (arg != "--color" || i + 1 >= argc || *end != '\0' || std::string(argv[i + 1]).size() != 6) {
            std::cerr << "Usage: pindlewood_screenshot_check PICTURE.png [--color RRGGBB]...\n";
            return 2;
        }
        wanted.push_back(static_cast<std::uint32_t>(value));
        ++i;
    }
    if (argc < 2) {
        std::cerr << "Usage: pindlewood_screenshot_check PICTURE.png [--color RRGGBB]...\n";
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
    bool found = true;
    for (std::uint32_t color : wanted) {
        auto near = [color](std::uint32_t seen) {
            for (int shift : {16, 8, 0})
                if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF)) > 4)
                    return false;
            return true;
        };
        std::size_t count = 0;
        for (auto& [seen, times] : colors)
            if (near(seen))
                count += times;
        if (count * 1000 < total) {
            std::cerr << "The picture shows too little of the colour " << std::hex << color << std::dec << " ("
                      << count << " pixels)\n";
            found = false;
        }
    }
    return found ? 0 : 1;
}
