/*
 * Turns relative asset paths into full ones under the assets folder and hands the reading and
 * writing to FileIO; ReadStreamingAssets adds its own error line when a file cannot be read.
 */
#include "foundation/AppData.hpp"

#include <fmt/format.h>

#include "foundation/FileIO.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"

std::string AppData::GetAbsolutePath(const std::string& rel) {
    return (engine::Paths::AssetsDir() / rel).string();
}

std::optional<std::vector<uint8_t>> AppData::ReadBinary(const std::string& rel) {
    return FileIO::ReadBinary(GetAbsolutePath(rel));
}

bool AppData::ReadBinary(const std::string& rel, int64_t fileOffset, std::vector<uint8_t>& buffer,
                         int bufferOffset, int numberOfBytes) {
    return FileIO::ReadBinary(GetAbsolutePath(rel), fileOffset, buffer, bufferOffset,
                              numberOfBytes);
}

std::string AppData::ReadText(const std::string& rel) {
    return FileIO::ReadText(GetAbsolutePath(rel));
}

bool AppData::WriteText(const std::string& rel, const std::string& text) {
    return FileIO::WriteText(GetAbsolutePath(rel), text);
}

std::string AppData::ReadStreamingAssets(const std::string& rel) {
    std::string path = GetAbsolutePath(rel);
    auto bytes = FileIO::ReadBinary(path);
    // The nullopt of ReadBinary tells an unreadable file from an empty one, which ReadText cannot:
    // an empty asset gives "" with no error logged.
    if (!bytes) {
        engine::Log::Error(fmt::format("Missing or unreadable asset {}", path));
        return {};
    }
    return std::string(bytes->begin(), bytes->end());
}
