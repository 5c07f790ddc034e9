#pragma once

#include <string>

namespace app {

/// Plays in a window. With `screenshot`, saves the canvas as a PNG after `frames` frames and
/// exits. Without a display: one clear line and a non-zero exit.
int RunWindow(const std::string& screenshot, int frames);

}  // namespace app
