#include "app/WindowMode.hpp"

#include <cstdio>

namespace app {

int RunWindow(const std::string& /*screenshot*/, int /*frames*/) {
    std::fprintf(stderr, "pinfall: the window is not built yet; try `pinfall play --headless`\n");
    return 1;
}

}  // namespace app
