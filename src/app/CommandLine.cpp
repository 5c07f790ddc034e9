#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>

namespace app {

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Pinfall"};
    CLI11_PARSE(cli, argc, argv);
    return 0;
}

}  // namespace app
