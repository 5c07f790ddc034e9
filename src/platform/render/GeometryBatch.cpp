#include "platform/render/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kHalfPixel = 0.5f;
constexpr float kTwoPi = 6.2831853f;
// Below this corner radius (pixels) a rounded box's face is one fan from its middle.
constexpr float kMinHubRadius = 2.0f;

Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Mul(Vec2 a, float s) { return {a.x * s, a.y * s}; }
Vec2 Normalized(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-12f ? Vec2{v.x / len, v.y / len} : Vec2{0, 0};
}
SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

SDL_Color ToSdlColor(const Color& color) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

int GeometryBatch::SegmentsFor(float radius, float arc) {
    if (radius <= 1) return std::max(3, static_cast<int>(std::ceil(8 * arc / kTwoPi)));
    const float step = std::acos(std::max(0.0f, 1 - 0.5f / radius));
    const int full = std::clamp(static_cast<int>(std::ceil(kTwoPi / step)), 8, 160);
    return std::max(2, static_cast<int>(std::ceil(full * arc / kTwoPi)));
}

int GeometryBatch::Vertex(Vec2 p, SDL_Color c) {
    // White in the corner texture, so plain shapes can share a call with textured boxes.
    vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, corners_ ? corners_->Solid() : SDL_FPoint{0, 0}});
    return static_cast<int>(vertices_.size()) - 1;
}

void GeometryBatch::AddCircle(Vec2 centre, float radius, const Color& color) {
    if (radius <= 0 || color.a <= 0) return;
    SDL_Color solid = ToSdlColor(color);
    // Below a pixel the disc is all fringe: fade it by its coverage instead.
    if (radius < kHalfPixel * 2) solid.a = static_cast<Uint8>(solid.a * radius);
    const float inner = std::max(radius - kHalfPixel, 0.0f), outer = radius + kHalfPixel;
    const int n = SegmentsFor(radius);
    const int c = Vertex(centre, solid);
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        const float a = kTwoPi * i / n;
        const Vec2 dir{std::cos(a), std::sin(a)};
        Vertex(Add(centre, Mul(dir, inner)), solid);
        Vertex(Add(centre, Mul(dir, outer)), Transparent(solid));
    }
    for (int i = 0; i < n; ++i) {
        const int in0 = first + 2 * i, out0 = in0 + 1;
        const int in1 = first + 2 * ((i + 1) % n), out1 = in1 + 1;
        indices_.insert(indices_.end(), {c, in0, in1, in0, out0, out1, in0, out1, in1});
    }
}

void GeometryBatch::AddRoundedRect(Vec2 topLeft, Vec2 size, float radius, const Color& color) {
    if (size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) / 2);
    if (corners_) {
        if (const CornerAtlas::Cell* cell = corners_->Find(radius))
            return AddSlicedRect(topLeft, size, radius, *cell, ToSdlColor(color));
    }
    scratch_.clear();
    const float l = topLeft.x, t = topLeft.y, r = l + size.x, b = t + size.y;
    if (radius < 0.5f) {
        scratch_ = {{l, t}, {r, t}, {r, b}, {l, b}};
    } else {
        const int n = SegmentsFor(radius, kTwoPi / 4);
        const Vec2 centres[4] = {{r - radius, t + radius},
                                 {r - radius, b - radius},
                                 {l + radius, b - radius},
                                 {l + radius, t + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            const float start = -kTwoPi / 4 + corner * kTwoPi / 4;  // top-right corner first
            for (int i = 0; i <= n; ++i) {
                const float a = start + (kTwoPi / 4) * i / n;
                scratch_.push_back(
                    Add(centres[corner], Vec2{std::cos(a) * radius, std::sin(a) * radius}));
            }
        }
        // Sides of their own between the corners: a pill's corners meet, and its points
        // there are doubled.
        if (radius >= kMinHubRadius && size.x - 2 * radius >= 1 && size.y - 2 * radius >= 1)
            return AddFan({(l + r) / 2, (t + b) / 2}, scratch_, color, centres);
    }
    AddFan({(l + r) / 2, (t + b) / 2}, scratch_, color);
}

