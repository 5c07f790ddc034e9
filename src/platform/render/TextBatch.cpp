#include "platform/render/TextBatch.hpp"

namespace engine {
namespace {

/// Whether two boxes share a pixel (touching edges share none).
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TextBatch::Run& TextBatch::RunFor(SDL_Texture* page, const SDL_FRect& box) {
    // The last run of this page takes the quad if no later run has a quad under it.
    for (std::size_t i = runs_; i-- > 0;) {
        if (pool_[i].page == page) return pool_[i];
        for (const SDL_FRect& other : pool_[i].boxes)
            if (Overlap(box, other)) {
                i = 0;  // must go over this one: a new run
                break;
            }
    }
    if (runs_ == pool_.size()) pool_.emplace_back();
    Run& run = pool_[runs_++];
    run.page = page;
    return run;
}

void TextBatch::Add(const TextTexture& image, SDL_FPoint topLeft, SDL_Color color) {
    if (!image.texture || image.pageSize.x <= 0 || image.pageSize.y <= 0) return;
    const float x0 = topLeft.x, y0 = topLeft.y, x1 = x0 + float(image.width),
                y1 = y0 + float(image.height);
    Run& run = RunFor(image.texture, {x0, y0, x1 - x0, y1 - y0});
    // The same texel mapping as a texture copy of the source rectangle.
    const float pw = float(image.pageSize.x), ph = float(image.pageSize.y);
    const float u0 = image.source.x / pw, v0 = image.source.y / ph;
    const float u1 = (image.source.x + image.source.w) / pw,
                v1 = (image.source.y + image.source.h) / ph;
    const int first = static_cast<int>(run.vertices.size());
    run.vertices.push_back({{x0, y0}, color, {u0, v0}});
    run.vertices.push_back({{x1, y0}, color, {u1, v0}});
    run.vertices.push_back({{x1, y1}, color, {u1, v1}});
    run.vertices.push_back({{x0, y1}, color, {u0, v1}});
    run.indices.insert(run.indices.end(),
                       {first, first + 1, first + 2, first, first + 2, first + 3});
    run.boxes.push_back({x0, y0, x1 - x0, y1 - y0});
}

std::size_t TextBatch::VertexCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < runs_; ++i) count += pool_[i].vertices.size();
    return count;
}

int TextBatch::Flush(SDL_Renderer* renderer) {
    int calls = 0;
    for (std::size_t i = 0; i < runs_; ++i) {
        Run& run = pool_[i];
        if (!run.indices.empty()) {
            SDL_RenderGeometry(renderer, run.page, run.vertices.data(),
                               static_cast<int>(run.vertices.size()), run.indices.data(),
                               static_cast<int>(run.indices.size()));
            ++calls;
        }
        run.vertices.clear();
        run.indices.clear();
        run.boxes.clear();
    }
    runs_ = 0;
    return calls;
}

}  // namespace engine
