#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/Math.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/TextAtlas.hpp"

namespace engine {

/// What one cached string image shows. Alpha is not part of it: fades come from the vertices,
/// so a fading label does not make a new image every frame. Nor is the colour of a text
/// without an outline: its glyphs are stored white and tinted by the vertices, so one image
/// serves every colour of a string and its shadow.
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

/// A rendered text: `width` x `height` output pixels at `source` on an atlas page, drawn with
/// its top-left `pad` pixels up and left of the text's own box (the outline's reach).
struct TextTexture {
    SDL_Texture* texture = nullptr;  // the page, or the image's own texture in its first frame
    SDL_Rect source{0, 0, 0, 0};
    SDL_Point pageSize{0, 0};
    int page = -1;       // -1: not on a page yet (drawn from its own texture)
    bool white = false;  // glyphs stored white: the vertex colour is the text's colour
    int width = 0;
    int height = 0;
    int pad = 0;
    int ascent = 0;             // of the font: where the baseline lies below the text's top
    mutable long lastUsed = 0;  // set by Touch on an image already handed out
};

/// A stretch of a text drawn in one face: lowercase letters of a capitals-only face are pieces
/// of their own, in its lowercase companion.
struct TextPiece {
    std::string text;
    bool lower = false;
};

/// Text images rendered with SDL_ttf at output pixel size, kept per (string, size, style,
/// colour, outline) on shared atlas pages (TextAtlas). When the pages are full the least
/// recently used page is emptied; its strings are rendered again when next shown. An image
/// returned in a frame stays valid until the next frame.
///
/// A new string is drawn from a texture of its own in the frame it first appears and moves
/// onto a page at the start of a later frame, before anything is drawn: writing into a page
/// whose quads are still waiting to be drawn makes the driver stall in the middle of a frame,
/// while a fresh texture never waits, and a page written between frames is idle.
class TextCache {
public:
    /// New strings move onto the pages once `settleFrames` frames have passed since the first
    /// of them, or as soon as many wait.
    explicit TextCache(SDL_Renderer* renderer, TextAtlas::Limits limits = {},
                       int settleFrames = 30);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The image for `key`, made on first use; null for empty strings or without fonts.
    const TextTexture* Get(const TextKey& key);
    /// Width and height in pixels the string takes at a size, without making a texture (its
    /// pieces side by side). Measures are kept: a string is shaped once per size and style.
    Vec2 Measure(const std::string& text, int pixelSize, bool bold, bool condensed = false,
                 bool display = false);
    /// Width from the first inked column to the last: what has to fit in a tight box.
    float InkWidth(const std::string& text, int pixelSize, bool bold, bool condensed = false,
                   bool display = false);
    /// The text cut where its face changes (see TextPiece).
    std::vector<TextPiece> Pieces(const std::string& text, bool bold, bool condensed,
                                  bool display) const;
    /// Marks the start of a frame, before anything is drawn: the last frame's new strings move
    /// onto the pages (their own textures are freed), and pages are evicted.
    void NextFrame();
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    long Misses() const { return misses_; }
    /// Strings shaped to be measured (not served from the kept measures).
    long Shaped() const { return shaped_; }
    /// false measures every string anew each time (the way to see what keeping them saves).
    void SetKeepMeasures(bool keep) { keepMeasures_ = keep; }
    bool KeepsMeasures() const { return keepMeasures_; }
    /// Goes up whenever images are dropped: an image from Get stays valid in later frames
    /// while this is unchanged (settling moves it onto a page in place).
    long Generation() const { return generation_; }
    /// Marks an image Get returned as shown this frame, as getting it again would.
    void Touch(const TextTexture& image) {
        image.lastUsed = frame_;
        atlas_.Touch(image.page, frame_);
    }
    int Pages() const { return atlas_.PageCount(); }
    FontLibrary& Fonts() { return fonts_; }

    /// Outline thickness for a size: about 8% of the em, at least one pixel.
    static int OutlinePixels(int pixelSize);

private:
    struct KeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    void Forget(int page);
    Vec2 MeasureNow(const std::string& text, int pixelSize, bool bold, bool condensed,
                    bool display);
    float InkWidthNow(const std::string& text, int pixelSize, bool bold, bool condensed,
                      bool display);

    /// A string's size and inked width at one size and style; ink < 0 until asked.
    struct MeasureKey {
        std::string text;
        int pixelSize = 0;
        unsigned style = 0;
        bool operator==(const MeasureKey& o) const = default;
    };
    struct MeasureHash {
        std::size_t operator()(const MeasureKey& k) const;
    };
    struct Measured {
        Vec2 size{0, 0};
        float ink = -1;
    };
    Measured& MeasureEntry(const std::string& text, int pixelSize, bool bold, bool condensed,
                           bool display);
    // A few thousand strings at most (payout amounts change all the time): then start over.
    static constexpr std::size_t kMaxMeasures = 4096;
    /// Puts the strings made in the last frame onto the pages.
    void Settle();
    void DropPending();

    /// A string drawn from its own texture until it is settled onto a page.
    struct Pending {
        TextKey key;
        SDL_Surface* surface = nullptr;
    };

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    TextAtlas atlas_;
    std::unordered_map<TextKey, TextTexture, KeyHash> entries_;
    std::vector<Pending> pending_;
    static constexpr int kSettleCount = 32;  // strings on their own textures: draw calls
    int settleFrames_;
    long pendingSince_ = 0;
    long frame_ = 0;
    long misses_ = 0;
    long shaped_ = 0;
    long generation_ = 0;
    bool keepMeasures_ = true;
    std::unordered_map<MeasureKey, Measured, MeasureHash> measures_;
};

}  // namespace engine
