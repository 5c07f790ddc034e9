#include "platform/render/CornerAtlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Log.hpp"
#include "platform/render/GeometryBatch.hpp"

namespace engine {
namespace {

constexpr int kWidth = 1024, kHeight = 1024;
constexpr float kStep = 1.05f;  // between neighbouring radii
constexpr int kGap = 1;         // clear texels between cells, so filtering never bleeds
constexpr int kSolid = 4;       // the white block in the top-left corner
constexpr int kInside = 2;      // texels past the corner's centre
constexpr float kQuarter = 1.5707963f;

}  // namespace

CornerAtlas::CornerAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    // The software renderer samples textures without filtering: its corners would be jagged.
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
        std::strcmp(info.name, "software") == 0)
        failed_ = true;
    // Made now rather than at the first box: a first frame that paints the texture stutters.
    Ready();
}

CornerAtlas::~CornerAtlas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {

/// The texture's texels and where its cells lie: plain arithmetic, no renderer needed, so the
/// window can have it painted on a thread while it opens.
struct Painted {
    std::vector<Uint32> pixels;
    std::vector<CornerAtlas::Cell> cells;
    SDL_FPoint solid{0, 0};
};

Painted Paint() {
    Painted painted;
    constexpr float m = CornerAtlas::kTexelsPerPixel;
    // White everywhere, coverage in alpha: filtering next to a clear texel keeps the colour.
    std::vector<Uint32>& pixels = painted.pixels;
    pixels.assign(std::size_t{kWidth} * kHeight, 0);
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    const Uint32 clear = SDL_MapRGBA(format, 255, 255, 255, 0);
    std::fill(pixels.begin(), pixels.end(), clear);
    Uint32 alpha[256];
    for (int a = 0; a < 256; ++a)
        alpha[a] = SDL_MapRGBA(format, 255, 255, 255, static_cast<Uint8>(a));
    for (int y = 0; y < kSolid; ++y)
        for (int x = 0; x < kSolid; ++x) pixels[std::size_t(y) * kWidth + x] = alpha[255];
    painted.solid = {kSolid / 2.0f / kWidth, kSolid / 2.0f / kHeight};
    // Shelves of cells, left to right, smallest radius first.
    int x0 = kSolid + kGap, y0 = kGap, shelf = kSolid;
    for (float r = CornerAtlas::kMinRadius; r <= CornerAtlas::kMaxRadius * kStep; r *= kStep) {
        // The fade runs from r - 0.5 to r + 0.5 pixels from the centre; the texels are placed
        // so that both of its ends fall on texel centres, where filtering reproduces a straight
        // side's fade exactly.
        const float reach = (r + 0.5f) * m + 1.5f;  // texels, centre to the outer edge
        const int span = static_cast<int>(std::ceil(reach)) + kInside;
        if (x0 + span + kGap > kWidth) {
            x0 = kGap;  // a gap at the texture's edges too: no coordinate falls outside it
            y0 += shelf + kGap;
            shelf = 0;
        }
        if (y0 + span + kGap > kHeight) break;  // larger corners stay geometry
        const float centre = static_cast<float>(span - kInside) - (std::ceil(reach) - reach);
        // The curve is the same chords the geometry of a box of this radius follows, and the
        // fade is one pixel across each chord's line, as the geometry's fringe gives it.
        const int n = GeometryBatch::SegmentsFor(r, kQuarter);
        const float step = kQuarter / n, chord = r * std::cos(step / 2);
        std::vector<SDL_FPoint> normals;  // the middle of each chord's angle
        normals.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            normals.push_back({std::cos((k + 0.5f) * step), std::sin((k + 0.5f) * step)});
        for (int j = 0; j < span; ++j)
            for (int i = 0; i < span; ++i) {
                // Outwards from the corner's centre, in pixels; past the centre on one axis
                // only the other counts (the straight sides).
                const float dx = std::max(centre - (i + 0.5f), 0.0f) / m,
                            dy = std::max(centre - (j + 0.5f), 0.0f) / m;
                float out = std::max(dx, dy);
                if (dx > 0 && dy > 0) {
                    // Only the texels near the curve need their chord found.
                    const float d = std::sqrt(dx * dx + dy * dy);
                    if (d < chord - 0.5f) {
                        out = 0;
                    } else if (d * std::cos(step / 2) > chord + 0.5f) {
                        out = r + 1;
                    } else {
                        const int k = std::min(static_cast<int>(std::atan2(dy, dx) / step), n - 1);
                        out = dx * normals[k].x + dy * normals[k].y + r - chord;
                    }
                }
                const float a = std::clamp(r + 0.5f - out, 0.0f, 1.0f);
                pixels[std::size_t(y0 + j) * kWidth + x0 + i] = alpha[std::lround(a * 255)];
            }
        CornerAtlas::Cell cell;
        cell.radius = r;
        cell.centreU = (x0 + centre) / kWidth;
        cell.centreV = (y0 + centre) / kHeight;
        cell.pixelU = m / kWidth;
        cell.pixelV = m / kHeight;
        cell.reach = reach / m;
        cell.insideU = (x0 + span - 1.0f) / kWidth;
        cell.insideV = (y0 + span - 1.0f) / kHeight;
        painted.cells.push_back(cell);
        x0 += span + kGap;
        shelf = std::max(shelf, span);
    }
    SDL_FreeFormat(format);
    return painted;
}

/// The one painting of the process: started ahead on a thread, or done by the first atlas that
/// needs it; every renderer made later uploads the same texels.
std::shared_future<std::shared_ptr<const Painted>> Painting(std::launch how) {
    static std::mutex lock;
    static std::shared_future<std::shared_ptr<const Painted>> painting;
    const std::lock_guard<std::mutex> hold(lock);
    if (!painting.valid())
        painting = std::async(how, [] { return std::make_shared<const Painted>(Paint()); }).share();
    return painting;
}

}  // namespace

