/*
 * Decodes 8-bit RGB and RGBA PNG data into RGBA pixels. Decode walks the chunks, checking each
 * checksum, takes the format from IHDR and joins the IDAT data. After IEND it inflates that data
 * with zlib, undoes the row filters in place and copies the rows out with four bytes per pixel.
 * Load reads a file and passes its bytes to Decode. The first failed check ends the work with a
 * Result that carries an error text and no image.
 */
#include "platform/render/PngReader.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
/// Larger pictures are not icons: refusing them keeps a broken header from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 4096;

// PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. Four readable bytes are required at p.
// The casts come before the shifts because a plain byte would be shifted as a signed int.
std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

PngReader::Result Failed(std::string error) {
    PngReader::Result result;
    result.error = std::move(error);
    return result;
}

// Picks the neighbour nearest to left + up - upLeft. Ties go to left, then up, an order the format
// fixes. Left 10, up 20, upLeft 15 estimate 15, so upLeft wins.
std::uint8_t Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int dl = std::abs(estimate - left), du = std::abs(estimate - up),
              dul = std::abs(estimate - upLeft);
    if (dl <= du && dl <= dul) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(du <= dul ? up : upLeft);
}

/// Undoes the per-row filters in place; false on an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& data, int width, int height, int channels) {
    // Each row is one filter byte plus stride pixel bytes: 2 RGB pixels give a stride of 6, with
    // rows starting at 0, 7 and 14.
    const std::size_t stride = std::size_t(width) * channels;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &data[y * (stride + 1)];
        const std::uint8_t filter = row[0];
        std::uint8_t* px = row + 1;
        const std::uint8_t* up = y > 0 ? &data[(y - 1) * (stride + 1) + 1] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours must be already decoded bytes, hence the order from top to bottom and
            // left to right. Those outside the picture count as 0.
            const int left = i >= std::size_t(channels) ? px[i - channels] : 0;
            const int above = up ? up[i] : 0;
            const int upLeft = up && i >= std::size_t(channels) ? up[i - channels] : 0;
            switch (filter) {
                case 0: break;
                case 1: px[i] = static_cast<std::uint8_t>(px[i] + left); break;
                case 2: px[i] = static_cast<std::uint8_t>(px[i] + above); break;
                // The sum is halved as an int, before the cast wraps the result to a byte: 200
                // with left 200 and above 100 gives 350, stored as 94.
                case 3: px[i] = static_cast<std::uint8_t>(px[i] + (left + above) / 2); break;
                case 4:
                    px[i] = static_cast<std::uint8_t>(px[i] + Paeth(left, above, upLeft));
                    break;
                default: return false;
            }
        }
    }
    return true;
}

}  // namespace

PngReader::Result PngReader::Decode(std::span<const std::uint8_t> file) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        return Failed("not a PNG file");
    std::size_t at = kSignature.size();
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    bool header = false, end = false;
    std::vector<std::uint8_t> compressed;
    while (!end) {
        // Length, type and checksum take 12 bytes even in an empty chunk. Since at never passes
        // the file's end, the subtraction cannot wrap, and comparing length with what remains
        // avoids an overflowing sum.
        if (file.size() - at < 12) return Failed("the file ends inside a chunk");
        const std::uint32_t length = Get32(&file[at]);
        if (length > file.size() - at - 12) return Failed("the file ends inside a chunk");
        const auto typed = file.subspan(at + 4, 4 + std::size_t(length));
        const std::string type(typed.begin(), typed.begin() + 4);
        const auto data = typed.subspan(4);
        // The checksum covers type and data but not the length field.
        if (PngWriter::Crc32(typed) != Get32(&file[at + 8 + length]))
            return Failed(fmt::format("the {} chunk's checksum does not match", type));
        at += 12 + std::size_t(length);
        if (type == "IHDR") {
            // Must come before the fixed offsets below, which read up to data[12].
            if (length != 13) return Failed("the IHDR chunk is not 13 bytes");
            width = Get32(&data[0]);
            height = Get32(&data[4]);
            const int depth = data[8], colour = data[9], interlace = data[12];
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
                return Failed(fmt::format("{}x{} pixels is not an icon size", width, height));
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 ||
                interlace != 0)
                return Failed(fmt::format(
                    "only 8-bit RGB or RGBA pictures without interlacing are read (bit depth {}, "
                    "colour type {}, interlace {})",
                    depth, colour, interlace));
            channels = colour == 6 ? 4 : 3;
            header = true;
        } else if (type == "IDAT") {
            if (!header) return Failed("pixel data comes before the IHDR chunk");
            // One zlib stream may be split across several IDAT chunks at any byte, so it is
            // inflated only once complete.
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            end = true;
        }
    }
    if (!header) return Failed("no IHDR chunk");
    const std::size_t stride = std::size_t(width) * channels;
    std::vector<std::uint8_t> raw(height * (stride + 1));
    // Holds the buffer's capacity going in and the number of bytes written coming out, so a stream
    // that ends early shows up as a smaller size.
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, compressed.data(), compressed.size()) != Z_OK ||
        size != raw.size())
        return Failed("the pixel data is damaged or short");
    if (!Unfilter(raw, int(width), int(height), channels))
        return Failed("a row uses an unknown filter");
    RgbaImage image;
    image.width = int(width);
    image.height = int(height);
    image.pixels.resize(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The extra 1 skips the row's filter byte.
        const std::uint8_t* row = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &image.pixels[std::size_t(y) * width * 4];
        for (std::uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = row[x * channels + c];
            // RGB pictures have no alpha and become fully opaque.
            out[x * 4 + 3] = channels == 4 ? row[x * 4 + 3] : 255;
        }
    }
    Result result;
    result.image = std::move(image);
    return result;
}

PngReader::Result PngReader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed(fmt::format("{}: cannot be opened", path));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    Result result = Decode(bytes);
    // Decode knows no file name, so the path is put in front of its message here.
    if (!result.image) result.error = fmt::format("{}: {}", path, result.error);
    return result;
}

}  // namespace engine
