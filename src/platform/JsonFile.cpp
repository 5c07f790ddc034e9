/*
 * Loads a JSON file within limits on size and nesting, and reports a failed read or parse as an
 * empty result plus a short reason. Read passes the text from ReadText to Parse. The reasons from
 * Read and ReadText are worded to follow the file's name, as in "does not exist". The reason is
 * written only on failure, so callers must test the result, not the string.
 */
#include "platform/JsonFile.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

struct TooDeep : std::runtime_error {
    TooDeep()
        : std::runtime_error(fmt::format("nested deeper than {} levels", JsonFile::kMaxDepth)) {}
};

/// nlohmann prefixes its messages with an exception id the designer does not need.
std::string Reason(const std::exception& error) {
    std::string text = error.what();
    const auto end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

// Closes the file on every return path of ReadText; the -1 of a failed open is left alone.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& path,
                                              std::string& problem, std::uintmax_t maxBytes) {
    // Non-blocking: opening a pipe with no writer must not wait for one.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        problem = errno == ENOENT ? "does not exist"
                                  : fmt::format("could not be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks below hold for the very file
    // that is read, even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        problem = fmt::format("could not be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = "is a folder, not a file";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "is not a regular file (a device or a pipe?)";
        return std::nullopt;
    }
    // Refuses an oversized file before reading a byte; exactly maxBytes is still accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = fmt::format("is larger than {} bytes", maxBytes);
        return std::nullopt;
    }
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        // A read may return less than a chunk; only a count of 0 means the end. An empty file thus
        // gives an empty text, which Parse rejects.
        const ssize_t count = ::read(file.fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            problem = fmt::format("could not be read ({})", std::strerror(errno));
            return std::nullopt;
        }
        if (count == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (text.size() + static_cast<size_t>(count) > maxBytes) {
            problem = fmt::format("is larger than {} bytes", maxBytes);
            return std::nullopt;
        }
        text.append(chunk, static_cast<size_t>(count));
    }
    return text;
}

std::optional<json> JsonFile::Parse(const std::string& text, std::string& problem) {
    const json::parser_callback_t depthGuard = [](int depth, json::parse_event_t event, json&) {
        // The outermost object or list starts at depth 0, so with a limit of 3, [[[]]] would pass
        // and [[[[]]]] throw. Returning false would only drop that value and parse on.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep();
        return true;
    };
    try {
        return json::parse(text, depthGuard);
    } catch (const TooDeep& error) {
        problem = error.what();
    } catch (const json::exception& error) {
        problem = Reason(error);
    } catch (const std::exception& error) {
        problem = error.what();
    }
    return std::nullopt;
}

std::optional<json> JsonFile::Read(const std::filesystem::path& path, std::string& problem,
                                   std::uintmax_t maxBytes) {
    const auto text = ReadText(path, problem, maxBytes);
    if (!text) return std::nullopt;
    std::string reason;
    auto parsed = Parse(*text, reason);
    if (!parsed) problem = fmt::format("is not valid JSON ({})", reason);
    return parsed;
}

}  // namespace engine