void CornerAtlas::PaintAhead() { Painting(std::launch::async); }

bool CornerAtlas::Ready() {
    if (texture_) return true;
    if (failed_) return false;
    const std::shared_ptr<const Painted> painted = Painting(std::launch::deferred).get();
    cells_ = painted->cells;
    solid_ = painted->solid;
    const std::vector<Uint32>& pixels = painted->pixels;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                 kWidth, kHeight);
    if (!texture_ || SDL_UpdateTexture(texture_, nullptr, pixels.data(), kWidth * 4) != 0) {
        Log::Warning(std::string("Rounded boxes are drawn as plain geometry: no texture for "
                                 "their corners (") +
                     SDL_GetError() + ")");
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        failed_ = true;
        cells_.clear();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return true;
}

const CornerAtlas::Cell* CornerAtlas::Find(float radius) {
    if (radius < kMinRadius || radius > kMaxRadius || !Ready() || cells_.empty()) return nullptr;
    // Of the two rungs around the radius, the nearer one whose curve has as many chords as a
    // box of this radius (stretched, its chords then lie where the box's own would).
    const float at = std::log(radius / kMinRadius) / std::log(kStep);
    const long below = static_cast<long>(std::floor(at));
    const long order[2] = {at - below < 0.5f ? below : below + 1,
                           at - below < 0.5f ? below + 1 : below};
    const int chords = GeometryBatch::SegmentsFor(radius, kQuarter);
    const Cell* nearest = nullptr;
    for (long k : order) {
        if (k < 0 || k >= static_cast<long>(cells_.size())) continue;
        const Cell& cell = cells_[static_cast<std::size_t>(k)];
        if (GeometryBatch::SegmentsFor(cell.radius, kQuarter) == chords) return &cell;
        if (!nearest) nearest = &cell;
    }
    return nearest;
}

}  // namespace engine
