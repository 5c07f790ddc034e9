#pragma once

namespace app {

/// Parses the command line and runs the chosen mode (window, headless autoplay, tools).
int RunCommandLine(int argc, char** argv);

}  // namespace app
