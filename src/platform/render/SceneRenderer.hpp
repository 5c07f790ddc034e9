#pragma once

#include <memory>
#include <optional>
#include <vector>
#include <unordered_set>

#include <SDL.h>

#include "platform/Scene.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/render/CornerAtlas.hpp"
#include "platform/render/DiscAtlas.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/GeometryBatch.hpp"
#include "platform/render/SpriteCache.hpp"
#include "platform/render/TextBatch.hpp"
#include "platform/render/TextCache.hpp"
#include "platform/render/TextMarkup.hpp"

namespace engine {

class Camera;
class Image;
class SpriteRenderer;
class Text;

/// Figures of the last drawn frame.
struct RenderStats {
    int drawCalls = 0;  // SDL geometry and texture calls
    int shapes = 0;
    int texts = 0;
    int keptPictures = 0;  // boxes drawn as one quad of their kept picture
    std::size_t vertices = 0;
};

/// Draws a scene's world and user interface with SDL. Shapes are batched into one geometry call
/// per layer, a layer being the run of shapes between two texts in drawing order; world circles
/// (pins, balls, glows) are textured quads from the disc atlas, one call per run of them, so a
/// crowd of balls costs four vertices a ball. Texts are rendered at output pixel size onto
/// shared atlas pages and drawn as textured quads: a run of texts on one page (shadows
/// included) is one call.
///
/// World-space texts (a Text outside any Canvas, such as slot labels) take `fontSize` as
/// hundredths of a world unit, so they zoom with the camera; this equals canvas units under a
/// camera showing 100 canvas units per world unit (orthographicSize 9.6).
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);

    /// Draws one frame into the renderer's current target: letterbox bars, the camera's
    /// background, the world, then the user interface.
    void Draw(const Scene& scene, const CanvasView& view);

    const RenderStats& LastFrame() const { return stats_; }
    TextCache& Texts() { return texts_; }
    /// The draw list kept between frames; SetEnabled(false) on it walks the scene every frame.
    DrawListCache& DrawLists() { return drawList_; }
    /// The pictures of interface boxes kept between frames (SetEnabled(false) draws them as
    /// geometry every frame).
    SpriteCache& Pictures() { return sprites_; }

    /// Colour multiplier of a button's graphic and labels while it is not interactable (opaque,
    /// so that overlapping parts of a shape do not show through each other).
    static constexpr Color kDisabledTint{0.5f, 0.5f, 0.5f, 1.0f};

private:
    void DrawShape(const SpriteRenderer& shape, const Camera& camera);
    void DrawImage(const Image& image);
    // A text is drawn in four steps: placed on the output, shrunk to its width, laid out
    // as pieces on one line, painted (shadows, faces, icons).
    struct TextSpot;
    struct TextLine;
    void DrawText(const Text& text, const Camera* camera, bool inCanvas);
    std::optional<TextSpot> PlaceText(const Text& text, const Camera* camera, bool inCanvas) const;
    int FitTextSize(const Text& text, const std::vector<TextRun>& runs, int px, float limit);
    TextLine LayOutText(const Text& text, const std::vector<TextRun>& runs, int px, SDL_Color rgb,
                        SDL_Color outline);
    void PaintText(const Text& text, const TextLine& line, const TextSpot& spot, Color face,
                   SDL_Color rgb, Uint8 alpha, SDL_Color outline);
    void DrawItems(const std::vector<DrawItem>& items, const Camera* camera, bool inCanvas);
    Vec2 WorldToOutput(const Camera& camera, Vec3 world) const;
    void FlushShapes();
    /// Shapes, discs and text quads share a layer's order: switching from one batch to another
    /// first draws what the others hold.
    GeometryBatch& Shapes();
    DiscAtlas& Discs();
    TextBatch& TextQuads();
    void FlushTexts();
    void DrawBackdrop(const Camera* camera);
    void DimLabels(const GameObject& object);

    SDL_Renderer* renderer_;
    CanvasView view_;
    CornerAtlas corners_;  // the rounded boxes of batch_
    GeometryBatch batch_;
    DiscAtlas discs_;
    SpriteCache sprites_;
    GeometryBatch picture_;  // one image's box, before it is kept or drawn
    TextCache texts_;
    TextBatch textQuads_;
    DrawListCache drawList_;
    RenderStats stats_;
    std::unordered_set<const Image*> dimmed_;
    std::unordered_set<const Text*> dimmedTexts_;  // labels on buttons that cannot be pressed
    bool warnedNoCamera_ = false;
};

}  // namespace engine
