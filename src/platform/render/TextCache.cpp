/*
 * Renders strings with SDL_ttf into textures and measures them, keeping both results for reuse. On
 * a miss, Get draws the string to a surface, hands out a texture made from it and queues the
 * surface in pending_. NextFrame later has Settle copy the queued surfaces onto atlas pages, so it
 * must run before a frame's first draw. When the atlas empties a page, Forget removes the entries
 * on it. Measuring goes through Pieces and a table of its own, and makes no texture.
 */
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

// A wrap width of 0 breaks lines only at the text's own newlines. The caller owns the surface,
// which is null on failure.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, SDL_Color color) {
    if (text.find('\n') != std::string::npos)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);
    return TTF_RenderUTF8_Blended(font, text.c_str(), color);
}

}  // namespace

// A field added to TextKey must be compared here too, or two different texts would share one
// image.
bool TextKey::operator==(const TextKey& o) const {
    return text == o.text && pixelSize == o.pixelSize && bold == o.bold &&
           condensed == o.condensed && display == o.display && lower == o.lower &&
           Pack(color) == Pack(o.color) && Pack(outline) == Pack(o.outline);
}

std::size_t TextCache::KeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const std::uint64_t extra =
        (std::uint64_t(Pack(k.color)) << 32) ^ Pack(k.outline) ^ (std::uint64_t(k.pixelSize) << 2) ^
        (k.bold ? 1u : 0u) ^ (k.condensed ? 2u : 0u) ^ (k.display ? 4u : 0u) ^ (k.lower ? 8u : 0u);
    return h ^ (std::hash<std::uint64_t>{}(extra) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, TextAtlas::Limits limits, int settleFrames)
    : renderer_(renderer), atlas_(renderer, limits), settleFrames_(std::max(settleFrames, 1)) {
    atlas_.onEmpty = [this](int page) { Forget(page); };
}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    ++generation_;
    measures_.clear();
    // Must come before entries_ is cleared: DropPending finds the strings' own textures through
    // their entries.
    DropPending();
    entries_.clear();
    atlas_.Clear();
}

void TextCache::DropPending() {
    ++generation_;
    for (Pending& p : pending_) {
        // Only an entry with a negative page owns its texture; on a page the texture belongs to
        // the atlas.
        if (auto it = entries_.find(p.key); it != entries_.end() && it->second.page < 0) {
            SDL_DestroyTexture(it->second.texture);
            entries_.erase(it);
        }
        SDL_FreeSurface(p.surface);
    }
    pending_.clear();
}

void TextCache::NextFrame() {
    // Raised first, so that pages written by Settle count as used in the new frame. With
    // settleFrames_ at 30, a lone string made in frame 10 moves in frame 40.
    ++frame_;
    // Writing a page waits for the last frame's drawing to finish, so it is done seldom: once
    // enough strings wait, or the oldest has waited long enough.
    if (!pending_.empty() &&
        (int(pending_.size()) >= kSettleCount || frame_ - pendingSince_ >= settleFrames_))
        Settle();
    atlas_.NextFrame(frame_);
}

void TextCache::Settle() {
    // Placing may empty a page, which forgets only entries already on pages, never these.
    for (Pending& p : pending_) {
        auto it = entries_.find(p.key);
        if (it == entries_.end()) {
            SDL_FreeSurface(p.surface);
            continue;
        }
        TextTexture& entry = it->second;
        const AtlasSlot slot = atlas_.Place(p.surface, frame_);
        SDL_FreeSurface(p.surface);
        SDL_DestroyTexture(entry.texture);
        if (slot.page < 0) {
            entries_.erase(it);  // no page to be had: made again when next shown
            // Pointers Get handed out for this entry now dangle, which the new generation tells
            // their holders.
            ++generation_;
            continue;
        }
        // Changed in place, so pointers from Get stay good, but a holder must read texture, source
        // and page size again after NextFrame.
        entry.texture = atlas_.Texture(slot.page);
        entry.source = slot.rect;
        entry.pageSize = atlas_.Size(slot.page);
        entry.page = slot.page;
    }
    pending_.clear();
}

