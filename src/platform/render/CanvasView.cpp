/*
 * Converts points between the y-up canvas and y-down output pixels through one scale and offset
 * that Fit works out and both directions share.
 */
#include "platform/render/CanvasView.hpp"

#include <algorithm>

#include "platform/ui/Screen.hpp"

namespace engine {

CanvasView CanvasView::Fit(int width, int height) {
    CanvasView view;
    view.outputWidth = std::max(width, 0);
    view.outputHeight = std::max(height, 0);
    if (width <= 0 || height <= 0) return view;
    // The tighter axis wins: a 1080x1080 output gives min(1, 0.5625), so the canvas is 607.5
    // pixels wide.
    view.scale =
        std::min(float(width) / Screen::kCanvasWidth, float(height) / Screen::kCanvasHeight);
    view.offsetX = (width - view.CanvasPixelWidth()) / 2;
    view.offsetY = (height - view.CanvasPixelHeight()) / 2;
    return view;
}

float CanvasView::CanvasPixelWidth() const { return Screen::kCanvasWidth * scale; }
float CanvasView::CanvasPixelHeight() const { return Screen::kCanvasHeight * scale; }

Vec2 CanvasView::ToOutput(Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + (Screen::kCanvasHeight - canvas.y) * scale};
}

std::optional<Vec2> CanvasView::ToCanvas(Vec2 output) const {
    if (scale <= 0) return std::nullopt;
    const float x = (output.x - offsetX) / scale;
    const float y = Screen::kCanvasHeight - (output.y - offsetY) / scale;
    // The flip moves the open end of y: the canvas's top edge gives 1920 and counts, its bottom
    // edge gives 0 and does not.
    if (x < 0 || x >= Screen::kCanvasWidth || y <= 0 || y > Screen::kCanvasHeight)
        return std::nullopt;
    return Vec2{x, y};
}

}  // namespace engine
