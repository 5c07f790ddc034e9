#pragma once

// Checks of command-line values that CLI11 alone lets through: it reads 0x10 as 16, takes nan
// and -inf as numbers and an empty text as a file name.

#include <CLI/CLI.hpp>

namespace app {

/// A whole number written in decimal digits, with an optional minus: not 0x10, 0b11, 010 read
/// as octal or 1'000.
const CLI::Validator& DecimalWhole();
/// Seconds between two things: a number above 0 and at most an hour (not 0, a negative,
/// nan or inf).
const CLI::Validator& PositiveSeconds();
/// A file name that is not empty.
const CLI::Validator& NamedFile();
/// A folder to write into: absent (it is made) or an existing folder, never a file.
const CLI::Validator& FolderToWrite();

}  // namespace app
