#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

// Lines of text turned into textures with SDL2_ttf: white glyphs on clear, which the scene
// renderer tints with the label's colour. A font is opened once per pixel size and a text once
// per text and size; textures not asked for during `KeepFrames` frames are freed, so changing
// score texts do not pile up. Needs the window's OpenGL context; main thread only.
namespace Platform {

class TextCache {
public:
    inline static const std::filesystem::path DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::int64_t KeepFrames = 120;
    // Text is laid out at whole pixel line heights within these bounds.
    static constexpr int MinLineHeight = 4;
    static constexpr int MaxLineHeight = 256;

    // A text as a texture: its size in pixels, and its line count (a text keeps its line breaks).
    struct Texture {
        unsigned int id = 0;
        int width = 0;
        int height = 0;
        int lines = 1;
    };

    explicit TextCache(std::filesystem::path font = DefaultFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (logged once) when the font cannot be opened: texts are then not drawn.
    bool HasFont() const { return available; }

    // The texture of the text with lines `lineHeight` pixels high; none (id 0) for an empty text
    // or without a font.
    Texture Get(const std::string& text, int lineHeight);
    // The width in pixels of the text laid out in lines `lineHeight` pixels high; 0 without a font.
    int Measure(const std::string& text, int lineHeight);
    // Ends a frame: frees the textures not asked for lately.
    void EndFrame();
    std::size_t TextureCount() const { return textures.size(); }

private:
    struct Entry {
        Texture texture;
        std::int64_t lastUsed = 0;
    };

    // The font whose lines are about `lineHeight` pixels high; none without a font.
    void* FontFor(int lineHeight);
    Texture Render(const std::string& text, int lineHeight);

    std::filesystem::path fontPath;
    bool available = false;
    bool reported = false;
    // The line height of the font at 100 points, to find the point size of a line height.
    float lineHeightPer100 = 0;
    std::map<int, void*> fonts;
    std::map<std::pair<std::string, int>, Entry> textures;
    std::int64_t frame = 0;
};

} // namespace Platform
