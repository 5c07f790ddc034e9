#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Process.hpp"

namespace testing_support {

/// The game binary run as a player or a tool would run it, its console output kept in a file.
struct GameRun {
    int code = -1;
    std::string output;
};

inline std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs `prefix` (e.g. a command that drops privileges) + the game (`binary`, by default the
/// one this build made) + `args` to completion.
inline GameRun RunGame(const std::vector<std::string>& args,
                       const std::filesystem::path& outputFile,
                       const std::vector<std::string>& prefix = {},
                       std::chrono::milliseconds limit = std::chrono::seconds(120),
                       const std::filesystem::path& binary = PINFALL_GAME_BINARY) {
    // exec: the game takes the shell's place, so a run past its limit is ended by its own pid.
    std::string command = "exec ";
    for (const auto& p : prefix) command += Quoted(p) + " ";
    command += Quoted(binary.string());
    for (const auto& a : args) command += " " + Quoted(a);
    command += " >" + Quoted(outputFile.string()) + " 2>&1";
    GameRun run;
    run.code = RunCommand({"sh", "-c", command},
                          {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, limit);
    std::ifstream in(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

}  // namespace testing_support
