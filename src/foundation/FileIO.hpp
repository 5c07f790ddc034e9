#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Whole-file and slice reads and writes on absolute paths. Texts are UTF-8 as stored,
/// byte for byte; byte arrays are absent (nullopt) when the file could not be read, which
/// is not the same as an empty file.
class FileIO {
public:
    /// The whole file, or nullopt when it cannot be read. Logs nothing: callers probe.
    static std::optional<std::vector<uint8_t>> ReadBinary(const std::filesystem::path& path);
    /// One read of up to numberOfBytes from fileOffset (bytes; 0 or less is the start) into
    /// buffer at bufferOffset. Fewer bytes (end of file) still succeed. Logs an error and
    /// returns false when the file cannot be read or the buffer offset and count are negative
    /// or do not fit the buffer.
    static bool ReadBinary(const std::filesystem::path& path, int64_t fileOffset,
                           std::vector<uint8_t>& buffer, int bufferOffset, int numberOfBytes);
    /// The whole file as text, or "" when it cannot be read. Logs nothing.
    static std::string ReadText(const std::filesystem::path& path);
    /// Creates or overwrites the file (and any missing folders). Logs an error on failure.
    static bool WriteBinary(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    /// Creates or overwrites the file with the text as is. Logs an error on failure.
    static bool WriteText(const std::filesystem::path& path, const std::string& text);
};
