/*
 * Copies a text without control characters as it is, and otherwise builds an escaped copy one byte
 * at a time.
 */
#include "platform/LogText.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {
bool IsControl(char c) {
    // Plain char may be signed: without the cast, a UTF-8 byte such as 0xC3 would be negative and
    // count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}
}  // namespace

std::string OneLine(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), IsControl)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (IsControl(c))
                    out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace engine
