#pragma once

#include <string>

namespace app {

/// What this build of the game is, for `pinfall --version` and bug reports.
class BuildVersion {
public:
    /// The project version, as "0.1.0".
    static std::string Number();
    /// "commit 1a2b3c4d5e6f", "commit ... with local changes", or "not built from a git checkout".
    static std::string Commit();
    /// "pinfall 0.1.0 (commit 1a2b3c4d5e6f)".
    static std::string Text();
};

}  // namespace app
