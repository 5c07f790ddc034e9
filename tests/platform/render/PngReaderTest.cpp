/*
 * Checks PNG decoding from memory and from disk. Input comes from three sources: PngWriter's
 * output, PNGs assembled byte by byte here, and an icon in the source tree. The hand-built ones go
 * through FilteredPng, which filters the rows, compresses them and wraps them with Chunk, so they
 * can hold row filters and header values chosen by the test. Expected pixels come from Gradient,
 * and the failure cases compare parts of the error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/PngReader.hpp"
#include "platform/render/PngWriter.hpp"

using engine::PngReader;
using engine::PngWriter;
using engine::RgbaImage;

namespace {

// Most significant byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const std::string& type,
           const std::vector<std::uint8_t>& data) {
    Put32(png, std::uint32_t(data.size()));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length.
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, PngWriter::Crc32({png.data() + typeAt, png.size() - typeAt}));
}

/// A PNG whose rows are filtered with the given filter types (by the PNG specification's
/// forward filters), so that decoding must undo each of them.
std::vector<std::uint8_t> FilteredPng(const RgbaImage& image, const std::vector<int>& filters,
                                      int depth = 8, int interlace = 0) {
    const int stride = image.width * 4;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        // The list repeats down the image, so it must not be empty, and each entry must be 0 to 4
        // to index the predictor table.
        const int filter = filters[y % filters.size()];
        raw.push_back(std::uint8_t(filter));
        for (int i = 0; i < stride; ++i) {
            const int x = image.pixels[y * stride + i];
            // Neighbours come from the unfiltered image, the values a decoder has already restored
            // by then; those outside the image count as 0.
            const int a = i >= 4 ? image.pixels[y * stride + i - 4] : 0;
            const int b = y > 0 ? image.pixels[(y - 1) * stride + i] : 0;
            const int c = y > 0 && i >= 4 ? image.pixels[(y - 1) * stride + i - 4] : 0;
            const int p = a + b - c;
            // Ties go to a, then b, then c, and the order must match the decoder's. With a=10,
            // b=20, c=12, p is 18, the distances are 8, 2 and 6, and b is chosen.
            const int paeth =
                std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c)
                    ? a
                    : (std::abs(p - b) <= std::abs(p - c) ? b : c);
            const int predictor[5] = {0, a, b, (a + b) / 2, paeth};
            // The difference wraps modulo 256: 5 less a predictor of 10 is stored as 251, and
            // adding 10 back gives 5 again.
            raw.push_back(std::uint8_t(x - predictor[filter]));
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, std::uint32_t(image.width));
    Put32(header, std::uint32_t(image.height));
    // Depth and interlace change the header alone; the rows stay 8-bit and in plain order. Other
    // values therefore suit tests that expect the header to be refused.
    header.insert(header.end(), {std::uint8_t(depth), 6, 0, 0, std::uint8_t(interlace)});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", PngWriter::Deflate(raw));
    Chunk(png, "IEND", {});
    return png;
}

// Channels wrap to 8 bits and vary differently with x and y, so a swapped channel or shifted row
// changes the pixels.
RgbaImage Gradient(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(x * 37 + y), std::uint8_t(255 - y * 11),
                                 std::uint8_t(x * y * 5), std::uint8_t(128 + x - y)});
    return image;
}

}  // namespace

TEST(PngReaderTest, ReadsBackWhatTheWriterWrites) {
    const RgbaImage image = Gradient(17, 9);
    const auto read = PngReader::Decode(PngWriter::Encode(image));
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_EQ(read.image->width, 17);
    EXPECT_EQ(read.image->height, 9);
    EXPECT_EQ(read.image->pixels, image.pixels);
}

// Ten rows run through the five filters twice. Row 0 is unfiltered, so the filters that look
// upwards have a real row above them.
TEST(PngReaderTest, UndoesEveryRowFilter) {
    const RgbaImage image = Gradient(6, 10);
    const auto read = PngReader::Decode(FilteredPng(image, {0, 1, 2, 3, 4}));
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_EQ(read.image->pixels, image.pixels);
}

TEST(PngReaderTest, ReadsTheShippedWindowIcon) {
    const std::string file = std::string(PINFALL_SOURCE_DIR) + "/packaging/icons/pinfall-64.png";
    const auto read = PngReader::Load(file);
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_EQ(read.image->width, 64);
    EXPECT_EQ(read.image->height, 64);
    EXPECT_EQ(read.image->At(32, 32)[3], 255) << "the icon's middle is opaque";
    EXPECT_EQ(read.image->At(0, 0)[3], 0) << "the rounded corner is transparent";
}

TEST(PngReaderTest, BrokenFilesGiveOneLineNamingTheFault) {
    const std::vector<std::uint8_t> good = PngWriter::Encode(Gradient(4, 4));
    std::vector<std::uint8_t> badCrc = good;
    // The data of IHDR starts at byte 16, after signature, length and type; byte 20 is the first
    // byte of the height.
    badCrc[20] ^= 1;  // inside IHDR
    // Removes the 12-byte IEND and the last 8 bytes of IDAT, whose stated length then runs past
    // the end.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> damagedPixels = good;
    damagedPixels[good.size() - 12 - 8] ^= 0xFF;  // Adler32 of the zlib stream, CRC kept valid
    {
        // Recompute the IDAT checksum so only the zlib stream is wrong.
        const std::size_t idatEnd = good.size() - 12;  // IEND is 12 bytes
        // IHDR takes 25 bytes: 4 length, 4 type, 13 data, 4 CRC.
        std::size_t at = 8 + 25;                       // signature, IHDR
        const std::uint32_t length =
            std::uint32_t(good[at]) << 24 | good[at + 1] << 16 | good[at + 2] << 8 | good[at + 3];
        // Holds when a single IDAT lies between IHDR and IEND; the offsets used here depend on
        // that.
        ASSERT_EQ(at + 12 + length, idatEnd);
        const std::uint32_t crc = PngWriter::Crc32({damagedPixels.data() + at + 4, length + 4u});
        for (int i = 0; i < 4; ++i)
            damagedPixels[at + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a PNG file"},
        {"another format", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "not a PNG file"},
        {"bad checksum", badCrc, "IHDR chunk's checksum does not match"},
        {"cut short", truncated, "ends inside a chunk"},
        {"damaged pixel data", damagedPixels, "pixel data is damaged"},
        {"16-bit", FilteredPng(Gradient(2, 2), {0}, 16), "bit depth 16"},
        {"interlaced", FilteredPng(Gradient(2, 2), {0}, 8, 1), "interlace 1"},
    };
    for (const auto& c : cases) {
        const auto read = PngReader::Decode(c.file);
        EXPECT_FALSE(read.image) << c.name;
        // Matches a fragment, so the rest of the message may change freely.
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name;
    }
    const auto missing = PngReader::Load("/nonexistent/icon.png");
    EXPECT_FALSE(missing.image);
    EXPECT_EQ(missing.error, "/nonexistent/icon.png: cannot be opened");
}
