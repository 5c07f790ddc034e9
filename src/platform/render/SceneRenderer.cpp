/*
 * Draws one frame of a scene: the backdrop over the whole window, then the world objects through
 * the camera, then the canvas items, in draw list order. Output collects in three batches, for
 * shapes, discs and textured quads; Shapes, Discs and TextQuads each flush the other two before
 * handing out their own, which keeps the drawing order with few draw calls. Images are built as
 * geometry and swapped for a kept picture when there is one, and texts keep their laid-out line
 * between frames. Draw sets view_ and the dimmed sets first, because the later steps read them.
 */
#include "platform/render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Log.hpp"
#include "platform/render/IconPainter.hpp"
#include "platform/render/TextMarkup.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180;

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Packs red into the top byte and alpha into the lowest, so LineLook can compare colours as plain
// numbers: {255, 128, 0, 255} becomes 0xFF8000FF.
std::uint32_t PackColor(SDL_Color c) {
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) |
           c.a;
}

/// Fills, borders and icons of a sprite style in an output-pixel box.
void DrawSprite(GeometryBatch& batch, const Sprite& sprite, Vec2 topLeft, Vec2 size, float scale,
                const Color& tint, FillMethod fill, float amount) {
    const Color face = Times(sprite.fill, tint), edge = Times(sprite.border, tint);
    const float border = sprite.borderWidth * scale;
    const bool bordered = border > 0 && edge.a > 0;
    // centre and shortSide come from the whole box, before a horizontal fill narrows size.x, so
    // the radius of a circle and the size of the icon do not follow the fill.
    const Vec2 centre{topLeft.x + size.x / 2, topLeft.y + size.y / 2};
    const float shortSide = std::min(size.x, size.y);

    // A partial radial fill is drawn in the face colour alone and returns before the border and
    // the icon. Output y runs down, so growing angles turn clockwise: an amount of 0.25 ends at
    // angle 0, three o'clock.
    if (fill == FillMethod::Radial && amount < 1) {
        // Countdown rings and clocks: a slice from twelve o'clock, clockwise.
        const float from = -kPi / 2, to = from + 2 * kPi * std::clamp(amount, 0.0f, 1.0f);
        if (sprite.shape == SpriteShape::Ring) {
            // For a ring the border width is the thickness of the band, not a second colour;
            // without one the band is a tenth of the short side.
            const float thick = border > 0 ? border : shortSide * 0.1f;
            batch.AddArcBand(centre, shortSide / 2 - thick, shortSide / 2, from, to, face);
        } else {
            batch.AddPie(centre, shortSide / 2, from, to, face);
        }
        return;
    }
    if (fill == FillMethod::Horizontal) size.x *= std::clamp(amount, 0.0f, 1.0f);
    if (size.x <= 0 || size.y <= 0) return;

    // An opaque face can lie on a full rectangle in the edge colour, leaving the border visible
    // around it. The inner radius is smaller by the border, so both corners share a centre: radius
    // 12 with border 3 gives 9 inside, and a border wider than the radius gives square inner
    // corners.
    auto box = [&](float radius) {
        if (bordered && face.a < 1) {
            // A face that lets what is under it show: only the band of the border is drawn,
            // never under the face (a focus ring frames its button, it does not cover it).
            batch.AddRoundedFrame(topLeft, size, radius, border, edge);
            batch.AddRoundedRect({topLeft.x + border, topLeft.y + border},
                                 {size.x - 2 * border, size.y - 2 * border},
                                 std::max(radius - border, 0.0f), face);
        } else if (bordered) {
            batch.AddRoundedRect(topLeft, size, radius, edge);
            batch.AddRoundedRect({topLeft.x + border, topLeft.y + border},
                                 {size.x - 2 * border, size.y - 2 * border},
                                 std::max(radius - border, 0.0f), face);
        } else {
            batch.AddRoundedRect(topLeft, size, radius, face);
        }
    };
    switch (sprite.shape) {
        case SpriteShape::RoundedRect:
            // cornerRadius is a fraction of the shorter side, at most half of it: 0.25 on a box of
            // 80 by 40 gives 10 pixels, and 0.5 gives the same radius as a pill.
            box(std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * std::min(size.x, size.y));
            break;
        case SpriteShape::Pill: box(std::min(size.x, size.y) / 2); break;
        case SpriteShape::Circle:
            if (bordered) batch.AddCircle(centre, shortSide / 2, edge);
            batch.AddCircle(centre, shortSide / 2 - (bordered ? border : 0), face);
            break;
        case SpriteShape::Ring: {
            const float thick = border > 0 ? border : shortSide * 0.1f;
            batch.AddArcBand(centre, shortSide / 2 - thick, shortSide / 2, 0, 2 * kPi, face);
            break;
        }
        case SpriteShape::Diamond: {
            auto diamond = [&](float inset, const Color& c) {
                const float hx = size.x / 2 - inset, hy = size.y / 2 - inset;
                // A border too wide for the box leaves no face, and without this check the
                // negative half sizes would draw the diamond turned over.
                if (hx <= 0 || hy <= 0) return;
                const Vec2 pts[4] = {{centre.x, centre.y - hy},
                                     {centre.x + hx, centre.y},
                                     {centre.x, centre.y + hy},
                                     {centre.x - hx, centre.y}};
                batch.AddPolygon(pts, c);
            };
            if (bordered) diamond(0, edge);
            // Moving the tips in by about the square root of 2 times the border moves the slanted
            // sides in by the border itself when the diamond is as wide as it is high.
            diamond(bordered ? border * 1.41f : 0, face);
            break;
        }
    }
    if (!sprite.icon.empty()) {
        const Vec2 at{centre.x + sprite.iconOffset.x * size.x,
                      centre.y - sprite.iconOffset.y * size.y};  // output y runs down
        IconPainter::Draw(batch, sprite.icon, at, shortSide * sprite.iconSize,
                          Times(sprite.iconColor, tint));
    }
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      corners_(renderer),
      discs_(renderer),
      sprites_(renderer),
      texts_(renderer) {
    // picture_ is appended to batch_ when no kept picture matches, so both are given the same
    // corners_.
    batch_.UseCorners(&corners_);
    picture_.UseCorners(&corners_);
}

void SceneRenderer::FlushTexts() {
    stats_.vertices += textQuads_.VertexCount();
    stats_.drawCalls += textQuads_.Flush(renderer_);
}

// Flushes shapes and discs first, so the quads added next land over them. The reference is good
// for adding until Shapes, Discs or FlushShapes is called, since these send the quads out.
// Vertices are counted before the flush, while the batch still holds them.
TextBatch& SceneRenderer::TextQuads() {
    if (!discs_.Empty()) {
        stats_.vertices += discs_.VertexCount();
        stats_.drawCalls += discs_.Flush();
    }
    if (!batch_.Empty()) {
        stats_.vertices += batch_.VertexCount();
        stats_.drawCalls += batch_.Flush(renderer_);
    }
    return textQuads_;
}

// The counterpart of TextQuads for geometry: pending texts and discs go out first. Repeated calls
// with nothing else between them keep filling the same batch and cost no extra draw call.
GeometryBatch& SceneRenderer::Shapes() {
    FlushTexts();
    if (!discs_.Empty()) {
        stats_.vertices += discs_.VertexCount();
        stats_.drawCalls += discs_.Flush();
    }
    return batch_;
}

DiscAtlas& SceneRenderer::Discs() {
    FlushTexts();
    if (!batch_.Empty()) {
        stats_.vertices += batch_.VertexCount();
        stats_.drawCalls += batch_.Flush(renderer_);
    }
    return discs_;
}

// Goes from world to canvas units by the camera and from there to output pixels by view_, so it
// depends on the view that Draw stored for this frame.
Vec2 SceneRenderer::WorldToOutput(const Camera& camera, Vec3 world) const {
    return view_.ToOutput(camera.WorldToCanvas(world));
}

void SceneRenderer::FlushShapes() {
    // At most one of the three holds anything (see Shapes, Discs and TextQuads).
    FlushTexts();
    stats_.vertices += batch_.VertexCount() + discs_.VertexCount();
    stats_.drawCalls += batch_.Flush(renderer_);
    stats_.drawCalls += discs_.Flush();
}

void SceneRenderer::DrawBackdrop(const Camera* camera) {
    // The whole window, bars included: a vertical gradient, then a vignette towards the corners.
    const Color top = camera ? camera->background : Color{0.06f, 0.07f, 0.12f, 1};
    // An alpha of 0 in backgroundBottom means no second colour is set, and the backdrop is then
    // flat in the top colour.
    const Color bottom = camera && camera->backgroundBottom.a > 0 ? camera->backgroundBottom : top;
    const float w = float(view_.outputWidth), h = float(view_.outputHeight);
    // The clip of an earlier draw would leave the bars beside the canvas unpainted.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (w <= 0 || h <= 0) return;
    SDL_Color t = ToSdlColor(top), b = ToSdlColor(bottom);
    // The backdrop replaces what was in the window, so it is made opaque and drawn without
    // blending.
    t.a = b.a = 255;
    // The vignette is centred on the canvas, not on the window, so uneven bars do not shift it
    // away from the game area.
    if (camera && camera->vignette.a > 0) {
        batch_.AddBackdrop({w, h}, t, b,
                           {view_.offsetX + view_.CanvasPixelWidth() / 2,
                            view_.offsetY + view_.CanvasPixelHeight() / 2},
                           {view_.CanvasPixelWidth() * 0.5f, view_.CanvasPixelHeight() * 0.42f},
                           ToSdlColor(camera->vignette));
        stats_.vertices += batch_.VertexCount();
        stats_.drawCalls += batch_.Flush(renderer_, SDL_BLENDMODE_NONE);
        return;
    }
    const SDL_Vertex quad[4] = {
        {{0, 0}, t, {0, 0}}, {{w, 0}, t, {0, 0}}, {{w, h}, b, {0, 0}}, {{0, h}, b, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, quad, 4, indices, 6);
    ++stats_.drawCalls;
}

void SceneRenderer::Draw(const Scene& scene, const CanvasView& view) {
    // Stored before anything is drawn, since the mapping to output pixels and the size
    // calculations read view_ rather than take it as a parameter.
    view_ = view;
    stats_ = {};
    texts_.NextFrame();
    sprites_.NextFrame();

    const DrawList& list = drawList_.For(scene);
    const Camera* camera = list.MainCamera();

    DrawBackdrop(camera);
    const SDL_Rect canvas{static_cast<int>(std::lround(view.offsetX)),
                          static_cast<int>(std::lround(view.offsetY)),
                          static_cast<int>(std::lround(view.CanvasPixelWidth())),
                          static_cast<int>(std::lround(view.CanvasPixelHeight()))};
    SDL_RenderSetClipRect(renderer_, &canvas);

    // The dimmed sets are filled before drawing starts, because an image or label may come up in
    // the list with no link back to its button. The sets hold addresses from this frame's scene,
    // so they are emptied at each draw.
    dimmed_.clear();
    dimmedTexts_.clear();
    for (const Button* button : list.buttons) {
        if (button->interactable || !button->dimWhenLocked) continue;
        const GameObject& object = button->gameObject();
        const Image* graphic =
            button->targetGraphic ? button->targetGraphic : object.GetComponent<Image>();
        if (graphic) dimmed_.insert(graphic);
        DimLabels(object);
    }

    if (camera) {
        DrawItems(list.world, camera, false);
    } else if (!list.world.empty() && !warnedNoCamera_) {
        Log::Warning("World objects are not drawn: the scene has no active main camera");
        // Set once and not cleared here, so a scene without a camera does not log a line at each
        // frame.
        warnedNoCamera_ = true;
    }
    DrawItems(list.ui, camera, true);
    FlushShapes();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Lines of texts no longer drawn (gone, or hidden a while) are let go now and then.
    if (++frame_ % 64 == 0)
        std::erase_if(lines_,
                      [this](const auto& kept) { return kept.second.lastDrawn < frame_ - 1; });
}

// Walks the whole subtree, so a label nested deeper than a direct child is dimmed with its button
// as well. Images below the button are not touched; the caller enters the one graphic itself.
void SceneRenderer::DimLabels(const GameObject& object) {
    if (const Text* text = object.GetComponent<Text>()) dimmedTexts_.insert(text);
    for (const GameObject* child : object.Children()) DimLabels(*child);
}

void SceneRenderer::DrawItems(const std::vector<DrawItem>& items, const Camera* camera,
                              bool inCanvas) {
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case DrawKind::Shape:
                // Shapes have sizes in world units and cannot be placed without a camera, so they
                // are skipped when there is none.
                if (camera) DrawShape(static_cast<const SpriteRenderer&>(*item.component), *camera);
                break;
            case DrawKind::Image: DrawImage(static_cast<const Image&>(*item.component)); break;
            case DrawKind::Text:
                DrawText(static_cast<const Text&>(*item.component), camera, inCanvas);
                break;
        }
    }
    FlushShapes();
}

