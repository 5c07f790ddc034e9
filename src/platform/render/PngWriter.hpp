#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An 8-bit RGBA picture in memory, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    /// Bytes of the pixel at (x, y), y counted from the top; no bounds check.
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

/// Writes screenshots as PNG without an image library: zlib data compressed with fixed Huffman
/// codes and a small LZ77 matcher, CRC32 and Adler32 computed here.
class PngWriter {
public:
    /// The whole PNG file for `image` (empty when the image is empty or malformed).
    static std::vector<std::uint8_t> Encode(const RgbaImage& image);
    /// Saves `image` to `path`; logs one line and returns false when it cannot.
    static bool Save(const RgbaImage& image, const std::string& path);

    /// PNG chunk checksum (CRC-32, polynomial 0xEDB88320).
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    /// zlib stream checksum.
    static std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
    /// A complete zlib stream (header, deflate data, Adler32) for `bytes`.
    static std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
