#include "app/CommandLine.hpp"

int main(int argc, char** argv) { return app::RunCommandLine(argc, argv); }
