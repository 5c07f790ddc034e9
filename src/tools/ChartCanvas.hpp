#pragma once

#include <cstdint>
#include <string>

#include "platform/render/PngWriter.hpp"

namespace tools {

struct Rgb {
    std::uint8_t r, g, b;
};

/// A white picture the tools' charts are drawn on: filled boxes and text in a 3 x 5 pixel
/// font (digits, capitals, ". % - ( ) = :" and a small "x"; a lower-case letter is drawn as its
/// capital, anything else as a space).
class ChartCanvas {
public:
    ChartCanvas(int width, int height);
    /// Fills the box from (x0, y0) to (x1, y1), clipped to the picture.
    void Fill(int x0, int y0, int x1, int y1, Rgb c);
    /// Text centred on x, its top at y, `scale` pixels per font pixel.
    void Write(const std::string& text, int x, int y, int scale, Rgb c);
    /// Text starting at x.
    void WriteLeft(const std::string& text, int x, int y, int scale, Rgb c);
    /// How wide `text` is written at `scale`.
    static int Width(const std::string& text, int scale);
    engine::RgbaImage Take() { return std::move(image_); }

private:
    engine::RgbaImage image_;
};

}  // namespace tools
