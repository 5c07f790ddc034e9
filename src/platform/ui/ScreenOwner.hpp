#pragma once

#include <vector>

namespace engine {

class Button;
class ModalLayer;

/// The one owner of what is on screen. Every popup, screen and ad card carries a ModalLayer,
/// which registers here while it is shown; the one shown last is on top and answers Escape and
/// keys. What opens by itself (the automatic boost offer, the rank-up popup) asks IsFree first,
/// so nothing opens over what the player is looking at, nor right under a click or key. The
/// state is per thread: tools run headless scenes on worker threads, each with its own screen.
class ScreenOwner {
public:
    /// A layer was shown / hidden (ModalLayer does this itself).
    static void Opened(ModalLayer& layer);
    static void Closed(ModalLayer& layer);

    /// The layer shown last that is still shown, or null.
    static ModalLayer* Top();
    /// Number of layers shown.
    static int OpenCount();
    /// The buttons of the top layer that take presses now, in the order they were built (for a
    /// focus that moves across a popup's buttons); empty when nothing is open.
    static std::vector<Button*> TopButtons();

    /// The player clicked, touched or pressed a key at `gameTime` (the scene's game seconds).
    static void NoteInput(double gameTime);
    /// Game time of the player's last click or key; very negative before the first.
    static double LastInput();
    /// Nothing is shown over the main screen and the player has not clicked or pressed a key in
    /// the `quietSeconds` before `now`.
    static bool IsFree(double now, double quietSeconds);

    /// Forgets the last input (a new scene on this thread starts quiet).
    static void ForgetInput();
};

}  // namespace engine
