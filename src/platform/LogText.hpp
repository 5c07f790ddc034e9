#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A log line as one line: control characters (a newline in a support address, a terminal
/// escape in a file name) are written as \n, \r, \t or \xNN, and a backslash before one of those
/// stays readable as \\. Text without control characters comes back unchanged.
std::string OneLine(std::string_view text);

}  // namespace engine
