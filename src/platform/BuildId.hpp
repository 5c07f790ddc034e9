#pragma once

#include <string>

namespace engine {

/// The build id the linker stamped into this program (a hash of its code), in hex; empty when it
/// has none. Anything remembered about this build's physics is keyed by it, so a rebuilt game
/// never trusts what an older build found.
std::string ProgramBuildId();

}  // namespace engine
