/*
 * Reads and writes files under the data folder, plain or scrambled, leaving the file work to
 * FileIO. The text overloads with a bool go through EncryptDecrypt, which decodes UTF-8 to UTF-16,
 * XORs the units with a repeating key word and encodes the result again. The same pass scrambles
 * and restores, so a text must be read under the key word it was written with. That word is looked
 * up in remote tuning on first use and shared by all threads until ReloadKeyWord replaces it.
 */
#include "foundation/PersistentData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "foundation/FileIO.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {

constexpr const char* kKeyWordTuningKey = engine::tuning::kFileScrambleKey.name;
constexpr std::string_view kDefaultKeyWord = engine::tuning::kFileScrambleKey.text;
constexpr size_t kKeyWordLength = 7;

struct KeyWordState {
    std::mutex mutex;
    std::string keyWord;
};

KeyWordState& State() {
    static KeyWordState state;
    return state;
}

/// Digits only keeps the scramble inside the low 6 bits of each UTF-16 unit, which is
/// what keeps scrambled text valid.
std::string KeyWordFromTuning() {
    std::string key =
        engine::RemoteTuning::GetString(kKeyWordTuningKey, std::string(kDefaultKeyWord));
    // EncryptDecrypt takes its key index modulo this fixed length, so a shorter word would be read
    // past its end and a longer one used only in part.
    bool valid = key.size() == kKeyWordLength &&
                 std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (valid) return key;
    engine::RemoteTuning::WarnOnce(
        kKeyWordTuningKey,
        fmt::format("Tuning value \"{}\" must be exactly {} digits; using the built-in key word",
                    kKeyWordTuningKey, kKeyWordLength));
    return std::string(kDefaultKeyWord);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Decodes one code point at text[i], advancing i; invalid or truncated sequences give
/// U+FFFD and skip one byte.
char32_t DecodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    char32_t point = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // allowed range of the second byte (no overlongs, surrogates)
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF. Like a stray
    // continuation byte, they match no branch and leave length at 0, which fails the check below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // The length tests come first, so byte(i + 1) is not read for a bad lead or past the end of
    // the text.
    bool valid =
        length > 0 && i + length <= text.size() && byte(i + 1) >= low && byte(i + 1) <= high;
    for (size_t k = 1; valid && k < length; ++k) {
        valid = IsContinuation(byte(i + k));
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    if (!valid) {
        // Skipping one byte keeps a good character that follows a broken lead: E2 41 gives U+FFFD
        // and then A.
        ++i;
        return U'\uFFFD';
    }
    i += length;
    return point;
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t point = DecodeUtf8(text, i);
        if (point >= 0x10000) {
            // A point beyond 16 bits becomes two surrogates of ten bits each: U+1F600 leaves
            // 0xF600, whose halves 0x3D and 0x200 give D83D DE00.
            point -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
    }
    return units;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

std::string ToUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, U'\uFFFD');  // a lone half of a pair has no UTF-8 form
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace

std::string PersistentData::KeyWord() {
    KeyWordState& s = State();
    std::lock_guard lock(s.mutex);
    // Empty means not looked up yet. The lock covers the lookup too, so threads arriving together
    // settle on one word.
    if (s.keyWord.empty()) s.keyWord = KeyWordFromTuning();
    return s.keyWord;
}

void PersistentData::ReloadKeyWord() {
    KeyWordState& s = State();
    std::lock_guard lock(s.mutex);
    s.keyWord = KeyWordFromTuning();
}

// Bytes that are not valid UTF-8 become U+FFFD on the way in and cannot be restored, so this is
// for text; raw bytes go through WriteBinary.
std::string PersistentData::EncryptDecrypt(const std::string& data) {
    std::string key = KeyWord();
    std::u16string units = ToUtf16(data);
    for (size_t i = 0; i < units.size(); ++i) {
        // XOR with the same digit undoes itself: A (0x41) with the digit 1 (0x31) gives p (0x70),
        // and p gives A again. Surrogate halves stay halves of the same kind, so the units line up
        // on the way back. The index counts UTF-16 units, so a pair uses two digits.
        units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(key[i % kKeyWordLength]));
    }
    return ToUtf8(units);
}

std::string PersistentData::GetAbsolutePath(const std::string& rel) {
    return (engine::Paths::DataDir() / rel).string();
}

std::optional<std::vector<uint8_t>> PersistentData::ReadBinary(const std::string& rel) {
    return FileIO::ReadBinary(GetAbsolutePath(rel));
}

bool PersistentData::ReadBinary(const std::string& rel, int64_t fileOffset,
                                std::vector<uint8_t>& buffer, int bufferOffset, int numberOfBytes) {
    return FileIO::ReadBinary(GetAbsolutePath(rel), fileOffset, buffer, bufferOffset,
                              numberOfBytes);
}

bool PersistentData::WriteBinary(const std::string& rel, const std::vector<uint8_t>& bytes) {
    return FileIO::WriteBinary(GetAbsolutePath(rel), bytes);
}

std::string PersistentData::ReadText(const std::string& rel) {
    return FileIO::ReadText(GetAbsolutePath(rel));
}

// The flag's value is not looked at: passing it at all selects the scrambled form. A file that
// cannot be read gives "" here too, as an empty text stays empty.
std::string PersistentData::ReadText(const std::string& rel, bool /*decrypt*/) {
    return EncryptDecrypt(ReadText(rel));
}

bool PersistentData::WriteText(const std::string& rel, const std::string& data) {
    return FileIO::WriteText(GetAbsolutePath(rel), data);
}

bool PersistentData::WriteText(const std::string& rel, const std::string& data, bool /*encrypt*/) {
    return WriteText(rel, EncryptDecrypt(data));
}
