/*
 * Marks startup, then makes the command line's result the exit code.
 */
#include "app/CommandLine.hpp"
#include "platform/StartupTrace.hpp"

int main(int argc, char** argv) {
    engine::StartupTrace::Mark("main");
    return app::RunCommandLine(argc, argv);
}
