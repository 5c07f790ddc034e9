#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Files of the game's streaming assets (scene values, drop tables, media), by path
/// relative to Paths::AssetsDir(). A rooted path is used as is.
class AppData {
public:
    /// The assets folder joined with rel (a rooted rel replaces the folder).
    static std::string GetAbsolutePath(const std::string& rel);
    /// The whole file, or nullopt when it cannot be read (nothing logged).
    static std::optional<std::vector<uint8_t>> ReadBinary(const std::string& rel);
    /// One slice read, as FileIO::ReadBinary: offsets and count in bytes.
    static bool ReadBinary(const std::string& rel, int64_t fileOffset, std::vector<uint8_t>& buffer,
                           int bufferOffset, int numberOfBytes);
    /// The whole file as text, or "" when it cannot be read (nothing logged).
    static std::string ReadText(const std::string& rel);
    /// Writes into the assets folder (tools that regenerate assets). Logs an error on failure.
    static bool WriteText(const std::string& rel, const std::string& text);
    /// The text of an asset through the packaged-asset reader: on this desktop build the
    /// assets are a plain folder, so this reads the file under AssetsDir(). A missing asset
    /// logs one error and gives "".
    static std::string ReadStreamingAssets(const std::string& rel);
};
