#pragma once

#include <vector>

#include <SDL.h>

#include "platform/render/TextCache.hpp"

namespace engine {

/// Text images as textured quads, collected while they come from one atlas page and sent to
/// SDL in one geometry call: a crowd of texts (and their shadows) on a page costs one call.
/// Quads keep the order they were added in, so overlapping texts stack as drawn.
class TextBatch {
public:
    /// `image` with its top-left texel at `topLeft` (output pixels, one texel a pixel), its
    /// texels multiplied by `color`. An image on another page first draws what is collected;
    /// returns the calls that made (0 or 1).
    int Add(SDL_Renderer* renderer, const TextTexture& image, SDL_FPoint topLeft, SDL_Color color);
    bool Empty() const { return indices_.empty(); }
    std::size_t VertexCount() const { return vertices_.size(); }
    /// Draws what was collected in one call; returns the calls made (0 or 1).
    int Flush(SDL_Renderer* renderer);

private:
    SDL_Texture* page_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