void GeometryBatch::AddSlicedRect(Vec2 topLeft, Vec2 size, float radius,
                                  const CornerAtlas::Cell& cell, SDL_Color color) {
    // Three columns by three rows: the corner cell's outer part (mirrored on the right and at
    // the bottom), then the straight inside of the cell stretched between the corners. The cell
    // is scaled so that its curve lies on this box's radius.
    const float scale = radius / cell.radius;
    const float reach = cell.reach * scale;  // from a corner's centre to its quad's outer edge
    const float du = cell.pixelU / scale * reach, dv = cell.pixelV / scale * reach;
    const float l = topLeft.x + radius, r = topLeft.x + size.x - radius;
    const float t = topLeft.y + radius, b = topLeft.y + size.y - radius;
    const float xs[4] = {l - reach, l, r, r + reach}, ys[4] = {t - reach, t, b, b + reach};
    // Texture coordinates at each column's left and right edge, each row's top and bottom.
    const float us[3][2] = {{cell.centreU - du, cell.centreU},
                            {cell.insideU, cell.insideU},
                            {cell.centreU, cell.centreU - du}};
    const float vs[3][2] = {{cell.centreV - dv, cell.centreV},
                            {cell.insideV, cell.insideV},
                            {cell.centreV, cell.centreV - dv}};
    // SDL refuses a whole call with a coordinate outside the texture.
    auto uv = [](float u, float v) {
        return SDL_FPoint{std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
    };
    textured_ = true;
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] <= ys[row]) continue;  // a pill has no straight part there
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col]) continue;
            const int first = static_cast<int>(vertices_.size());
            vertices_.push_back({{xs[col], ys[row]}, color, uv(us[col][0], vs[row][0])});
            vertices_.push_back({{xs[col + 1], ys[row]}, color, uv(us[col][1], vs[row][0])});
            vertices_.push_back({{xs[col + 1], ys[row + 1]}, color, uv(us[col][1], vs[row][1])});
            vertices_.push_back({{xs[col], ys[row + 1]}, color, uv(us[col][0], vs[row][1])});
            indices_.insert(indices_.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
}

void GeometryBatch::AddRoundedFrame(Vec2 topLeft, Vec2 size, float radius, float width,
                                    const Color& color) {
    if (size.x <= 0 || size.y <= 0 || width <= 0 || color.a <= 0) return;
    const float half = std::min(size.x, size.y) / 2;
    width = std::min(width, half);
    radius = std::clamp(radius, width, half);
    const SDL_Color solid = ToSdlColor(color), clear = Transparent(solid);
    // Each point of the outline is a row of four across the band: clear, solid, solid, clear,
    // from the corner's centre outwards; the rows of the four corners join along the sides.
    const float inner = radius - width;
    const float radii[4] = {std::max(inner - kHalfPixel, 0.0f), inner + kHalfPixel,
                            std::max(radius - kHalfPixel, inner + kHalfPixel), radius + kHalfPixel};
    const SDL_Color colours[4] = {inner > 0 ? clear : solid, solid, solid, clear};
    const float l = topLeft.x, t = topLeft.y, r = l + size.x, b = t + size.y;
    const Vec2 centres[4] = {{r - radius, t + radius},
                             {r - radius, b - radius},
                             {l + radius, b - radius},
                             {l + radius, t + radius}};
    const int n = SegmentsFor(radius, kTwoPi / 4);
    const int first = static_cast<int>(vertices_.size());
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kTwoPi / 4 + corner * kTwoPi / 4;  // top-right corner first
        for (int i = 0; i <= n; ++i) {
            const float a = start + (kTwoPi / 4) * i / n;
            const Vec2 dir{std::cos(a), std::sin(a)};
            for (int k = 0; k < 4; ++k)
                Vertex(Add(centres[corner], Mul(dir, radii[k])), colours[k]);
        }
    }
    const int rows = 4 * (n + 1);
    for (int i = 0; i < rows; ++i) {
        const int row = first + 4 * i, next = first + 4 * ((i + 1) % rows);
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(),
                            {row + k, row + k + 1, next + k + 1, row + k, next + k + 1, next + k});
    }
}

