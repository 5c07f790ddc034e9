/*
 * Plays each session in a forked child and collects its figures through a pipe. RunSessions keeps
 * up to `jobs` children running; each goes through PlayChild, which writes one line and exits, and
 * ReadOutcome parses that line once the child has ended. The data folder and log file are set
 * through static calls, so a process and a folder per session keep their files apart.
 */
#include "app/BalanceSessions.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "app/Autoplay.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"

namespace app {
namespace {

/// A wallet no session can empty at the game's bet, so every drop stakes the same.
const char* const kDeepWallet = "1000000000000000000";

/// The child's side: play the session on its own folder and write one line of figures.
[[noreturn]] void PlayChild(const game::GameAssets& assets, const SessionJob& job,
                            const std::filesystem::path& folder, int out) {
    engine::Log::SetConsoleEnabled(false);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Must come before Autoplay, which saves the wallet and would otherwise write to the data
    // folder inherited from the parent.
    engine::Paths::SetDataDir(folder);
    engine::Log::OpenFile((folder / "pinfall.log").string());
    const engine::Log::QuietInfo quiet;
    AutoplayOptions options;
    options.drops = job.drops;
    options.risk = job.risk;
    options.slots = job.slots;
    options.seed = job.seed;
    options.keepBoost = job.boost;
    options.takeOffers = job.offers;
    options.armOffers = job.offers;
    options.startBalance = BigInt::Parse(kDeepWallet);
    const AutoplayResult r = Autoplay(assets, options);
    engine::SettingsStore::CloseShared();
    // Solves after = before - staked + paid + offered for paid. Going from 1000 to 1100 with 500
    // staked and 50 from coin offers, the board paid 550.
    const BigInt paid = r.after - r.before + r.staked - r.offered;
    const std::string line =
        r.unplayable ? std::string("unplayable\n")
                     : r.staked.ToString() + " " + paid.ToString() + " " + std::to_string(r.balls) +
                           " " + std::to_string(r.stuck) + " " + std::to_string(r.offers) + "\n";
    [[maybe_unused]] const auto written = write(out, line.data(), line.size());
    close(out);
    std::filesystem::remove_all(folder, error);
    // Leaves without running the exit handlers and destructors the child inherited from the
    // parent.
    _exit(0);
}

// Reads to the end of the pipe and closes it. Only a line with all five fields counts as played,
// so "unplayable" or an empty pipe leaves `played` unset.
SessionOutcome ReadOutcome(int in) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(in);
    SessionOutcome outcome;
    char staked[64], paid[64];
    if (std::sscanf(text.c_str(), "%63s %63s %d %d %d", staked, paid, &outcome.balls,
                    &outcome.stuck, &outcome.offers) == 5) {
        outcome.played = true;
        outcome.staked = std::strtod(staked, nullptr);
        outcome.paid = std::strtod(paid, nullptr);
    }
    return outcome;
}

}  // namespace

std::vector<SessionOutcome> RunSessions(const game::GameAssets& assets,
                                        const std::vector<SessionJob>& sessions, int jobs,
                                        const std::function<void(int done)>& progress) {
    // Sized at the start, so results keep the order of `sessions` whichever child ends first.
    std::vector<SessionOutcome> outcomes(sessions.size());
    std::error_code error;
    const std::filesystem::path root = std::filesystem::temp_directory_path(error) /
                                       ("pinfall-balance-" + std::to_string(getpid()));
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    std::map<pid_t, std::pair<size_t, int>> running;  // child -> session, its pipe
    size_t next = 0;
    int done = 0;
    while (next < sessions.size() || !running.empty()) {
        while (next < sessions.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            int pipeEnds[2];
            // A failed pipe or fork only ends this round of starts; if children are running, the
            // start is tried again after one of them has ended.
            if (pipe(pipeEnds) != 0) break;
            const pid_t child = fork();
            if (child == 0) {
                close(pipeEnds[0]);
                PlayChild(assets, sessions[next], root / std::to_string(next), pipeEnds[1]);
            }
            // With the parent's write end left open, ReadOutcome would never reach the end of the
            // pipe. Closing it before the next fork also keeps later children from inheriting it.
            close(pipeEnds[1]);
            if (child < 0) {
                close(pipeEnds[0]);
                break;
            }
            running[child] = {next++, pipeEnds[0]};
        }
        if (running.empty()) break;  // no process could be started: the rest stay unplayed
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        const auto it = running.find(ended);
        if (it == running.end()) continue;
        // A session's line is short: it sits whole in the pipe once the child has gone.
        outcomes[it->second.first] = ReadOutcome(it->second.second);
        running.erase(it);
        // Counts ended sessions, including those that could not be played.
        if (progress) progress(++done);
    }
    std::filesystem::remove_all(root, error);
    return outcomes;
}

}  // namespace app
