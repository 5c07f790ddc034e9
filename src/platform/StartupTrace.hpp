#pragma once

#include <string_view>

namespace engine {

/// Phase times of a window start, for the start-up benchmark. Off unless the environment holds
/// PINFALL_STARTUP_TRACE: its value is the launcher's steady-clock time in nanoseconds (the
/// moment it started the game), so the first phase includes exec; a value that is not a number
/// counts from the first mark. Each phase prints one line to stderr,
/// "startup: <phase> <ms since launch>", the first time it is marked.
namespace StartupTrace {

bool Enabled();
/// Marks the end of a phase; does nothing when tracing is off or the phase was marked.
void Mark(std::string_view phase);

}  // namespace StartupTrace
}  // namespace engine
