#include "platform/render/TextCache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

std::uint32_t Pack(SDL_Color c) {
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) |
           c.a;
}

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, SDL_Color color) {
    if (text.find('\n') != std::string::npos)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);
    return TTF_RenderUTF8_Blended(font, text.c_str(), color);
}

}  // namespace

bool TextKey::operator==(const TextKey& o) const {
    return text == o.text && pixelSize == o.pixelSize && bold == o.bold && condensed == o.condensed && display == o.display &&
           Pack(color) == Pack(o.color) && Pack(outline) == Pack(o.outline);
}

std::size_t TextCache::KeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const std::uint64_t extra = (std::uint64_t(Pack(k.color)) << 32) ^ Pack(k.outline) ^
                                (std::uint64_t(k.pixelSize) << 2) ^ (k.bold ? 1u : 0u) ^
                                (k.condensed ? 2u : 0u) ^ (k.display ? 4u : 0u);
    return h ^ (std::hash<std::uint64_t>{}(extra) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity)
    : renderer_(renderer), capacity_(std::max<std::size_t>(capacity, 8)) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
    entries_.clear();
}

int TextCache::OutlinePixels(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(pixelSize * 0.08)));
}

Vec2 TextCache::Measure(const std::string& text, int pixelSize, bool bold, bool condensed, bool display) {
    TTF_Font* font = fonts_.Get(pixelSize, bold, condensed, display);
    if (!font || text.empty()) return {0, 0};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {float(w), float(h)};
}

const TextTexture* TextCache::Get(const TextKey& key) {
    if (key.text.empty() || key.pixelSize <= 0) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = fonts_.Get(key.pixelSize, key.bold, key.condensed, key.display);
    if (!font) return nullptr;
    ++misses_;

    SDL_Surface* surface = nullptr;
    int pad = 0;
    if (key.outline.a > 0) {
        // The outline is the same text drawn with a stroked font underneath the plain glyphs.
        pad = OutlinePixels(key.pixelSize);
        TTF_SetFontOutline(font, pad);
        surface = RenderLine(font, key.text, key.outline);
        TTF_SetFontOutline(font, 0);
        if (SDL_Surface* face = RenderLine(font, key.text, key.color); face && surface) {
            SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
            SDL_Rect at{pad, pad, face->w, face->h};
            SDL_BlitSurface(face, nullptr, surface, &at);
            SDL_FreeSurface(face);
        } else if (face) {
            SDL_FreeSurface(face);
        }
    } else {
        surface = RenderLine(font, key.text, key.color);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture entry{texture, surface->w, surface->h, pad, frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    if (entries_.size() >= capacity_) Evict();
    auto [it, inserted] = entries_.emplace(key, entry);
    return &it->second;
}

void TextCache::Evict() {
    // Drop the oldest quarter at once, so that a frame full of new strings does not scan per miss.
    std::vector<long> ages;
    ages.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) ages.push_back(entry.lastUsed);
    const std::size_t cut = ages.size() / 4;
    std::nth_element(ages.begin(), ages.begin() + cut, ages.end());
    const long threshold = ages[cut];
    std::size_t removed = 0;
    for (auto it = entries_.begin(); it != entries_.end() && removed <= cut;) {
        // Textures used in this frame may already be queued for drawing: keep them.
        if (it->second.lastUsed <= threshold && it->second.lastUsed < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
}

}  // namespace engine
