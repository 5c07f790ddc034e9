#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/render/PngWriter.hpp"

namespace engine {

/// Reads the PNG pictures the game ships (its icon set): 8-bit RGB or RGBA, not interlaced,
/// as packaging/icons/draw_icon.py and PngWriter write them. zlib inflates the pixel data;
/// every chunk's checksum is checked.
class PngReader {
public:
    struct Result {
        std::optional<RgbaImage> image;
        std::string error;  // one line when `image` is empty
    };
    /// Decodes a whole PNG file held in memory.
    static Result Decode(std::span<const std::uint8_t> file);
    /// Reads and decodes `path`; the error names the file.
    static Result Load(const std::string& path);
};

}  // namespace engine
