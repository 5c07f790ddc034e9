#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <unordered_map>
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
/// (pins, balls, glows) are textured quads from the disc atlas, one call per run of them, and a
/// small ball or pin one triangle (see ShadedCells). Texts are rendered at output pixel size onto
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
    // One line of text laid out: each run cut into pieces by face (the lowercase of a
    // capitals-only face comes from its companion), all on one baseline.
    struct TextLine {
        struct Piece {
            bool icon;
            std::string content;
            bool lower;
            const TextTexture* texture;
            float width;
        };
        std::vector<Piece> pieces;
        int px = 0;  // the letters' size in output pixels
        float total = 0, height = 0, ascent = 0;
        float iconWidth = 0;
        bool complete = true;  // every piece of letters got its image
    };
    // What a text's line is made from besides its string and icons: sizes, faces, colours.
    struct LineLook {
        int px = 0;
        bool fit = false;
        float limit = 0;
        bool bold = false, condensed = false, display = false, outlined = false;
        std::uint32_t rgb = 0, outline = 0;
        bool operator==(const LineLook&) const = default;
    };
    // A text's line as last laid out, with all it was made from: while those stay the same (and
    // no text image was dropped) the next frame draws it as it is.
    struct KeptLine {
        std::string text;
        std::vector<std::string> iconSet;
        LineLook look;
        std::vector<TextRun> runs;
        TextLine line;
        long generation = -1;  // of the text images the line points at
        long lastDrawn = 0;
        bool made = false;
    };
    void DrawText(const Text& text, const Camera* camera, bool inCanvas);
    const TextLine& LineFor(const Text& text, const TextSpot& spot, int px, SDL_Color rgb,
                            SDL_Color outline);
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
    std::unordered_map<const Text*, KeptLine> lines_;
    long frame_ = 0;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