void SceneRenderer::DrawShape(const SpriteRenderer& shape, const Camera& camera) {
    const GameObject& object = shape.gameObject();
    const Vec3 pos = object.Position();
    const Vec3 scale = object.LossyScale();
    // Output pixels per canvas unit divided by world units per canvas unit: a view scale of 1.5
    // with 0.01 world units per canvas unit gives 150 pixels per world unit.
    const float pixelsPerUnit = view_.scale / camera.WorldPerCanvasUnit();
    ++stats_.shapes;
    if (shape.shape == WorldShape::Circle) {
        Discs().Add(WorldToOutput(camera, pos), shape.radius * std::fabs(scale.x) * pixelsPerUnit,
                    shape.look, shape.color);
        return;
    }
    if (shape.shape == WorldShape::Ring) {  // a boost's ring on the board
        const float outer = shape.radius * std::fabs(scale.x) * pixelsPerUnit;
        const float inner =
            std::max(outer - shape.thickness * std::fabs(scale.x) * pixelsPerUnit, 0.0f);
        Shapes().AddArcBand(WorldToOutput(camera, pos), inner, outer, 0, 2 * kPi, shape.color);
        return;
    }
    // Outlines are built in world units around the object, turned by its rotation
    // (degrees, counter-clockwise), then mapped through the camera.
    std::vector<Vec2> local;
    if (shape.shape == WorldShape::Polygon) {
        // The scale keeps its sign here, so a negative one mirrors the polygon; the boxes and
        // circles take its absolute value, as they look the same mirrored.
        for (const Vec2& p : shape.polygon) local.push_back({p.x * scale.x, p.y * scale.y});
    } else {
        const float hx = shape.size.x * std::fabs(scale.x) / 2,
                    hy = shape.size.y * std::fabs(scale.y) / 2;
        // The corner scales with the box, like its size.
        const float r =
            shape.shape == WorldShape::RoundedBox
                ? std::clamp(shape.cornerRadius * std::min(std::fabs(scale.x), std::fabs(scale.y)),
                             0.0f, std::min(hx, hy))
                : 0.0f;
        if (r <= 0) {
            local = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        } else {
            // The radius is passed in pixels so that the number of segments suits the size on
            // screen, while the points themselves stay in world units until the rotation.
            const int n = GeometryBatch::SegmentsFor(r * pixelsPerUnit, kPi / 2);
            const Vec2 centres[4] = {
                {hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
            // Goes round counter-clockwise from the lower right corner, a quarter turn for each,
            // with both ends included; the straight sides come from joining one arc's end to the
            // next one's start. With n = 2 the first corner has points at -90, -45 and 0 degrees,
            // and the outline has 12 points.
            for (int corner = 0; corner < 4; ++corner)
                for (int i = 0; i <= n; ++i) {
                    const float a = -kPi / 2 + corner * kPi / 2 + (kPi / 2) * i / n;
                    local.push_back(
                        {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
                }
        }
    }
    const float c = std::cos(object.rotation * kDegToRad),
                s = std::sin(object.rotation * kDegToRad);
    for (Vec2& p : local)
        p = WorldToOutput(camera, {pos.x + p.x * c - p.y * s, pos.y + p.x * s + p.y * c, pos.z});
    Shapes().AddPolygon(local, shape.color);
}

void SceneRenderer::DrawImage(const Image& image) {
    const GameObject& object = image.gameObject();
    RectTransform::Rect rect;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        rect = rt->WorldRect();
    } else {
        const Vec3 p = object.Position();
        rect = {p.x - 50, p.y - 50, 100, 100};  // the default RectTransform size
    }
    // Canvas y runs up, so the top edge is at y + height; the output box is then measured
    // downwards from there.
    const Vec2 topLeft = view_.ToOutput({rect.x, rect.y + rect.height});
    const Vec2 size{rect.width * view_.scale, rect.height * view_.scale};
    Color tint = image.color;
    if (dimmed_.count(&image)) tint = Times(tint, kDisabledTint);
    // Leaves before any geometry is made for an image that would show nothing; such images are not
    // counted in the statistics either.
    if (tint.a <= 0 || (image.fillAmount <= 0 && image.fillMethod != FillMethod::None)) return;
    ++stats_.shapes;
    // The box is made on its own first: one that looks as it did is a kept picture.
    picture_.Clear();
    if (image.sprite) {
        DrawSprite(picture_, *image.sprite, topLeft, size, view_.scale, tint, image.fillMethod,
                   image.fillAmount);
    } else if (image.fillMethod == FillMethod::Radial && image.fillAmount < 1) {
        const Vec2 centre{topLeft.x + size.x / 2, topLeft.y + size.y / 2};
        picture_.AddPie(centre, std::min(size.x, size.y) / 2, -kPi / 2,
                        -kPi / 2 + 2 * kPi * std::clamp(image.fillAmount, 0.0f, 1.0f), tint);
    } else {
        Vec2 filled = size;
        if (image.fillMethod == FillMethod::Horizontal)
            filled.x *= std::clamp(image.fillAmount, 0.0f, 1.0f);
        picture_.AddRoundedRect(topLeft, filled, 0, tint);
    }
    if (picture_.Empty()) return;
    // Find gets the finished geometry, with position, tint and fill already in it, so a kept
    // picture is drawn in plain white to leave its colours as they are. It goes through TextQuads
    // and can share a batch with the texts around it, whereas Shapes would break that batch.
    if (const std::optional<SpriteCache::Picture> kept = sprites_.Find(picture_)) {
        ++stats_.keptPictures;
        TextQuads().Add(kept->image, kept->topLeft, {255, 255, 255, 255});
    } else {
        Shapes().Append(picture_);
    }
}

// Where a text goes on the output: the size of its letters in output pixels, its box's left
// and right edges (one point for a world text) and the middle of its line.
struct SceneRenderer::TextSpot {
    // Unrounded, since the width limit is scaled by it; DrawText rounds it to whole pixels for the
    // glyphs.
    float pixelSize = 0;
    float left = 0, right = 0, middleY = 0;
    float boxWidth = 0;  // the text's box in the units of its font size (0: none)
};

void SceneRenderer::DrawText(const Text& text, const Camera* camera, bool inCanvas) {
    if (text.text.empty() || text.color.a <= 0) return;
    const std::optional<TextSpot> spot = PlaceText(text, camera, inCanvas);
    if (!spot) return;
    int px = static_cast<int>(std::lround(spot->pixelSize));
    if (px < 1) return;
    ++stats_.texts;

    const Color face = dimmedTexts_.count(&text) ? Times(text.color, kDisabledTint) : text.color;
    SDL_Color rgb = ToSdlColor(face);
    // Alpha is split off and applied when the quads are drawn. A text that fades therefore keeps
    // the same colour key and reuses its line and textures instead of making new ones at each
    // step.
    const Uint8 alpha = rgb.a;
    rgb.a = 255;
    SDL_Color outline = ToSdlColor(text.outline);
    if (outline.a > 0) outline.a = 255;

    PaintText(text, LineFor(text, *spot, px, rgb, outline), *spot, face, rgb, alpha, outline);
}

// Returns the kept line of a text and does as little as its state allows: a changed text or look
// is parsed, fitted and laid out anew; with only the textures outdated it is laid out at the known
// size; otherwise the textures are just marked as used. The result refers into lines_ and must not
// outlive the entry.
const SceneRenderer::TextLine& SceneRenderer::LineFor(const Text& text, const TextSpot& spot,
                                                      int px, SDL_Color rgb, SDL_Color outline) {
    const float widest = text.WidthLimit(spot.boxWidth);
    const bool fit = widest > 0 && text.fontSize > 0;
    // Turns the limit from font units into output pixels: 200 units at font size 20, drawn at 30
    // pixels, allow 300 pixels. A limit of 0 goes with fit being false.
    const float limit = fit ? widest * spot.pixelSize / text.fontSize : 0.0f;
    const LineLook look{px,
                        fit,
                        limit,
                        text.bold,
                        text.condensed,
                        text.display,
                        text.outline.a > 0,
                        PackColor(rgb),
                        PackColor(outline)};
    KeptLine& kept = lines_[&text];
    // Draw drops lines by this mark at every 64th frame. When its increment makes frame_ 64, the
    // lines just drawn carry 63 and stay, and those with less go. The text's address is just a key
    // here; a different text at the same address is caught by the comparison below.
    kept.lastDrawn = frame_;
    const bool same = kept.made && texts_.KeepsMeasures() && kept.look == look &&
                      kept.text == text.text && kept.iconSet == text.iconSet;
    if (!same) {
        kept.text = text.text;
        kept.iconSet = text.iconSet;
        kept.look = look;
        // A text without '<' has no markup, so it skips the parser and becomes a single plain run.
        kept.runs = text.text.find('<') == std::string::npos
                        ? std::vector<TextRun>{{false, text.text}}
                        : ParseTextMarkup(text.text,
                                          text.iconSet.empty() ? DefaultTextIcons() : text.iconSet);
        kept.made = true;
        const int fitted = fit ? FitTextSize(text, kept.runs, px, limit) : px;
        kept.line = LayOutText(text, kept.runs, fitted, rgb, outline);
    } else if (kept.generation != texts_.Generation() || !kept.line.complete) {
        // The pieces point to textures, so they are reused only in the generation they were taken
        // from. An incomplete line is tried again here at each draw until its textures are there;
        // the fitted size is kept, which saves measuring.
        kept.line = LayOutText(text, kept.runs, kept.line.px, rgb, outline);
    } else {
        for (const TextLine::Piece& piece : kept.line.pieces)
            if (piece.texture) texts_.Touch(*piece.texture);
    }
    kept.generation = texts_.Generation();
    return kept.line;
}

// Canvas texts are placed in their rectangle, world texts at a point, which gives them equal left
// and right edges and no box width. Returns nothing for a world text when there is no camera.
std::optional<SceneRenderer::TextSpot> SceneRenderer::PlaceText(const Text& text,
                                                                const Camera* camera,
                                                                bool inCanvas) const {
    const GameObject& object = text.gameObject();
    const float objectScale = std::fabs(object.LossyScale().y);
    TextSpot spot;
    if (inCanvas) {
        spot.pixelSize = text.fontSize * view_.scale * objectScale;
        RectTransform::Rect rect;
        if (auto* rt = object.GetComponent<RectTransform>()) {
            rect = rt->WorldRect();
            spot.boxWidth = rect.width;
        } else {
            const Vec3 p = object.Position();
            rect = {p.x, p.y, 0, 0};
        }
        const Vec2 tl = view_.ToOutput({rect.x, rect.y + rect.height});
        spot.left = tl.x;
        spot.right = tl.x + rect.width * view_.scale;
        spot.middleY = tl.y + rect.height * view_.scale / 2;
        return spot;
    }
    if (!camera) return std::nullopt;
    // World texts count 100 font units to a world unit: size 36 with 0.01 world units per canvas
    // unit, a view scale of 2 and an object scale of 1 gives 0.36 / 0.01 * 2 = 72 pixels.
    spot.pixelSize = text.fontSize / 100 / camera->WorldPerCanvasUnit() * view_.scale * objectScale;
    const Vec2 at = WorldToOutput(*camera, object.Position());
    spot.left = spot.right = at.x;
    spot.middleY = at.y;
    return spot;
}

int SceneRenderer::FitTextSize(const Text& text, const std::vector<TextRun>& runs, int px,
                               float limit) {
    // Shrink to fit, measured without making textures: what must fit is the inked width;
    // widths grow about linearly with the size, so one step down nearly always fits and
    // hinting can leave a pixel over.
    // An outline reaches beyond the glyphs on both sides.
    const bool outlined = text.outline.a > 0;
    // Must count widths as LayOutText and PaintText use them, icons included at one full size, or
    // a line judged to fit would run over. A lone run is measured by its ink, several by their
    // full width, as they follow one another.
    auto widthAt = [&](int size) {
        float w = outlined ? 2.0f * TextCache::OutlinePixels(size) : 0.0f;
        for (const TextRun& run : runs)
            w += run.icon ? float(size)
                          : (runs.size() == 1 ? texts_.InkWidth(run.content, size, text.bold,
                                                                text.condensed, text.display)
                                              : texts_
                                                    .Measure(run.content, size, text.bold,
                                                             text.condensed, text.display)
                                                    .x);
        return w;
    };
    const float natural = widthAt(px);
    if (natural > limit) {
        // Width taken as proportional gives the first guess: 40 pixels with a natural width of 500
        // and a limit of 300 start at 24. The size does not go below 1, even if the text is still
        // too wide then.
        px = std::max(1, static_cast<int>(std::floor(px * limit / natural)));
        while (px > 1 && widthAt(px) > limit) --px;
    }
    return px;
}

// Cuts the runs into pieces, gets a texture for each text piece and adds up the widths that
// PaintText steps through. The size is taken as given; fitting has been done before.
SceneRenderer::TextLine SceneRenderer::LayOutText(const Text& text,
                                                  const std::vector<TextRun>& runs, int px,
                                                  SDL_Color rgb, SDL_Color outline) {
    // Icons take a square a little narrower than the em.
    TextLine line;
    line.px = px;
    line.iconWidth = px * 1.0f;
    line.pieces.reserve(runs.size() + 1);
    for (const TextRun& run : runs) {
        if (run.icon) {
            line.pieces.push_back({true, run.content, false, nullptr, line.iconWidth});
            line.total += line.iconWidth;
            continue;
        }
        for (TextPiece& piece :
             texts_.Pieces(run.content, text.bold, text.condensed, text.display)) {
            const TextTexture* t = texts_.Get({piece.text, px, text.bold, rgb, outline,
                                               text.condensed, text.display, piece.lower});
            // A missing texture does not stop the layout. The piece stays with width 0, and the
            // cleared flag makes LineFor lay the line out again at the next draw.
            if (!t && !piece.text.empty()) line.complete = false;
            // Textures have a margin of pad on both sides, which must not widen the gaps between
            // pieces.
            const float w = t ? float(t->width - 2 * t->pad) : 0.0f;
            if (t && !piece.lower && line.height <= 0) {  // the main face sets the line
                line.height = float(t->height - 2 * t->pad);
                line.ascent = float(t->ascent);
            }
            line.pieces.push_back({false, std::move(piece.text), piece.lower, t, w});
            line.total += w;
        }
    }
    // With no texture from the main face the first one present gives the height; a line of icons
    // alone falls back to 1.17 times the size, so 23.4 at 20 pixels, and keeps an ascent of 0.
    if (line.height <= 0)
        for (const TextLine::Piece& p : line.pieces)
            if (p.texture) {
                line.height = float(p.texture->height - 2 * p.texture->pad);
                line.ascent = float(p.texture->ascent);
                break;
            }
    if (line.height <= 0) line.height = px * 1.17f;
    return line;
}

void SceneRenderer::PaintText(const Text& text, const TextLine& line, const TextSpot& spot,
                              Color face, SDL_Color rgb, Uint8 alpha, SDL_Color outline) {
    const int px = line.px;
    const float startX = text.align == TextAlign::Left ? spot.left
                         : text.align == TextAlign::Right
                             ? spot.right - line.total
                             : (spot.left + spot.right) / 2 - line.total / 2;
    const float top = spot.middleY - line.height / 2;
    const float baseline = top + line.ascent;
    // Pieces from different faces differ in ascent, so each is moved to put its baseline on the
    // common one; without a known ascent they start at the top of the line.
    auto pieceTop = [&](const TextTexture& t) {
        return line.ascent > 0 ? baseline - float(t.ascent) : top;
    };
    // Texts go over whatever was drawn before them; the shadow of every piece first, then the
    // faces, then the inline icons over them.
    TextBatch& quads = TextQuads();
    // White textures get their colour here, while others already have it in their pixels and take
    // just the alpha; tinting those too would multiply the colour twice.
    auto tint = [&](const TextTexture& t, SDL_Color colour, Uint8 a) {
        return t.white ? SDL_Color{colour.r, colour.g, colour.b, a} : SDL_Color{255, 255, 255, a};
    };
    if (text.shadow.a > 0) {
        SDL_Color shade = ToSdlColor(text.shadow);
        // The shadow fades with its text: a shadow alpha of 128 under a text alpha of 128 gives
        // 64.
        const Uint8 shadeAlpha = static_cast<Uint8>(shade.a * alpha / 255);
        shade.a = 255;
        // The drop grows with the letters but is at least one pixel: 30 pixels give 1.8, rounded
        // to 2.
        const float drop = std::max(1.0f, std::round(px * 0.06f));
        float sx = startX;
        for (const TextLine::Piece& p : line.pieces) {
            if (!p.icon && p.texture)
                if (const TextTexture* t = texts_.Get({p.content, px, text.bold, shade, outline,
                                                       text.condensed, text.display, p.lower}))
                    quads.Add(*t,
                              {std::round(sx) - t->pad, std::round(pieceTop(*t) + drop) - t->pad},
                              tint(*t, shade, shadeAlpha));
            sx += p.width;
        }
    }
    float x = startX;
    bool icons = false;
    for (const TextLine::Piece& p : line.pieces) {
        if (p.icon) {
            icons = true;
        } else if (const TextTexture* t = p.texture) {
            // Moving back by pad puts the glyphs, not the margin of the texture, at x. Positions
            // are rounded to whole pixels while x itself stays exact, so rounding does not add up
            // along the line.
            quads.Add(*t, {std::round(x) - t->pad, std::round(pieceTop(*t)) - t->pad},
                      tint(*t, rgb, alpha));
        }
        x += p.width;
    }
    if (!icons) return;
    // Shapes flushes the text quads, so this comes after the last use of quads and puts the icons
    // over the faces. Lines without icons return above and leave the text batch open for the next
    // text.
    GeometryBatch& shapes = Shapes();
    x = startX;
    for (const TextLine::Piece& p : line.pieces) {
        // Named glyphs draw as themselves (the coin in its own gold); others as a token.
        if (p.icon)
            IconPainter::Draw(shapes, p.content, {x + line.iconWidth / 2, top + line.height / 2},
                              line.iconWidth * 0.8f, face);
        x += p.width;
    }
}

}  // namespace engine
