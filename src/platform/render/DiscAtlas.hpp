#pragma once

#include <vector>

#include <SDL.h>

#include "platform/Math.hpp"
#include "platform/render/ShadedCells.hpp"
#include "platform/ui/SpriteRenderer.hpp"

namespace engine {

/// Discs drawn as textured quads from one texture made once per renderer: a shaded body, a
/// highlight, a halo and a flat disc, each at a few sizes so that a quad is never shrunk more
/// than twice (bilinear filtering keeps the edge one pixel soft). The shapes are white and
/// take their colour from the vertices, so one texture serves every colour and all of a
/// layer's discs go to SDL in a single call. A small shaded disc of an opaque colour is one
/// triangle over a cell of that colour with its highlight baked in (see ShadedCells).
class DiscAtlas {
public:
    explicit DiscAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~DiscAtlas();
    DiscAtlas(const DiscAtlas&) = delete;
    DiscAtlas& operator=(const DiscAtlas&) = delete;

    /// A disc of `radius` output pixels; Shaded adds its highlight on top.
    void Add(Vec2 centre, float radius, DiscLook look, const Color& color);
    bool Empty() const { return indices_.empty(); }
    std::size_t VertexCount() const { return vertices_.size(); }
    /// Draws what was collected in one call; returns the calls made (0 or 1). Without a
    /// texture (a renderer that cannot make one) nothing is drawn.
    int Flush();
    /// Off: every shaded disc is a body quad and a highlight quad, as bigger or see-through
    /// ones always are (tests compare the two).
    void SetBaking(bool on) { baking_ = on; }

    /// Cell sizes in texels, smallest first.
    static constexpr int kLevels[] = {16, 32, 64, 128};
    /// The atlas's pictures: the body and highlight of a shaded disc, a halo, a flat disc.
    enum Part { kBody, kHighlight, kGlow, kFlat, kParts };
    /// The texel of `part` at (x, y) of a cell `size` texels wide: white or grey with alpha.
    /// The art itself, apart from SDL, so that tests can look at it.
    static SDL_Color Texel(Part part, float x, float y, int size);
    /// The texels of a cell `size` texels wide ([x0, x1) by [y0, y1), the cell's top left at
    /// 0, reaching into its empty border) outside which `part` is clear, with one clear texel
    /// to spare: a quad over just these draws what the whole cell draws, since filtering at
    /// its edge reads only clear texels. The highlight inks a fifth of its cell, and software
    /// GL pays for every pixel a quad covers, clear or not.
    struct Box {
        int x0, y0, x1, y1;
    };
    static Box InkBox(Part part, int size);

private:
    bool Ready();
    void Quad(Vec2 centre, float radius, Part part, SDL_Color color);
    bool Baked(Vec2 centre, float radius, SDL_Color color);
    bool Paint(int slot, SDL_Color color);

    Box highlight_[std::size(kLevels)] = {};  // InkBox of the highlight at each level

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    bool failed_ = false;
    int width_ = 0, height_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    ShadedCells cells_;
    bool baking_ = true;
    long calls_ = 0;     // draw calls made, so that a slot in the call being built is kept
    int cellsLeft_ = 0;  // where the shaded cells start in the texture
    // The body's and highlight's texels over each shaded cell with its border, row by row.
    std::vector<SDL_Color> bodyTexels_[std::size(ShadedCells::kLevels)],
        highlightTexels_[std::size(ShadedCells::kLevels)];
};

}  // namespace engine