// Can run inside atlas_.Place while Settle holds a reference to a waiting entry. That entry still
// has page -1, and erasing others leaves the reference valid.
void TextCache::Forget(int page) {
    ++generation_;
    std::erase_if(entries_, [page](const auto& entry) { return entry.second.page == page; });
}

int TextCache::OutlinePixels(int pixelSize) {
    // Size 40 gives 3.2, so 3; size 6 gives 0.48, which rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(pixelSize * 0.08)));
}

std::vector<TextPiece> TextCache::Pieces(const std::string& text, bool bold, bool condensed,
                                         bool display) const {
    if (!condensed || display || !fonts_.CapsOnly(bold, condensed, display) ||
        !fonts_.Available(bold, false, false, true))
        return {{text, false}};
    std::vector<TextPiece> pieces;
    // Only ASCII a to z counts as lowercase; the bytes of other UTF-8 letters never match, so no
    // character is cut in two. "WIN now 5" becomes "WIN ", "now" and " 5". An empty text gives no
    // pieces here.
    for (char c : text) {
        const bool lower = c >= 'a' && c <= 'z';
        if (pieces.empty() || pieces.back().lower != lower) pieces.push_back({{}, lower});
        pieces.back().text += c;
    }
    return pieces;
}

std::size_t TextCache::MeasureHash::operator()(const MeasureKey& k) const {
    const std::size_t h = std::hash<std::string>{}(k.text);
    // The low 8 bits are left to the style, which needs 3: size 24, bold and condensed, gives 24 *
    // 256 + 3 = 6147.
    return h ^ (std::hash<std::uint64_t>{}((std::uint64_t(k.pixelSize) << 8) | k.style) +
                0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::Measured& TextCache::MeasureEntry(const std::string& text, int pixelSize, bool bold,
                                             bool condensed, bool display) {
    const unsigned style = (bold ? 1u : 0u) | (condensed ? 2u : 0u) | (display ? 4u : 0u);
    MeasureKey key{text, pixelSize, style};
    if (auto it = measures_.find(key); it != measures_.end()) return it->second;
    // A full table is dropped whole, so a reference from an earlier call may not survive a later
    // one.
    if (measures_.size() >= kMaxMeasures) measures_.clear();
    Measured& made = measures_[std::move(key)];
    made.size = MeasureNow(text, pixelSize, bold, condensed, display);
    return made;
}

Vec2 TextCache::Measure(const std::string& text, int pixelSize, bool bold, bool condensed,
                        bool display) {
    if (!keepMeasures_) return MeasureNow(text, pixelSize, bold, condensed, display);
    return MeasureEntry(text, pixelSize, bold, condensed, display).size;
}

float TextCache::InkWidth(const std::string& text, int pixelSize, bool bold, bool condensed,
                          bool display) {
    if (!keepMeasures_) return InkWidthNow(text, pixelSize, bold, condensed, display);
    if (const float ink = MeasureEntry(text, pixelSize, bold, condensed, display).ink; ink >= 0)
        return ink;
    const float ink = InkWidthNow(text, pixelSize, bold, condensed, display);
    // Looked up afresh, as InkWidthNow goes through the same table. Its result is never negative,
    // so it cannot pass for the -1 of a width not asked for yet.
    MeasureEntry(text, pixelSize, bold, condensed, display).ink = ink;
    return ink;
}

Vec2 TextCache::MeasureNow(const std::string& text, int pixelSize, bool bold, bool condensed,
                           bool display) {
    ++shaped_;
    Vec2 size{0, 0};
    for (const TextPiece& piece : Pieces(text, bold, condensed, display)) {
        // Fetched right before use, since opening one font may close another.
        TTF_Font* font = fonts_.Get(pixelSize, bold, condensed, display, piece.lower);
        if (!font || piece.text.empty()) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, piece.text.c_str(), &w, &h);
        size.x += float(w);
        size.y = std::max(size.y, float(h));
    }
    return size;
}

float TextCache::InkWidthNow(const std::string& text, int pixelSize, bool bold, bool condensed,
                             bool display) {
    const std::vector<TextPiece> pieces = Pieces(text, bold, condensed, display);
    float width = Measure(text, pixelSize, bold, condensed, display).x;
    // Also covers a text without pieces, for which front() and back() below would be undefined.
    if (width <= 0) return 0;
    // Take off the blank bearings left of the first glyph and right of the last (ASCII ends
    // only: the rest keeps its full box, which is never too small).
    auto bearings = [&](const TextPiece& piece, bool first) {
        TTF_Font* font = fonts_.Get(pixelSize, bold, condensed, display, piece.lower);
        const unsigned char c = first ? piece.text.front() : piece.text.back();
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (!font || c >= 0x80 || c == ' ' ||
            TTF_GlyphMetrics(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0)
            return 0.0f;
        // With minX 1, maxX 10 and advance 12 the glyph leaves 1 blank pixel on the left and 2 on
        // the right. Ink reaching outside the advance counts as 0.
        return float(first ? std::max(minX, 0) : std::max(advance - maxX, 0));
    };
    width -= bearings(pieces.front(), true) + bearings(pieces.back(), false);
    return std::max(width, 0.0f);
}

const TextTexture* TextCache::Get(const TextKey& wanted) {
    if (wanted.text.empty() || wanted.pixelSize <= 0) return nullptr;
    // Plain glyphs are kept white and tinted when drawn; outlined ones keep both colours.
    TextKey key = wanted;
    const bool white = key.outline.a == 0;
    if (white) key.color = {255, 255, 255, 255};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        atlas_.Touch(it->second.page, frame_);
        return &it->second;
    }
    TTF_Font* font = fonts_.Get(key.pixelSize, key.bold, key.condensed, key.display, key.lower);
    if (!font) return nullptr;
    // Counts failed tries too; those leave no entry, so the next Get tries again.
    ++misses_;

    SDL_Surface* surface = nullptr;
    int pad = 0;
    if (key.outline.a > 0) {
        // The outline is the same text drawn with a stroked font underneath the plain glyphs.
        pad = OutlinePixels(key.pixelSize);
        if (TTF_Font* stroked =
                fonts_.Get(key.pixelSize, key.bold, key.condensed, key.display, key.lower, pad))
            surface = RenderLine(stroked, key.text, key.outline);
        // Asked again: opening the stroked font may have closed the plain one.
        font = fonts_.Get(key.pixelSize, key.bold, key.condensed, key.display, key.lower);
        SDL_Surface* face = font ? RenderLine(font, key.text, key.color) : nullptr;
        if (face && surface) {
            SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
            // The stroked text reaches pad pixels further out on each side, so the face is shifted
            // to sit centred on it: at size 40, 3 right and 3 down.
            SDL_Rect at{pad, pad, face->w, face->h};
            SDL_BlitSurface(face, nullptr, surface, &at);
            SDL_FreeSurface(face);
        } else if (face) {
            SDL_FreeSurface(face);
        }
    } else {
        surface = RenderLine(font, key.text, key.color);
    }
    // Without the plain font there is no ascent to store below.
    if (surface && !font) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) return nullptr;
    // Drawn from its own texture this frame; it moves onto a page when the next frame starts.
    SDL_Texture* own = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!own) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
    TextTexture entry{own,
                      {0, 0, surface->w, surface->h},
                      {surface->w, surface->h},
                      -1,
                      white,
                      surface->w,
                      surface->h,
                      pad,
                      TTF_FontAscent(font),
                      frame_};
    if (pending_.empty()) pendingSince_ = frame_;
    // The pending list takes over the surface, which Settle or DropPending frees. The key is
    // copied because the next line moves it.
    pending_.push_back({key, surface});
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    // Map elements keep their address when the table grows, so this pointer lasts until the entry
    // is erased.
    return &it->second;
}

}  // namespace engine
