/*
 * Turns an RGBA picture into the bytes of a PNG file and stores them on disk. Save calls Encode,
 * which puts a filter byte before each row, has Deflate compress the result and wraps it in chunks
 * that end in a CRC-32. Deflate finds repeats through hash chains and sends literals and matches
 * to a BitWriter, which gathers their bits into bytes. An empty vector from Encode is the sign of
 * failure that Save acts on.
 */
#include "platform/render/PngWriter.hpp"

#include <array>
#include <fstream>

#include <fmt/format.h>

#include "platform/Log.hpp"

namespace engine {
namespace {

/// Deflate output, least significant bit first as the format wants.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Puts value above the bits still waiting and moves out whole bytes, so at most 7 bits wait
    // between calls. value must have no bits set beyond count, or they would spill into the next
    // field.
    void Bits(std::uint32_t value, int count) {
        acc_ |= std::uint64_t(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            filled_ -= 8;
        }
    }
    /// Huffman codes go out most significant bit first.
    void Code(std::uint32_t code, int length) {
        // Bits sends the lowest bit first, so the code is mirrored: 0011 with length 4 becomes
        // 1100, and its top bit leaves first.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Pads the last partial byte with zero bits; needed before anything byte-aligned, such as the
    // checksum, follows in out_.
    void Flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        filled_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int filled_ = 0;
};

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Codes of the fixed table that the block header announces; symbols from 256 up are the end mark
// and the match lengths. Symbol 65 goes out as 0x30 + 65 = 0x71 in 8 bits.
void WriteLiteral(BitWriter& bits, int symbol) {
    if (symbol < 144)
        bits.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.Code(symbol - 256, 7);
    else
        bits.Code(0xC0 + symbol - 280, 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768; below that the searches run off the
// tables. Length 20 at distance 100 finds base 19 at index 12, so symbol 269 and the value 1 in 2
// extra bits, then base 97 at index 13, so code 13 and the value 3 in 5 extra bits.
void WriteMatch(BitWriter& bits, int length, int distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    WriteLiteral(bits, 257 + li);
    bits.Bits(length - kLengthBase[li], kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    bits.Code(di, 5);
    bits.Bits(distance - kDistBase[di], kDistExtra[di]);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              std::span<const std::uint8_t> data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, since the inserts may move the buffer. The checksum covers the
    // type and the data but not the length before them.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, PngWriter::Crc32({out.data() + typeAt, out.size() - typeAt}));
}

}  // namespace

std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets a result be passed back as crc to continue over further
    // bytes.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> bytes) {
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 bytes is the longest run that cannot overflow before the modulo.
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Deflate(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    out.reserve(bytes.size() / 4 + 64);
    BitWriter bits(out);
    bits.Bits(1, 1);  // last block
    bits.Bits(1, 2);  // fixed Huffman codes

    // Hash chains over 3-byte prefixes within the 32 KiB window. Screenshots are mostly flat
    // colour, so short chains find the long runs that matter.
    constexpr int kHashBits = 15, kWindow = 32768, kMaxChain = 24, kMaxLength = 258;
    // head has the newest position for a hash, prev the one before it with the same hash, in a
    // ring indexed by position modulo the window; -1 ends a chain.
    std::vector<int> head(1 << kHashBits, -1);
    std::vector<int> prev(kWindow, -1);
    const std::size_t n = bytes.size();
    auto hashAt = [&](std::size_t p) {
        const std::uint32_t v = bytes[p] | (bytes[p + 1] << 8) | (bytes[p + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    // The last two positions have no 3-byte prefix, and hashAt would read past the end for them.
    auto insert = [&](std::size_t p) {
        if (p + 2 >= n) return;
        const auto h = hashAt(p);
        prev[p % kWindow] = head[h];
        head[h] = static_cast<int>(p);
    };

    std::size_t pos = 0;
    while (pos < n) {
        int bestLength = 0, bestDistance = 0;
        if (pos + 2 < n) {
            int candidate = head[hashAt(pos)];
            const std::size_t limit = std::min<std::size_t>(kMaxLength, n - pos);
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                const std::size_t distance = pos - candidate;
                if (distance > kWindow - 1 || distance == 0) break;
                // Different prefixes can share a hash, so the comparison starts at the first byte.
                // A match may run past pos into the bytes it produces: 300 equal bytes become one
                // literal, then 258 and 41 bytes at distance 1.
                std::size_t length = 0;
                while (length < limit && bytes[candidate + length] == bytes[pos + length]) ++length;
                if (static_cast<int>(length) > bestLength) {
                    bestLength = static_cast<int>(length);
                    bestDistance = static_cast<int>(distance);
                    if (length == limit) break;
                }
                const int next = prev[candidate % kWindow];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= 3) {
            WriteMatch(bits, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            for (int i = 0; i < bestLength; ++i) insert(pos + i);
            pos += bestLength;
        } else {
            WriteLiteral(bits, bytes[pos]);
            insert(pos);
            ++pos;
        }
    }
    // Symbol 256 ends the block. The checksum behind it is taken over the uncompressed bytes.
    WriteLiteral(bits, 256);
    bits.Flush();
    Put32(out, Adler32(bytes));
    return out;
}

std::vector<std::uint8_t> PngWriter::Encode(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * image.height * 4)
        return {};
    // Each row starts with its filter type; 0 keeps rows as they are.
    const std::size_t stride = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto* row = image.pixels.data() + y * stride;
        raw.insert(raw.end(), row, row + stride);
    }

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Deflate(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Save(const RgbaImage& image, const std::string& path) {
    const auto png = Encode(image);
    if (png.empty()) {
        Log::Error(fmt::format("Screenshot not saved: the image is empty ({}x{})", image.width,
                               image.height));
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream failed and the write without effect, so this one check
    // covers both.
    if (!file) {
        Log::Error(fmt::format("Screenshot not saved: cannot write {}", path));
        return false;
    }
    return true;
}

}  // namespace engine
