#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/GeometryBatch.hpp"
#include "platform/render/TextCache.hpp"

namespace engine {

/// Pictures of user-interface boxes (a button's face, border and icon) kept in one texture, so
/// that a box that looks the same as in the frame before is one quad instead of its hundreds of
/// vertices: software GL sets up and bins every triangle on the game's thread, and shades the
/// many small ones of fringes and icons tile by tile. A picture is its geometry itself (output
/// pixels, colours, texture coordinates), so anything that changes a box's look or its place
/// to the pixel asks for another picture; what changes every frame is never kept, it is drawn
/// as geometry. The pictures are stored premultiplied and drawn with the blending that goes
/// with it, which gives the pixels drawing the geometry over the scene gives, to rounding.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// A kept picture: where its top-left texel goes on the output.
    struct Picture {
        TextTexture image;
        SDL_FPoint topLeft{0, 0};
    };
    /// The picture of what `shapes` holds (one box), once it is in the texture. Empty when it
    /// is to be drawn as geometry: geometry asked for in two frames in a row is painted into
    /// the texture at the start of the next.
    std::optional<Picture> Find(const GeometryBatch& shapes);
    /// Starts a frame, before anything of it is drawn: paints the pictures due, lets go of
    /// those not asked for in a while, and empties a full texture (never in the middle of a
    /// frame, whose quads may still read it).
    void NextFrame();
    /// false draws every box as geometry (the way to measure what keeping them saves).
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    /// Pictures drawn into the texture since the start.
    long Drawn() const { return drawn_; }
    /// Smallest geometry worth a picture: a plain rectangle is already one quad.
    static constexpr std::size_t kMinVertices = 16;
    static constexpr int kTextureSize = 2048;

private:
    struct Entry {
        std::vector<SDL_Vertex> vertices;  // relative to the picture's top-left texel
        std::vector<int> indices;
        SDL_Texture* texture = nullptr;  // what the geometry samples
        SDL_Point size{0, 0};
        SDL_Rect cell{0, 0, 0, 0};  // in the texture; empty until drawn there
        long seen = 0;              // the last frame that asked for it
    };
    bool Ready();
    /// Says why, once, and draws every box as geometry from then on.
    void GiveUp();
    bool Place(SDL_Point size, SDL_Rect& cell);
    void PaintPending();
    void Empty();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    bool failed_ = false, full_ = false, enabled_ = true;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint64_t> pending_;  // entries to paint at the start of the next frame
    std::vector<SDL_Vertex> relative_;    // the geometry asked about, moved to its picture
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    long frame_ = 0, drawn_ = 0;
};

}  // namespace engine
