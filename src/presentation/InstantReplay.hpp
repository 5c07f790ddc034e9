#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/BigInt.hpp"
#include "core/DropStart.hpp"
#include "core/XType.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

class Ball;
class XButton;
class XButtonController;
namespace engine {
class Collider2D;
}

/// A big win kept for the session: everything its fall needs to be played again bit for bit
/// (the board of the world it fell in, the ball's body, the starts of it and of the balls it
/// came from through multiplier lines) and what it paid.
struct KeptWin {
    std::vector<engine::StaticShape> board;
    std::vector<int> slotOfShape;  // by shape id: the slot's place in the row, or -1
    engine::BallSpec ball;
    std::vector<DropStart> chain;  // the dropped ball first, the winning ball last
    long goldenStep = -1;          // physics step at which the winning ball turned golden
    bool goldFromStart = false;    // an extra ball of a golden ball: gold-coloured all along
    engine::Color color{1, 1, 1, 1};
    int slot = -1;      // where it landed: place in the row
    int slotCount = 0;  // 9..15
    XType risk = XType::low;
    BigInt payout{0};
    float multiplier = 0;
    std::string title;  // the banner's tier title
    long serial = 0;    // which win of the session (from 1)
};

/// The fall of a kept win, step by step: ball centres after each physics step (the chain's
/// balls one after the other, each from its start), and where it landed.
struct ReplayPath {
    std::vector<engine::Vec2f> points;
    std::vector<std::size_t> starts;  // index of each chain ball's first point
    int landedSlot = -1;              // -1: it found no slot within the time allowed
    long goldenFrom = -1;             // first golden point, -1 when never golden
};

/// Instant replay of a big win: the winning drop falls again on the same board, from the same
/// start, in slow motion (a choice of speeds) with a trail, and lands where it landed. It is
/// played in a physics world of its own, so it pays nothing and touches nothing stored; the
/// game under it stands still and its balls are hidden. Escape or a click ends it, and it ends
/// by itself a moment after the landing. The last few big wins are kept for the session.
class InstantReplay : public engine::ComponentBase<InstantReplay> {
public:
    XButtonController* row = nullptr;         // to name the slot a ball lands in
    engine::GameObject* liveBalls = nullptr;  // the balls of the game, hidden while replaying
    engine::GameObject* overlay = nullptr;    // the replay's canvas layer (a modal layer)
    engine::Text* caption = nullptr;
    engine::Text* speedLabel = nullptr;
    engine::GameObject* ball = nullptr;  // the replayed ball (world space)
    engine::SpriteRenderer* ballLook = nullptr;
    std::vector<engine::SpriteRenderer*> trail;  // newest first
    engine::GameObject* landingFlash = nullptr;
    engine::Color goldColor{1, 0.85f, 0.2f, 1};
    std::vector<float> speeds{0.25f, 1.0f};  // the choice, slowest first
    int trailGap = 2;                        // physics steps between trail dots
    float holdAfter = 1.2f;                  // real seconds the landing stays on screen
    std::size_t keep = 3;                    // big wins kept
    long bannerSerial = 0;                   // the win the big-win banner shows (0: none kept)
    int maxSteps = 50 * 120;                 // a fall longer than this is cut (it never lands)
    std::string captionFormat = "REPLAY  {title}  {multiplier}";

    /// A ball reached its slot: kept aside until the slot's payment says whether it was big.
    void Reached(const Ball& ball, const XButton& slot);
    /// The last ball that reached a slot paid a big win of `title`: keep it (newest first).
    /// Returns its serial, or 0 when no fall was there to keep.
    long KeepLast(const BigInt& payout, float multiplier, const std::string& title);
    /// The place among the kept wins of the win numbered `serial`, or -1 when it is gone.
    int IndexOf(long serial) const;
    /// Kept wins, newest first.
    const std::deque<KeptWin>& Wins() const { return wins_; }
    /// Whether the kept win `which` can be played on the board shown now.
    bool CanPlay(std::size_t which) const;
    /// Plays kept win `which` (0 the newest); false when it cannot be played now.
    bool Play(std::size_t which = 0);
    /// Ends the replay: the game under it goes on as it was.
    void End();
    bool Playing() const { return playing_; }
    /// Switches to the next speed of the choice.
    void NextSpeed();
    float Speed() const { return speeds.empty() ? 1.0f : speeds[speed_ % speeds.size()]; }
    /// The path being (or last) played.
    const ReplayPath& Path() const { return path_; }

    /// The fall of `win` in a fresh world of its board.
    static ReplayPath Simulate(const KeptWin& win, const engine::PhysicsSettings& settings,
                               int maxSteps);

    void Update() override;

private:
    void Show(double at);
    void HideLiveBalls(bool hide);

    std::deque<KeptWin> wins_;
    KeptWin pending_;
    bool hasPending_ = false;
    /// The slot of each shape of the last board a ball reached, worked out again only when
    /// the world's colliders, a collider's object (its subtree version) or the row changed:
    /// a storm lands many balls a frame on one board, and each lookup tries every component.
    struct ShapeSlots {
        std::vector<const engine::Collider2D*> colliders;
        uint64_t boardVersion = 0;  // the physics' BoardListVersion then
        std::vector<const XButton*> row;
        std::vector<int> slotOfShape;
    };
    const std::vector<int>& SlotsOfShapes(const std::vector<engine::Collider2D*>& colliders);
    ShapeSlots shapeSlots_;
    int pendingWorld_ = 0;  // the world whose board pending_ holds (0: none)
    long nextSerial_ = 1;
    ReplayPath path_;
    int playedSlot_ = -1;  // where the played win landed
    bool playing_ = false;
    double elapsed_ = 0;  // physics steps of the path shown so far
    float heldFor_ = 0;
    float savedTimeScale_ = 1;
    std::size_t speed_ = 0;
};
