#pragma once

namespace engine {

/// SIGTERM, SIGINT and SIGHUP ask the game to quit as the window's close button does: the game
/// then ends cleanly (its balls land, the wallet saves). A second signal of the same kind ends
/// the process at once, as without this.
class QuitSignals {
public:
    /// Installs the handlers (once; later calls do nothing).
    static void Install();
    /// True once one of the signals arrived.
    static bool Requested();
    /// The signal that arrived, 0 when none.
    static int Which();
    /// Forgets an arrived signal (tests).
    static void Reset();
};

}  // namespace engine
