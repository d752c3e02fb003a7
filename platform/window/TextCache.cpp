/*
 * Renders text to OpenGL textures and keeps them by text and line height. Get looks up a texture
 * or has Render make it, with FontFor supplying a font sized from a measurement taken in the
 * constructor. Each Get stamps the entry with the current frame, and EndFrame advances that count
 * and frees stale entries, so it has to be called once a frame.
 */
#include "platform/window/TextCache.h"

#include "utility/KDebug.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace Platform {

TextCache::TextCache(std::filesystem::path font) : fontPath(std::move(font)) {
    if (TTF_Init() != 0) {
        Kovrel::KDebug::Log::Error(std::string("No text: SDL2_ttf cannot start: ") + TTF_GetError());
        return;
    }
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 100);
    if (!probe) {
        Kovrel::KDebug::Log::Error("No text: cannot open the font " + fontPath.string() + ": " +
                                   TTF_GetError());
        // The destructor shuts SDL2_ttf down only when available is set, so each failure here must
        // do it itself.
        TTF_Quit();
        return;
    }
    lineHeightPer100 = static_cast<float>(TTF_FontHeight(probe));
    TTF_CloseFont(probe);
    available = lineHeightPer100 > 0;
    if (!available) TTF_Quit();
}

// Deletes textures, so the OpenGL context must still be current. Fonts are closed before SDL2_ttf
// shuts down.
TextCache::~TextCache() {
    for (auto& [key, entry] : textures)
        glDeleteTextures(1, &entry.texture.id);
    for (auto& [size, font] : fonts)
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    if (available) TTF_Quit();
}

TextCache::Texture TextCache::Get(const std::string& text, int lineHeight) {
    if (!available || text.empty()) return {};
    // Clamped before the key is made, so heights 300 and 256 share one texture.
    lineHeight = std::clamp(lineHeight, MinLineHeight, MaxLineHeight);
    auto key = std::make_pair(text, lineHeight);
    auto found = textures.find(key);
    if (found == textures.end()) {
        Texture made = Render(text, lineHeight);
        // A failed text is not stored, so the next Get tries again.
        if (made.id == 0) return {};
        found = textures.emplace(std::move(key), Entry{made, frame}).first;
    }
    found->second.lastUsed = frame;
    return found->second.texture;
}

int TextCache::Measure(const std::string& text, int lineHeight) {
    if (!available || text.empty()) return 0;
    auto* font = static_cast<TTF_Font*>(FontFor(std::clamp(lineHeight, MinLineHeight, MaxLineHeight)));
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

void TextCache::EndFrame() {
    ++frame;
    for (auto at = textures.begin(); at != textures.end();) {
        // A texture last used in frame 10 survives frame 130 and is freed when the count reaches
        // 131.
        if (frame - at->second.lastUsed > KeepFrames) {
            glDeleteTextures(1, &at->second.texture.id);
            at = textures.erase(at);
        } else {
            ++at;
        }
    }
}

void* TextCache::FontFor(int lineHeight) {
    auto found = fonts.find(lineHeight);
    if (found != fonts.end()) return found->second;
    // If the font is 116 pixels high at 100 points, a line height of 29 gives 25 points.
    int points = std::max(1, static_cast<int>(std::lround(lineHeight * 100.0f / lineHeightPer100)));
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), points);
    if (!font && !reported) {
        reported = true;
        Kovrel::KDebug::Log::Error("Cannot open the font " + fontPath.string() + " at " +
                                   std::to_string(points) + " points: " + TTF_GetError());
    }
    // A failed open is stored as null too, so that size is not tried again.
    fonts.emplace(lineHeight, font);
    return font;
}

TextCache::Texture TextCache::Render(const std::string& text, int lineHeight) {
    auto* font = static_cast<TTF_Font*>(FontFor(lineHeight));
    if (!font) return {};
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at the text's own newlines.
    SDL_Surface* rendered = lines > 1 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0)
                                      : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!rendered) {
        Kovrel::KDebug::Log::Error("Cannot lay out the text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    // This format has its bytes in the order R, G, B, A on any machine, as the upload below
    // expects.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!pixels) return {};
    Texture texture;
    texture.width = pixels->w;
    texture.height = pixels->h;
    texture.lines = lines;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may be padded; the pitch is in bytes and OpenGL wants pixels, four bytes each.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->w, pixels->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->pixels);
    // This setting belongs to the context, so leaving it would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // No mipmaps are uploaded, and OpenGL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SDL_FreeSurface(pixels);
    return texture;
}

} // namespace Platform
