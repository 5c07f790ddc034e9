/*
 * Draws filled boxes and small text into an RGBA picture held in memory, four bytes a pixel, which
 * starts out opaque white. Every mark goes through Fill, which does the clipping, so text may run
 * over the edges without writing outside the pixels. Write only centres the text and hands it on
 * to WriteLeft, which paints one box for each set font pixel.
 */
#include "tools/ChartCanvas.hpp"

#include <algorithm>
#include <cctype>

namespace tools {
namespace {

// 3 x 5 pixels each, rows top to bottom.
const char* Glyph(char c) {
    // Position i of a string is column i % 3 and row i / 3, so i = 7 is the middle of the third
    // row. A new glyph needs 15 characters, as WriteLeft reads that many.
    switch (c) {
        case '0': return "111101101101111";
        case '1': return "010110010010111";
        case '2': return "111001111100111";
        case '3': return "111001111001111";
        case '4': return "101101111001001";
        case '5': return "111100111001111";
        case '6': return "111100111101111";
        case '7': return "111001010010010";
        case '8': return "111101111101111";
        case '9': return "111101111001111";
        case '.': return "000000000000010";
        case 'x': return "000101010101000";
        case '%': return "101001010100101";
        case '-': return "000000111000000";
        case '(': return "010100100100010";
        case ')': return "010001001001010";
        case '=': return "000111000111000";
        case ':': return "000010000010000";
        case 'A': return "010101111101101";
        case 'B': return "110101110101110";
        case 'C': return "011100100100011";
        case 'D': return "110101101101110";
        case 'E': return "111100110100111";
        case 'F': return "111100110100100";
        case 'G': return "011100101101011";
        case 'H': return "101101111101101";
        case 'I': return "111010010010111";
        case 'J': return "001001001101010";
        case 'K': return "101101110101101";
        case 'L': return "100100100100111";
        case 'M': return "101111111101101";
        case 'N': return "110101101101101";
        case 'O': return "010101101101010";
        case 'P': return "110101110100100";
        case 'Q': return "010101101110011";
        case 'R': return "110101110101101";
        case 'S': return "011100010001110";
        case 'T': return "111010010010010";
        case 'U': return "101101101101111";
        case 'V': return "101101101101010";
        case 'W': return "101101111111101";
        case 'X': return "101101010101101";
        case 'Y': return "101101010010010";
        case 'Z': return "111001010100111";
        default: return nullptr;
    }
}

}  // namespace

ChartCanvas::ChartCanvas(int width, int height) {
    image_.width = width;
    image_.height = height;
    // The cast comes first so that the product is worked out in size_t and not in int, where a
    // large picture could overflow.
    image_.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
}

void ChartCanvas::Fill(int x0, int y0, int x1, int y1, Rgb c) {
    // The right and bottom edges are left out, so boxes that share an edge do not overlap, and a
    // box with x1 <= x0 paints nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width), y1 = std::min(y1, image_.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
}

int ChartCanvas::Width(const std::string& text, int scale) {
    // A character cell is 4 font pixels, 3 for the glyph and 1 for the gap, and the last gap is
    // taken off: "x10" at scale 3 is 3 * 12 - 3 = 33 wide.
    return static_cast<int>(text.size()) * 4 * scale - scale;
}

void ChartCanvas::Write(const std::string& text, int x, int y, int scale, Rgb c) {
    WriteLeft(text, x - Width(text, scale) / 2, y, scale, c);
}

void ChartCanvas::WriteLeft(const std::string& text, int x, int y, int scale, Rgb c) {
    int left = x;
    for (char ch : text) {
        // The small x of "x10" keeps its own glyph; other letters are capitals.
        const char shown =
            ch == 'x' ? ch : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (const char* g = Glyph(shown))
            for (int i = 0; i < 15; ++i)
                if (g[i] == '1')
                    Fill(left + (i % 3) * scale, y + (i / 3) * scale, left + (i % 3 + 1) * scale,
                         y + (i / 3 + 1) * scale, c);
        // Moves on for characters without a glyph too, which makes them a space and keeps Width
        // right.
        left += 4 * scale;
    }
}

}  // namespace tools
