#pragma once

#include <string>

#include "platform/Paths.hpp"

namespace testing_support {

/// A file of the game's assets (`"board/board.json"`), found as the game finds its assets.
inline std::string AssetFile(const std::string& relative) {
    return (engine::Paths::AssetsDir() / relative).string();
}

}  // namespace testing_support