void GeometryBatch::AddArcBand(Vec2 centre, float innerRadius, float outerRadius, float from,
                               float to, const Color& color) {
    if (outerRadius <= innerRadius || color.a <= 0 || to <= from) return;
    const SDL_Color solid = ToSdlColor(color), clear = Transparent(solid);
    const float radii[4] = {std::max(innerRadius - kHalfPixel, 0.0f), innerRadius + kHalfPixel,
                            std::max(outerRadius - kHalfPixel, innerRadius + kHalfPixel),
                            outerRadius + kHalfPixel};
    const SDL_Color colours[4] = {innerRadius > 0 ? clear : solid, solid, solid, clear};
    const int n = SegmentsFor(outerRadius, to - from);
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * i / n;
        const Vec2 dir{std::cos(a), std::sin(a)};
        for (int k = 0; k < 4; ++k) Vertex(Add(centre, Mul(dir, radii[k])), colours[k]);
    }
    for (int i = 0; i < n; ++i) {
        const int row = first + 4 * i, next = row + 4;
        for (int k = 0; k < 3; ++k)
            indices_.insert(indices_.end(),
                            {row + k, row + k + 1, next + k + 1, row + k, next + k + 1, next + k});
    }
}

void GeometryBatch::AddPie(Vec2 centre, float radius, float from, float to, const Color& color) {
    if (radius <= 0 || to <= from || color.a <= 0) return;
    if (to - from >= kTwoPi - 1e-4f) return AddCircle(centre, radius, color);
    const int n = SegmentsFor(radius, to - from);
    std::vector<Vec2> outline;
    outline.reserve(n + 2);
    outline.push_back(centre);
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * i / n;
        outline.push_back(Add(centre, Vec2{std::cos(a) * radius, std::sin(a) * radius}));
    }
    AddFan(centre, outline, color);
}

void GeometryBatch::AddPolygon(std::span<const Vec2> outline, const Color& color) {
    if (outline.size() < 3 || color.a <= 0) return;
    Vec2 centroid{0, 0};
    for (const Vec2& p : outline) centroid = Add(centroid, p);
    AddFan(Mul(centroid, 1.0f / outline.size()), outline, color);
}

void GeometryBatch::AddLine(Vec2 from, Vec2 to, float width, const Color& color) {
    const Vec2 along = Normalized(Sub(to, from));
    const Vec2 side = Mul(Vec2{-along.y, along.x}, width / 2);
    const Vec2 quad[4] = {Add(from, side), Add(to, side), Sub(to, side), Sub(from, side)};
    AddPolygon(quad, color);
}

