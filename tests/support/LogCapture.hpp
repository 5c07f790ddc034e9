/*
 * Gathers log lines through a listener that the constructor registers with engine::Log and the
 * destructor removes by its id. The listener appends to one vector, in the order the lines reach
 * it, and the queries scan that vector from the start, so a test can call Clear between steps to
 * count afresh.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace testing_support {

/// Records every log line written while it is alive.
class LogCapture {
public:
    struct Entry {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        id_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            entries.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    // The listener holds this object's address, so a copy would receive no lines, yet its
    // destructor would remove the original's listener.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogLevel level, const std::string& text) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.level == level && e.text == text;
        }));
    }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [&](const Entry& e) { return e.text == text; }));
    }
    bool Contains(const std::string& fragment) const {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.text.find(fragment) != std::string::npos;
        });
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    int id_ = 0;
};

}  // namespace testing_support
