#pragma once

#include <vector>

#include <SDL.h>

namespace engine {

/// The anti-aliased quarter of a rounded box at a ladder of radii, in one texture made once per
/// renderer, so that a box can be drawn as nine textured quads (four corners, four sides and
/// the middle) instead of a fan and a fringe of many thin triangles. Each cell holds the
/// top-left corner of a box as white with its coverage in alpha, reaching past the corner's
/// centre into the box where the sides and the middle find their solid and straight-edged
/// texels. A cell's curve is the chords the geometry of a box of its radius follows. The radii
/// step by a few percent; a box stretches a near cell with as many chords to its own radius,
/// which puts the chords where its geometry would and makes the one-pixel fade a few percent
/// wider or narrower. The software renderer gets none: it samples textures unfiltered.
class CornerAtlas {
public:
    explicit CornerAtlas(SDL_Renderer* renderer);
    ~CornerAtlas();
    CornerAtlas(const CornerAtlas&) = delete;
    CornerAtlas& operator=(const CornerAtlas&) = delete;

    /// Where one corner lies in the texture. Texture coordinates of the corner's centre and of
    /// one output pixel at the cell's own radius, and how far the cell reaches outwards.
    struct Cell {
        float radius = 0;  // output pixels
        float centreU = 0, centreV = 0;
        float pixelU = 0, pixelV = 0;    // one output pixel of the cell, in texture coordinates
        float reach = 0;                 // output pixels from the centre to the cell's outer edge
        float insideU = 0, insideV = 0;  // a texture coordinate past the centre (solid, straight)
    };

    /// The cell to stretch to a corner of `radius` output pixels; null when there is none
    /// (radii outside the ladder, or no texture on this renderer).
    const Cell* Find(float radius);
    /// A texture coordinate of plain white, for shapes drawn in the same call as boxes.
    SDL_FPoint Solid() const { return solid_; }
    SDL_Texture* Texture() const { return texture_; }

    /// Starts painting the texels on a thread of their own (once per process), so that the
    /// first renderer only uploads them; without it the first atlas paints them itself.
    static void PaintAhead();

    /// Smallest and largest corner radii served, in output pixels.
    static constexpr float kMinRadius = 2.0f, kMaxRadius = 64.0f;
    /// Texels per output pixel in the cells: finer texels follow the fade's bends more closely.
    static constexpr int kTexelsPerPixel = 4;

private:
    bool Ready();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    bool failed_ = false;
    std::vector<Cell> cells_;
    SDL_FPoint solid_{0, 0};
};

}  // namespace engine
