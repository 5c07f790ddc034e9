#pragma once

#include <functional>
#include <map>

#include "platform/GameObject.hpp"

namespace engine {

class Button;

/// On the root of a popup or a screen: while its object is shown, the layer is registered with
/// the screen's owner (ScreenOwner; the one shown last is on top). Escape closes the top layer
/// before the game quits, and keys go to the top layer before the game's own bindings see them.
/// Presses on the game under a popup are kept off by a backdrop image with `raycastTarget` set (the
/// builder adds one).
class ModalLayer : public ComponentBase<ModalLayer> {
public:
    /// What Escape (or a close request) does; empty: the object is hidden.
    std::function<void()> onClose;
    /// Keys (SDL key codes) that this layer answers while it is on top.
    std::map<int, std::function<void()>> keys;
    /// While on top, every other key goes here (a confirm that any other key cancels).
    std::function<void(int)> otherKey;
    /// While on top, keys the layer does not answer are swallowed instead of reaching the game
    /// (Space must not drop a ball under an open popup).
    bool blocksGameKeys = true;
    /// Where a pad's focus starts when this layer opens: its main action (WATCH AD on an offer),
    /// not whichever button was built first (often the close cross). Null: the first button.
    Button* firstFocus = nullptr;

    ModalLayer() = default;
    ModalLayer(const ModalLayer& other);
    ~ModalLayer() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Closes this layer as Escape would.
    void Close();

    /// The layer shown last that is still shown, or null.
    static ModalLayer* Top();
    /// Closes the top layer; false when none is shown.
    static bool CloseTop();
    /// Offers `key` to the top layer; true when it took the key or swallows game keys.
    static bool HandleKey(int key);
    /// Number of layers shown (tests and diagnostics).
    static int OpenCount();
};

}  // namespace engine
