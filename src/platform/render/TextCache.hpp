#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/Math.hpp"
#include "platform/render/FontLibrary.hpp"

namespace engine {

/// What one cached text texture shows. Alpha is not part of it: fades are applied with the
/// texture's alpha modulation, so a fading label does not make a new texture every frame.
struct TextKey {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    SDL_Color color{255, 255, 255, 255};
    SDL_Color outline{0, 0, 0, 0};  // alpha 0: no outline
    bool condensed = false;
    bool display = false;  // the display face (amounts)
    bool lower = false;    // the lowercase companion of a capitals-only condensed face

    bool operator==(const TextKey& o) const;
};

/// A rendered text: `width` x `height` output pixels, drawn with its top-left `pad` pixels up
/// and left of the text's own box (the outline's reach).
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int pad = 0;
    int ascent = 0;  // of the font: where the baseline lies below the text's top
    long lastUsed = 0;
};

/// A stretch of a text drawn in one face: lowercase letters of a capitals-only face are pieces
/// of their own, in its lowercase companion.
struct TextPiece {
    std::string text;
    bool lower = false;
};

/// Text textures rendered with SDL_ttf at output pixel size, kept per (string, size, style,
/// colour, outline). The least recently used ones are dropped past `capacity`.
class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer, std::size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture for `key`, made on first use; null for empty strings or without fonts.
    const TextTexture* Get(const TextKey& key);
    /// Width and height in pixels the string takes at a size, without making a texture (its
    /// pieces side by side).
    Vec2 Measure(const std::string& text, int pixelSize, bool bold, bool condensed = false, bool display = false);
    /// Width from the first inked column to the last: what has to fit in a tight box.
    float InkWidth(const std::string& text, int pixelSize, bool bold, bool condensed = false, bool display = false);
    /// The text cut where its face changes (see TextPiece).
    std::vector<TextPiece> Pieces(const std::string& text, bool bold, bool condensed, bool display) const;
    /// Marks the start of a frame (for least-recently-used eviction).
    void NextFrame() { ++frame_; }
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    long Misses() const { return misses_; }
    FontLibrary& Fonts() { return fonts_; }

    /// Outline thickness for a size: about 8% of the em, at least one pixel.
    static int OutlinePixels(int pixelSize);

  private:
    struct KeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    void Evict();

    SDL_Renderer* renderer_;
    std::size_t capacity_;
    FontLibrary fonts_;
    std::unordered_map<TextKey, TextTexture, KeyHash> entries_;
    long frame_ = 0;
    long misses_ = 0;
};

}  // namespace engine
