#pragma once

#include <span>
#include <vector>

#include <SDL.h>

#include "platform/Math.hpp"
#include "platform/render/CornerAtlas.hpp"

namespace engine {

/// Anti-aliased shapes as triangles, collected and sent to SDL in one geometry call. All
/// coordinates are output pixels (y down). Every edge fades out over one output pixel: the
/// solid part stops half a pixel inside the true edge and the fade ends half a pixel outside.
class GeometryBatch {
public:
    /// Filled circle of `radius` pixels.
    void AddCircle(Vec2 centre, float radius, const Color& color);
    /// Filled rectangle (top-left corner, size) with rounded corners of `radius` pixels.
    void AddRoundedRect(Vec2 topLeft, Vec2 size, float radius, const Color& color);
    /// The border band of a rounded rectangle, `width` pixels wide inside its edge, with the
    /// middle left clear (a frame around what lies under it). The corners are rounded by at
    /// least `width`, so the band's inner edge stays a curve.
    void AddRoundedFrame(Vec2 topLeft, Vec2 size, float radius, float width, const Color& color);
    /// Band between two radii from angle `from` to `to` (radians, clockwise on screen from +x):
    /// rings, arcs and the shackle of a lock.
    void AddArcBand(Vec2 centre, float innerRadius, float outerRadius, float from, float to,
                    const Color& color);
    /// Pie slice from `from` to `to` (radians, clockwise on screen from +x).
    void AddPie(Vec2 centre, float radius, float from, float to, const Color& color);
    /// A polygon seen from its centroid (convex or star-shaped), either winding.
    void AddPolygon(std::span<const Vec2> outline, const Color& color);
    /// An opaque `output`-sized backdrop: a vertical gradient from `top` to `bottom`, darkened
    /// towards the edges by `vignette` (none inside the ellipse of `radii` around `centre`, its
    /// alpha at the area's border). One layer, the vignette mixed into the vertex colours,
    /// for software GL shades every pixel of the window once instead of the vignette's band twice.
    /// Draw it with Flush(renderer, SDL_BLENDMODE_NONE).
    void AddBackdrop(Vec2 output, SDL_Color top, SDL_Color bottom, Vec2 centre, Vec2 radii,
                     SDL_Color vignette);
    /// A thick line segment with flat ends.
    void AddLine(Vec2 from, Vec2 to, float width, const Color& color);

    /// Rounded boxes from then on are nine quads stretched from `corners` (when it has a cell
    /// for their radius), and the batch draws with its texture; null goes back to geometry.
    void UseCorners(CornerAtlas* corners) { corners_ = corners; }

    bool Empty() const { return indices_.empty(); }
    std::size_t VertexCount() const { return vertices_.size(); }
    std::span<const SDL_Vertex> Vertices() const { return vertices_; }
    std::span<const int> Indices() const { return indices_; }
    /// The texture what is collected samples (the corner texture), or null.
    SDL_Texture* Texture() const { return textured_ ? corners_->Texture() : nullptr; }
    /// Adds what `other` holds after what this batch holds (both with the same corners).
    void Append(const GeometryBatch& other);
    /// Draws everything collected with alpha blending (or `blend`) in one call and empties the
    /// batch. Returns the number of SDL draw calls made (0 or 1).
    int Flush(SDL_Renderer* renderer, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void Clear();

    /// Points on a circle for a chord error under half a pixel (the fade hides the facets, and
    /// software GL is bound by vertex count with thousands of balls).
    static int SegmentsFor(float radius, float arc = 6.2831853f);

private:
    int Vertex(Vec2 p, SDL_Color c);
    /// Fan from `origin` over a closed outline with a fading fringe along the outline. With
    /// `hubs` (a rounded box's corner centres, the outline the same number of points round
    /// each), the face is laid from the hubs instead of from `origin`.
    void AddFan(Vec2 origin, std::span<const Vec2> outline, const Color& color,
                std::span<const Vec2> hubs = {});
    void AddHubbedFace(int first, int n, std::span<const Vec2> hubs, SDL_Color solid);
    void AddSlicedRect(Vec2 topLeft, Vec2 size, float radius, const CornerAtlas::Cell& cell,
                       SDL_Color color);

    CornerAtlas* corners_ = nullptr;
    bool textured_ = false;  // some of what is collected samples the corner texture

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_;
};

/// SDL colour of a 0..1 colour (clamped).
SDL_Color ToSdlColor(const Color& color);

}  // namespace engine