void GeometryBatch::AddBackdrop(Vec2 output, SDL_Color top, SDL_Color bottom, Vec2 centre,
                                Vec2 radii, SDL_Color vignette) {
    if (output.x <= 0 || output.y <= 0) return;
    // The gradient's colour at a height, with the vignette's share `dark` (0..1) over it: the
    // same sums the blending of a vignette band over a gradient quad makes at each vertex.
    const float alpha = float(vignette.a) / 255;
    auto shade = [&](Vec2 p, float dark) {
        const float t = p.y / output.y;
        auto channel = [&](Uint8 a, Uint8 b, Uint8 v) {
            const float g = float(a) + (float(b) - float(a)) * t;
            return static_cast<Uint8>(
                std::lround(std::clamp(g + (float(v) - g) * dark, 0.f, 255.f)));
        };
        return SDL_Color{channel(top.r, bottom.r, vignette.r), channel(top.g, bottom.g, vignette.g),
                         channel(top.b, bottom.b, vignette.b), 255};
    };
    constexpr int kSteps = 48;
    const int hub = Vertex(centre, shade(centre, 0));
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < kSteps; ++i) {
        const float a = kTwoPi * i / kSteps;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const Vec2 in{centre.x + dir.x * radii.x, centre.y + dir.y * radii.y};
        Vertex(in, shade(in, 0));
        // Out along the same ray to the area's border (a box around it, so corners are reached).
        const float tx = std::fabs(dir.x) > 1e-6f
                             ? (dir.x > 0 ? output.x - centre.x : centre.x) / std::fabs(dir.x)
                             : 1e9f;
        const float ty = std::fabs(dir.y) > 1e-6f
                             ? (dir.y > 0 ? output.y - centre.y : centre.y) / std::fabs(dir.y)
                             : 1e9f;
        const float t = std::min(tx, ty) * 1.02f;
        const Vec2 out{centre.x + dir.x * t, centre.y + dir.y * t};
        Vertex(out, shade(out, alpha));
    }
    for (int i = 0; i < kSteps; ++i) {
        const int in0 = first + 2 * i, out0 = in0 + 1;
        const int in1 = first + 2 * ((i + 1) % kSteps), out1 = in1 + 1;
        indices_.insert(indices_.end(), {hub, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    // The four corners lie beyond the ring's outer points between rays: cover them.
    const Vec2 corners[4] = {{0, 0}, {output.x, 0}, {output.x, output.y}, {0, output.y}};
    for (const Vec2& c : corners) {
        const int k = Vertex(c, shade(c, alpha));
        // The nearest outer ring point on either side of the corner's direction.
        const float a = std::atan2(c.y - centre.y, c.x - centre.x);
        int i = static_cast<int>(std::floor((a < 0 ? a + kTwoPi : a) / kTwoPi * kSteps)) % kSteps;
        const int o0 = first + 2 * i + 1, o1 = first + 2 * ((i + 1) % kSteps) + 1;
        indices_.insert(indices_.end(), {k, o0, o1});
    }
}

void GeometryBatch::AddFan(Vec2 origin, std::span<const Vec2> outline, const Color& color,
                           std::span<const Vec2> hubs) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    // Winding decides which side of each edge is outside.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    const float outward = area > 0 ? 1.0f : -1.0f;
    const SDL_Color solid = ToSdlColor(color), clear = Transparent(solid);

    const int centre = hubs.empty() ? Vertex(origin, solid) : -1;
    const int first = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
        const Vec2 e1 = Normalized(Sub(here, prev)), e2 = Normalized(Sub(next, here));
        const Vec2 n1 = Mul(Vec2{e1.y, -e1.x}, outward), n2 = Mul(Vec2{e2.y, -e2.x}, outward);
        Vec2 miter = Normalized(Add(n1, n2));
        if (miter.x == 0 && miter.y == 0) miter = n1;
        // Longer offsets at sharp corners keep the fringe one pixel wide; capped at spikes.
        const float cosHalf = std::max(miter.x * n1.x + miter.y * n1.y, 0.35f);
        const Vec2 offset = Mul(miter, kHalfPixel / cosHalf);
        Vertex(Sub(here, offset), solid);
        Vertex(Add(here, offset), clear);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int in0 = first + 2 * static_cast<int>(i), out0 = in0 + 1;
        const int in1 = first + 2 * static_cast<int>((i + 1) % n), out1 = in1 + 1;
        if (centre >= 0) indices_.insert(indices_.end(), {centre, in0, in1});
        indices_.insert(indices_.end(), {in0, out0, out1, in0, out1, in1});
    }
    if (centre < 0) AddHubbedFace(first, static_cast<int>(n), hubs, solid);
}

void GeometryBatch::AddHubbedFace(int first, int n, std::span<const Vec2> hubs, SDL_Color solid) {
    // The face of a rounded box inside its fringe's inner ring (vertex first + 2 i for point
    // i): each corner a fan from its own centre, a strip along each side, a box in the middle.
    // The same pixels as one fan from the middle (the same outline, one solid colour), but
    // small triangles instead of long thin ones, which software GL bins tile by tile.
    const int corners = static_cast<int>(hubs.size()), per = n / corners;
    const int hub = static_cast<int>(vertices_.size());
    for (const Vec2& h : hubs) Vertex(h, solid);
    auto inner = [&](int point) { return first + 2 * point; };
    for (int k = 0; k < corners; ++k) {
        for (int i = 0; i + 1 < per; ++i)
            indices_.insert(indices_.end(), {hub + k, inner(k * per + i), inner(k * per + i + 1)});
        const int next = (k + 1) % corners;
        const int end = inner(k * per + per - 1), start = inner(next * per);
        indices_.insert(indices_.end(), {hub + k, end, start, hub + k, start, hub + next});
    }
    for (int k = 1; k + 1 < corners; ++k)
        indices_.insert(indices_.end(), {hub, hub + k, hub + k + 1});
}

void GeometryBatch::Append(const GeometryBatch& other) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    indices_.reserve(indices_.size() + other.indices_.size());
    for (int i : other.indices_) indices_.push_back(base + i);
    textured_ = textured_ || other.textured_;
}

int GeometryBatch::Flush(SDL_Renderer* renderer, SDL_BlendMode blend) {
    if (indices_.empty()) return 0;
    // Untextured geometry uses the draw blend mode, and that starts as "none".
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_RenderGeometry(renderer, textured_ ? corners_->Texture() : nullptr, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    Clear();
    return 1;
}

void GeometryBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    textured_ = false;
}

}  // namespace engine
