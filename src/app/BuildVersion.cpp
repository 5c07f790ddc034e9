#include "app/BuildVersion.hpp"

// Written at build time into the build folder (packaging/BuildVersion.cmake).
#include "BuildVersion.inc"

namespace app {

std::string BuildVersion::Number() { return PINFALL_VERSION; }

std::string BuildVersion::Commit() { return PINFALL_COMMIT; }

std::string BuildVersion::Text() { return "pinfall " + Number() + " (" + Commit() + ")"; }

}  // namespace app
