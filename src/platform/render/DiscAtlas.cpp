#include "platform/render/DiscAtlas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Log.hpp"
#include "platform/render/GeometryBatch.hpp"

namespace engine {
namespace {

constexpr int kPad = 2;  // empty texels around a cell, so bilinear filtering never bleeds
constexpr int kLargest = DiscAtlas::kLevels[std::size(DiscAtlas::kLevels) - 1];

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int CellSpan(int size) { return size + 2 * kPad; }

}  // namespace

DiscAtlas::~DiscAtlas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Color DiscAtlas::Texel(Part part, float x, float y, int size) {
    // The disc fills the cell less one texel, which is its soft edge.
    const float half = size / 2.0f, radius = half - 1;
    const float dx = (x - half) / radius, dy = (y - half) / radius;  // y runs down
    const float d = std::sqrt(dx * dx + dy * dy);
    const float edge = std::clamp(radius * (1 - d) + 0.5f, 0.0f, 1.0f);
    switch (part) {
        case kBody: {
            // A sphere lit from the upper left: bright face, darker rim, never black, so the
            // risk colour still reads at the edge. Outside the disc the rim value carries on,
            // so filtering blends towards the edge's own grey, not towards black.
            const float dc = std::min(d, 1.0f);
            const float nz = std::sqrt(std::max(0.0f, 1 - dc * dc));
            const float nx = d > 0 ? dx / std::max(d, 1.0f) : 0,
                        ny = d > 0 ? dy / std::max(d, 1.0f) : 0;
            const float light = std::max(0.0f, -0.42f * nx - 0.55f * ny + 0.72f * nz);
            const float lum = 0.5f + 0.55f * light;
            const Uint8 g = Byte(lum);
            return {g, g, g, Byte(edge)};
        }
        case kHighlight: {
            // A soft white spot up and left of the centre.
            const float hx = dx + 0.36f, hy = dy + 0.42f;
            const float h = std::sqrt(hx * hx + hy * hy) / 0.42f;
            const float a = std::clamp(1 - h, 0.0f, 1.0f);
            return {255, 255, 255, Byte(a * a * 0.85f * edge)};
        }
        case kGlow: {
            const float a =
                std::clamp(1 - std::sqrt((x - half) * (x - half) + (y - half) * (y - half)) / half,
                           0.0f, 1.0f);
            return {255, 255, 255, Byte(a * a)};
        }
        case kFlat:
        default: return {255, 255, 255, Byte(edge)};
    }
}

DiscAtlas::Box DiscAtlas::InkBox(Part part, int size) {
    Box box{size + kPad, size + kPad, -kPad, -kPad};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (Texel(part, x + 0.5f, y + 0.5f, size).a > 0) {
                box.x0 = std::min(box.x0, x - 1);
                box.y0 = std::min(box.y0, y - 1);
                box.x1 = std::max(box.x1, x + 2);
                box.y1 = std::max(box.y1, y + 2);
            }
    if (box.x0 > box.x1) return {0, 0, 0, 0};  // nothing to draw
    return box;
}

bool DiscAtlas::Ready() {
    if (texture_) return true;
    if (failed_ || !renderer_) return false;
    cellsLeft_ = kParts * CellSpan(kLargest);
    width_ = cellsLeft_ + ShadedCells::Width();
    height_ = 0;
    for (int size : kLevels) height_ += CellSpan(size);
    height_ = std::max(height_, ShadedCells::Height());
    std::vector<Uint32> pixels(static_cast<std::size_t>(width_) * height_, 0);
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    int top = 0;
    for (int size : kLevels) {
        for (int part = 0; part < kParts; ++part) {
            const int left = part * CellSpan(kLargest);
            for (int y = -kPad; y < size + kPad; ++y)
                for (int x = -kPad; x < size + kPad; ++x) {
                    SDL_Color c = Texel(static_cast<Part>(part), x + 0.5f, y + 0.5f, size);
                    if (x < 0 || y < 0 || x >= size || y >= size) c.a = 0;
                    pixels[static_cast<std::size_t>(top + kPad + y) * width_ + left + kPad + x] =
                        SDL_MapRGBA(format, c.r, c.g, c.b, c.a);
                }
        }
        top += CellSpan(size);
    }
    SDL_FreeFormat(format);
    for (std::size_t level = 0; level < std::size(kLevels); ++level)
        highlight_[level] = InkBox(kHighlight, kLevels[level]);
    for (std::size_t level = 0; level < std::size(ShadedCells::kLevels); ++level) {
        // Outside the cell both are clear, the body's colour carrying on (see Texel).
        const int size = ShadedCells::kLevels[level], pad = ShadedCells::Pad(size);
        bodyTexels_[level].clear();
        highlightTexels_[level].clear();
        for (int y = -pad; y < size + pad; ++y)
            for (int x = -pad; x < size + pad; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < size && y < size;
                SDL_Color body = Texel(kBody, x + 0.5f, y + 0.5f, size);
                SDL_Color highlight = Texel(kHighlight, x + 0.5f, y + 0.5f, size);
                if (!inside) body.a = highlight.a = 0;
                bodyTexels_[level].push_back(body);
                highlightTexels_[level].push_back(highlight);
            }
    }
    cells_.Clear();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                 width_, height_);
    if (!texture_ || SDL_UpdateTexture(texture_, nullptr, pixels.data(), width_ * 4) != 0) {
        Log::Error(std::string("Board discs are not drawn: no texture for them (") +
                   SDL_GetError() + ")");
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        failed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return true;
}

void DiscAtlas::Quad(Vec2 centre, float radius, Part part, SDL_Color color) {
    // The smallest cell at least as big as the quad: shrunk at most twice.
    const float diameter = 2 * radius;
    int level = 0, top = 0;
    while (level + 1 < static_cast<int>(std::size(kLevels)) && kLevels[level] < diameter) {
        top += CellSpan(kLevels[level]);
        ++level;
    }
    const int size = kLevels[level];
    // `radius` is the disc's; the cell reaches one texel further (its soft edge).
    const float half = part == kGlow ? radius : radius * (size / 2.0f) / (size / 2.0f - 1);
    float u0 = float(part * CellSpan(kLargest) + kPad) / width_, u1 = u0 + float(size) / width_;
    float v0 = float(top + kPad) / height_, v1 = v0 + float(size) / height_;
    float x0 = centre.x - half, x1 = centre.x + half, y0 = centre.y - half, y1 = centre.y + half;
    if (part == kHighlight) {  // only the texels it inks: the same texels, the same pixels
        const Box& box = highlight_[level];
        if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
        const float left = float(part * CellSpan(kLargest) + kPad), cellTop = float(top + kPad);
        const float texel = 2 * half / float(size);  // output pixels a texel
        u0 = (left + float(box.x0)) / width_;
        u1 = (left + float(box.x1)) / width_;
        v0 = (cellTop + float(box.y0)) / height_;
        v1 = (cellTop + float(box.y1)) / height_;
        x1 = x0 + float(box.x1) * texel;
        x0 += float(box.x0) * texel;
        y1 = y0 + float(box.y1) * texel;
        y0 += float(box.y0) * texel;
    }
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back({{x0, y0}, color, {u0, v0}});
    vertices_.push_back({{x1, y0}, color, {u1, v0}});
    vertices_.push_back({{x1, y1}, color, {u1, v1}});
    vertices_.push_back({{x0, y1}, color, {u0, v1}});
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

bool DiscAtlas::Paint(int slot, SDL_Color color) {
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    bool painted = true;
    std::vector<Uint32> pixels;
    for (std::size_t level = 0; level < std::size(ShadedCells::kLevels); ++level) {
        const int span = ShadedCells::Span(ShadedCells::kLevels[level]);
        pixels.resize(bodyTexels_[level].size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const SDL_Color c =
                ShadedCells::Compose(bodyTexels_[level][i], highlightTexels_[level][i], color);
            pixels[i] = SDL_MapRGBA(format, c.r, c.g, c.b, c.a);
        }
        const SDL_Point at = ShadedCells::Origin(slot, static_cast<int>(level));
        const SDL_Rect rect{cellsLeft_ + at.x, at.y, span, span};
        painted = painted && SDL_UpdateTexture(texture_, &rect, pixels.data(), span * 4) == 0;
    }
    SDL_FreeFormat(format);
    return painted;
}

bool DiscAtlas::Baked(Vec2 centre, float radius, SDL_Color color) {
    // The same cell size the body quad would take.
    const float diameter = 2 * radius;
    int level = 0;
    while (level + 1 < static_cast<int>(std::size(ShadedCells::kLevels)) &&
           ShadedCells::kLevels[level] < diameter)
        ++level;
    const int size = ShadedCells::kLevels[level];
    if (size < diameter) return false;
    bool paint = false;
    const std::uint32_t rgb = (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | color.b;
    const int slot = cells_.SlotFor(rgb, calls_, &paint);
    if (slot < 0) return false;
    if (paint && !Paint(slot, color)) {
        cells_.Clear();  // nothing is known to be in the texture any more
        return false;
    }
    // Texels map to pixels as on the body quad: the cell's centre on the disc's centre.
    const float texel = 2 * radius / (size - 2.0f);
    const SDL_Point at = ShadedCells::Origin(slot, level);
    const float cu = float(cellsLeft_ + at.x + ShadedCells::Pad(size)) + size / 2.0f,
                cv = float(at.y + ShadedCells::Pad(size)) + size / 2.0f;
    // A triangle around the inked disc (half a cell and a texel, in texels): every texel it
    // reads outside that is clear, so it draws what the cell would.
    const float r = size / 2.0f + 1, side = std::sqrt(3.0f) * r;
    const Vec2 corners[3] = {{0, -2 * r}, {side, r}, {-side, r}};
    const SDL_Color white{255, 255, 255, 255};
    const int first = static_cast<int>(vertices_.size());
    for (const Vec2& k : corners)
        vertices_.push_back({{centre.x + k.x * texel, centre.y + k.y * texel},
                             white,
                             {(cu + k.x) / float(width_), (cv + k.y) / float(height_)}});
    indices_.insert(indices_.end(), {first, first + 1, first + 2});
    return true;
}

void DiscAtlas::Add(Vec2 centre, float radius, DiscLook look, const Color& color) {
    if (radius <= 0 || color.a <= 0 || !Ready()) return;
    const SDL_Color c = ToSdlColor(color);
    switch (look) {
        case DiscLook::Shaded:
            if (baking_ && c.a == 255 && Baked(centre, radius, c)) break;
            Quad(centre, radius, kBody, c);
            Quad(centre, radius, kHighlight, {255, 255, 255, c.a});
            break;
        case DiscLook::Glow: Quad(centre, radius, kGlow, c); break;
        case DiscLook::Flat: Quad(centre, radius, kFlat, c); break;
    }
}

int DiscAtlas::Flush() {
    if (indices_.empty()) return 0;
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    ++calls_;
    return 1;
}

}  // namespace engine
