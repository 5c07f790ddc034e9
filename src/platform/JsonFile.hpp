#pragma once

// Reads the game's own JSON files (assets, tuning) without trusting them: only a regular file of
// a bounded size is read (a device or a pipe would never end), nesting is bounded before it can
// exhaust the stack, and every way the text can be wrong comes back as a reason to log, never
// as an exception.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonFile {
    /// Deepest nesting of arrays and objects a file may hold; the shipped files use 6.
    static constexpr int kMaxDepth = 64;
    /// Largest file read: a recorded-drop table is about 100 KB.
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    /// The whole text of a regular file of at most maxBytes; nullopt with `problem` set ("does
    /// not exist", "is a folder, not a file", "is not a regular file", "is larger than ...",
    /// "could not be read") otherwise.
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string& problem,
                                               std::uintmax_t maxBytes = kMaxBytes);
    /// Parses a whole text: syntax, numbers that overflow a double, nesting deeper than
    /// kMaxDepth and exhausted memory come back as `problem`.
    static std::optional<nlohmann::json> Parse(const std::string& text, std::string& problem);
    /// ReadText, then Parse.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& path,
                                              std::string& problem,
                                              std::uintmax_t maxBytes = kMaxBytes);
};

}  // namespace engine
