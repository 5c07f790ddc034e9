#pragma once

#include <vector>

#include <SDL.h>

#include "platform/render/TextCache.hpp"

namespace engine {

/// Text images as textured quads, sent to SDL in one geometry call per atlas page: a crowd of
/// texts (and their shadows) costs one call a page. Quads of one page keep the order they were
/// added in; a quad joins the quads of its page already waiting only when it overlaps none of
/// the quads of other pages added since, so overlapping texts stack as drawn and the picture
/// is the one drawing them in order gives. Software GL pays for every change of texture
/// between calls, and a shadow and its face often lie on two pages.
class TextBatch {
public:
    /// `image` with its top-left texel at `topLeft` (output pixels, one texel a pixel), its
    /// texels multiplied by `color`.
    void Add(const TextTexture& image, SDL_FPoint topLeft, SDL_Color color);
    bool Empty() const { return runs_ == 0; }
    std::size_t VertexCount() const;
    /// Draws what was collected, one call per run of a page; returns the calls made.
    int Flush(SDL_Renderer* renderer);

private:
    /// Quads of one page drawn in one call; runs are drawn in the order they were started.
    struct Run {
        SDL_Texture* page = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_FRect> boxes;
    };
    Run& RunFor(SDL_Texture* page, const SDL_FRect& box);

    std::vector<Run> pool_;  // the first runs_ are in use; the rest keep their memory
    std::size_t runs_ = 0;
};

}  // namespace engine
