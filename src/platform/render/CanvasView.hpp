#pragma once

#include <optional>

#include "platform/Math.hpp"

namespace engine {

/// Where the 1080x1920 canvas sits in a window or texture: a uniform scale and the offset of
/// its top-left corner, with bars on the sides that do not fit (letterboxing).
struct CanvasView {
    float scale = 1;    // output pixels per canvas unit
    float offsetX = 0;  // output pixels from the left edge to the canvas
    float offsetY = 0;  // output pixels from the top edge to the canvas
    int outputWidth = 0;
    int outputHeight = 0;

    /// The largest centred fit of the canvas into an output of `width` x `height` pixels.
    static CanvasView Fit(int width, int height);

    /// Canvas point (y up, origin bottom left) to output pixels (y down, origin top left).
    Vec2 ToOutput(Vec2 canvas) const;
    /// Output pixel to canvas point; empty when it falls in a letterbox bar.
    std::optional<Vec2> ToCanvas(Vec2 output) const;
    /// Canvas width and height in output pixels.
    float CanvasPixelWidth() const;
    float CanvasPixelHeight() const;
};

}  // namespace engine
