#include "platform/render/TextBatch.hpp"

namespace engine {

int TextBatch::Add(SDL_Renderer* renderer, const TextTexture& image, SDL_FPoint topLeft,
                   SDL_Color color) {
    if (!image.texture || image.pageSize.x <= 0 || image.pageSize.y <= 0) return 0;
    const int calls = image.texture != page_ ? Flush(renderer) : 0;
    page_ = image.texture;
    // The same texel mapping as a texture copy of the source rectangle.
    const float pw = float(image.pageSize.x), ph = float(image.pageSize.y);
    const float u0 = image.source.x / pw, v0 = image.source.y / ph;
    const float u1 = (image.source.x + image.source.w) / pw,
                v1 = (image.source.y + image.source.h) / ph;
    const float x0 = topLeft.x, y0 = topLeft.y, x1 = x0 + float(image.width),
                y1 = y0 + float(image.height);
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back({{x0, y0}, color, {u0, v0}});
    vertices_.push_back({{x1, y0}, color, {u1, v0}});
    vertices_.push_back({{x1, y1}, color, {u1, v1}});
    vertices_.push_back({{x0, y1}, color, {u0, v1}});
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    return calls;
}

int TextBatch::Flush(SDL_Renderer* renderer) {
    if (indices_.empty()) return 0;
    SDL_RenderGeometry(renderer, page_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    return 1;
}

}  // namespace engine
