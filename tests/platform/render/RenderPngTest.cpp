/*
 * Checks PngWriter's checksums, encoded bytes and failure handling without using the project's PNG
 * reader. Encoded images are split by ParseChunks, their IDAT data is joined and unpacked by
 * Inflater, and the resulting rows are compared with the source pixels. The CRC and Adler checks
 * on that path call PngWriter's own functions, so they rest on the test that compares those
 * functions with known values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngWriter.hpp"
#include "support/LogCapture.hpp"

using engine::PngWriter;
using engine::RgbaImage;

namespace {

// Big-endian read; the caller must make sure that four bytes exist from `at`.
std::uint32_t Read32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) |
           (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

/// Splits a PNG into chunks, checking each chunk's CRC on the way.
std::vector<Chunk> ParseChunks(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_GE(png.size(), 8u);
    EXPECT_TRUE(std::equal(kSignature, kSignature + 8, png.begin()));
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC around no data.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Read32(png, at);
        EXPECT_LE(at + 12 + length, png.size());
        // EXPECT_LE records a failure but carries on, so this stops the reads below from running
        // past the end.
        if (at + 12 + length > png.size()) break;
        const std::uint32_t crc = PngWriter::Crc32({png.data() + at + 4, length + 4u});
        EXPECT_EQ(crc, Read32(png, at + 8 + length)) << "chunk at " << at;
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          {png.begin() + at + 8, png.begin() + at + 8 + length}});
        at += 12 + length;
    }
    // Fails if stray bytes follow the last whole chunk.
    EXPECT_EQ(at, png.size());
    return chunks;
}

/// A small inflater for what the writer emits (stored and fixed-Huffman blocks), so the round
/// trip checks the compressed bytes themselves and not only the framing.
class Inflater {
public:
    // Keeps a reference, so the vector must outlive the Inflater.
    explicit Inflater(const std::vector<std::uint8_t>& zlib) : in_(zlib) {}

    bool Run(std::vector<std::uint8_t>& out) {
        // Six bytes are the two-byte header plus the Adler-32 trailer. The header read as a
        // big-endian number must divide by 31, as 0x7801 = 31 * 991 does, and its low four bits
        // must name method 8, deflate.
        if (in_.size() < 6 || ((in_[0] << 8) | in_[1]) % 31 != 0 || (in_[0] & 0x0F) != 8)
            return false;
        pos_ = 16;  // bits: after the two header bytes
        bool last = false;
        while (!last) {
            last = Bits(1);
            const int type = Bits(2);
            if (type == 0) {
                // Stored data starts on a byte boundary, so the position rounds up: bit 19 moves
                // to bit 24.
                pos_ = (pos_ + 7) & ~std::size_t(7);
                const int len = Bits(16);
                // Steps over the complement of the length, which comes before the data.
                Bits(16);
                for (int i = 0; i < len; ++i) out.push_back(static_cast<std::uint8_t>(Bits(8)));
            } else if (type == 1) {
                if (!Fixed(out)) return false;
            } else {
                return false;
            }
            // Bits yields zeros past the end instead of stopping, so a truncated stored block is
            // noticed here.
            if (failed_) return false;
        }
        pos_ = (pos_ + 7) & ~std::size_t(7);
        const std::size_t byte = pos_ / 8;
        // The trailer must be exactly the last four bytes; the size test comes first and keeps
        // Read32 in bounds.
        return byte + 4 == in_.size() && Read32(in_, byte) == PngWriter::Adler32(out);
    }

private:
    // Takes bits from the low end of each byte, the first one read becoming bit 0. From 0x03,
    // Bits(1) gives 1 and Bits(2) then gives 1: a final block with fixed codes.
    int Bits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++pos_) {
            if (pos_ / 8 >= in_.size()) {
                failed_ = true;
                return 0;
            }
            value |= ((in_[pos_ / 8] >> (pos_ % 8)) & 1) << i;
        }
        return value;
    }
    int Code(int count) {  // Huffman codes arrive most significant bit first
        int value = 0;
        for (int i = 0; i < count; ++i) value = (value << 1) | Bits(1);
        return value;
    }
    // Fixed codes are 7, 8 or 9 bits long, so the code grows until it falls in a range of its
    // length. Seven bits up to 0x17 give 256 to 279; eight bits give 0 to 143 or 280 to 287; nine
    // bits give 144 to 255. For example 0x71 is 0x30 + 65, the literal 'A'.
    int Literal() {
        int code = Code(7);
        if (code <= 0x17) return 256 + code;
        code = (code << 1) | Bits(1);
        if (code >= 0x30 && code <= 0xBF) return code - 0x30;
        if (code >= 0xC0 && code <= 0xC7) return 280 + code - 0xC0;
        code = (code << 1) | Bits(1);
        return 144 + code - 0x190;
    }
    bool Fixed(std::vector<std::uint8_t>& out) {
        static constexpr std::array<int, 29> lenBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<int, 29> lenExtra = {
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<int, 30> distBase = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<int, 30> distExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                          4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                          9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const int symbol = Literal();
            // Must precede any use of the symbol: seven zeros read past the end would decode as
            // 256, the end of the block.
            if (failed_) return false;
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
            } else if (symbol == 256) {
                return true;
            } else {
                // Literal can return 286 and 287, which lie beyond the 29-entry length tables.
                if (symbol > 285) return false;
                // Symbol 266 has base 13 and one extra bit, so it means length 13 or 14.
                const int length = lenBase[symbol - 257] + Bits(lenExtra[symbol - 257]);
                // The distance code is read high bit first, but its extra bits low bit first,
                // hence Code here and Bits below.
                const int d = Code(5);
                if (d >= 30) return false;
                const std::size_t distance = distBase[d] + Bits(distExtra[d]);
                if (distance > out.size()) return false;
                // Copies byte by byte because a match may overlap its own output: distance 1 with
                // length 5 repeats the last byte five times.
                for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
            }
        }
    }

    const std::vector<std::uint8_t>& in_;
    // Counted in bits, not bytes.
    std::size_t pos_ = 0;
    // Set by Bits and not cleared, so one check can cover several reads.
    bool failed_ = false;
};

RgbaImage Picture(int w, int h) {
    // Flat areas (long matches), a gradient (literals) and a noisy band (short matches).
    RgbaImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    // A fixed start value gives the same picture on each run, so a failure can be repeated.
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &image.pixels[(std::size_t(y) * w + x) * 4];
            noise = noise * 1103515245u + 12345u;
            const bool noisy = y % 7 == 3;
            // The max avoids dividing by zero in an image one pixel wide.
            p[0] = noisy ? std::uint8_t(noise >> 24) : std::uint8_t(x * 255 / std::max(w - 1, 1));
            p[1] = std::uint8_t(y < h / 2 ? 40 : 200);
            p[2] = std::uint8_t((x / 5) * 17);
            // Alpha alternates between 255 and 254 by row, so a lost or constant alpha channel is
            // noticed.
            p[3] = std::uint8_t(255 - (y & 1));
        }
    return image;
}

TEST(RenderPng, ChecksumsMatchKnownValues) {
    const std::string text = "123456789";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(PngWriter::Crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(bytes), 0x091E01DEu);
    // The sums start at a = 1 and b = 0, which is the result for no input.
    EXPECT_EQ(PngWriter::Adler32({}), 1u);
    // Long input crosses the point where the Adler sums must be reduced.
    const std::vector<std::uint8_t> ones(100000, 0xFF);
    // Reference result that reduces both sums at every byte, so it cannot overflow.
    std::uint64_t a = 1, b = 0;
    for (std::uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(PngWriter::Adler32(ones), std::uint32_t((b << 16) | a));
}

TEST(RenderPng, EncodedImageParsesBackToTheSamePixels) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{97, 61}, std::pair{300, 200}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const RgbaImage image = Picture(w, h);
        const auto chunks = ParseChunks(PngWriter::Encode(image));
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        const auto& header = chunks.front().data;
        // An ASSERT, because the header is indexed below.
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(Read32(header, 0), std::uint32_t(w));
        EXPECT_EQ(Read32(header, 4), std::uint32_t(h));
        EXPECT_EQ(header[8], 8);  // bits per channel
        EXPECT_EQ(header[9], 6);  // RGBA

        // One zlib stream may be spread over several IDAT chunks, so they are joined before
        // inflating.
        std::vector<std::uint8_t> zlib;
        for (const Chunk& c : chunks)
            if (c.type == "IDAT") zlib.insert(zlib.end(), c.data.begin(), c.data.end());
        std::vector<std::uint8_t> raw;
        ASSERT_TRUE(Inflater(zlib).Run(raw));
        // Each row is a filter byte plus four bytes per pixel: 3x2 gives 2 * 13 = 26.
        ASSERT_EQ(raw.size(), std::size_t(h) * (w * 4 + 1));
        for (int y = 0; y < h; ++y) {
            const std::ptrdiff_t stride = std::ptrdiff_t{w} * 4, row = y;
            // Filter 0 leaves the bytes as they are, which is what lets the row be compared
            // directly with the source pixels.
            ASSERT_EQ(raw[row * (stride + 1)], 0) << "row filter";
            ASSERT_TRUE(std::equal(image.pixels.begin() + row * stride,
                                   image.pixels.begin() + (row + 1) * stride,
                                   raw.begin() + row * (stride + 1) + 1))
                << "row " << y;
        }
    }
}

TEST(RenderPng, FlatScreenshotsCompressWell) {
    RgbaImage flat{1080, 1920, std::vector<std::uint8_t>(std::size_t{1080} * 1920 * 4, 30)};
    // The image holds 8,294,400 bytes, so the file must stay below 165,888.
    EXPECT_LT(PngWriter::Encode(flat).size(), flat.pixels.size() / 50);
}

TEST(RenderPng, BadImagesAndUnwritablePathsAreLoggedNotThrown) {
    testing_support::LogCapture log;
    // A 2x2 image needs 16 bytes of pixels; three are given, and Encode answers with an empty
    // result.
    EXPECT_TRUE(PngWriter::Encode({2, 2, std::vector<std::uint8_t>(3)}).empty());
    EXPECT_FALSE(PngWriter::Save({0, 0, {}}, "/tmp/never.png"));
    EXPECT_FALSE(PngWriter::Save(Picture(4, 4), "/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.Contains("cannot write /nonexistent-folder/shot.png"));
    // Three calls fail but two entries are expected, so logging once more or once less breaks this
    // test.
    EXPECT_EQ(log.entries.size(), 2u);
}

}  // namespace
