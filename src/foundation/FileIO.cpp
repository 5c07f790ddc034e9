#include "foundation/FileIO.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/Log.hpp"

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const fs::path& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

std::string LastError() { return std::strerror(errno); }

/// Reads to the end in chunks: works for files whose size is not known up front.
template <typename Bytes>
bool ReadAll(const fs::path& path, Bytes& out) {
    File file = OpenFile(path, "rb");
    if (!file) return false;
    char chunk[64 * 1024];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        out.insert(out.end(), chunk, chunk + count);
    }
    // Reading a folder "opens" on Linux and fails here.
    return std::ferror(file.get()) == 0;
}

bool Write(const fs::path& path, const void* data, size_t size) {
    if (path.has_parent_path()) {
        std::error_code ignored;  // a folder that cannot be made shows up as an open failure
        fs::create_directories(path.parent_path(), ignored);
    }
    File file = OpenFile(path, "wb");
    if (!file) {
        engine::Log::Error(fmt::format("Could not write {}: {}", path.string(), LastError()));
        return false;
    }
    bool written = size == 0 || std::fwrite(data, 1, size, file.get()) == size;
    // Closing flushes: a full disk may only show up now.
    bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        engine::Log::Error(fmt::format("Could not write {}: {}", path.string(), LastError()));
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileIO::ReadBinary(const fs::path& path) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes)) return std::nullopt;
    return bytes;
}

bool FileIO::ReadBinary(const fs::path& path, int64_t fileOffset, std::vector<uint8_t>& buffer,
                        int bufferOffset, int numberOfBytes) {
    auto fail = [&path](const std::string& reason) {
        engine::Log::Error(fmt::format("Could not read {}: {}", path.string(), reason));
        return false;
    };
    if (bufferOffset < 0 || numberOfBytes < 0) {
        return fail(
            fmt::format("negative buffer offset {} or byte count {}", bufferOffset, numberOfBytes));
    }
    if (static_cast<size_t>(bufferOffset) + static_cast<size_t>(numberOfBytes) > buffer.size()) {
        return fail(fmt::format("{} bytes at offset {} do not fit a buffer of {} bytes",
                                numberOfBytes, bufferOffset, buffer.size()));
    }
    File file = OpenFile(path, "rb");
    if (!file) return fail(LastError());
    // An offset of 0 or less reads from the start of the file.
    if (fileOffset > 0 && fseeko(file.get(), static_cast<off_t>(fileOffset), SEEK_SET) != 0) {
        return fail(LastError());
    }
    if (numberOfBytes == 0) return true;
    // A file shorter than asked leaves the rest of the buffer as it was; only a read error fails.
    const size_t read =
        std::fread(buffer.data() + bufferOffset, 1, static_cast<size_t>(numberOfBytes), file.get());
    if (read < static_cast<size_t>(numberOfBytes) && std::ferror(file.get()) != 0)
        return fail(LastError());
    return true;
}

std::string FileIO::ReadText(const fs::path& path) {
    std::string text;
    if (!ReadAll(path, text)) return {};
    return text;
}

bool FileIO::WriteBinary(const fs::path& path, const std::vector<uint8_t>& bytes) {
    return Write(path, bytes.data(), bytes.size());
}

bool FileIO::WriteText(const fs::path& path, const std::string& text) {
    return Write(path, text.data(), text.size());
}
