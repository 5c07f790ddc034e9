#pragma once

#include <vector>

#include "core/BigInt.hpp"
#include "core/DropStart.hpp"
#include "core/XType.hpp"
#include "foundation/Notification.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/SpriteRenderer.hpp"

class XButton;
class XButtonController;

/// One falling ball. A golden trap makes it golden (worth five times as much, once: the trap's
/// side of the contact, see TrapObject); the first slot it touches pays its value times the
/// slot's multiplier and the ball is gone.
class Ball : public engine::ComponentBase<Ball> {
public:
    BigInt ballMoney;
    bool isGolden = false;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::GameObject* goldenObject = nullptr;
    engine::Rigidbody2D* physicsBody = nullptr;
    /// The risk the ball was dropped under (extra balls: their parent's); it pays that risk's
    /// multiplier of the slot it lands in, whatever the row shows by then.
    XType dropRisk = XType::low;
    bool hasDropRisk = false;
    /// The slot row, asked what a slot pays under the drop's risk (set on the template by the
    /// scene builder; without it a slot pays the multiplier it shows).
    XButtonController* row = nullptr;
    /// Raised when the ball touches its slot, before the slot pays: the landing sound at the
    /// slot's pitch. Subscribed on the template; every ball made from it hears the same.
    Notification<const XButton& /*slot*/> landed;
    /// Raised when the ball touches its slot, right after `landed`: the instant replay keeps
    /// what it needs to play this fall again.
    Notification<const Ball& /*ball*/, const XButton& /*slot*/> reached;
    /// The starts of the balls this one came from through multiplier lines, the dropped ball
    /// first (empty for a dropped ball), and the physics step at which it turned golden.
    std::vector<DropStart> lineage;
    long goldenStep = -1;
    /// Where and when this ball began to fall (step -1 until the physics has placed it).
    DropStart FallStart() const;

    /// The stake kept in the store while a bought ball falls (StakeBook); 0 for extra balls.
    long stakeId = 0;

    bool IsGolden() const { return isGolden; }
    const BigInt& GetBallValue() const { return ballMoney; }
    bool HasLanded() const { return landed_; }

    void ResetRb();
    void SetColor(BallColor color);
    void SetBallMoney(const BigInt& value);
    void GoldenCollect();

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool landed_ = false;  // a ball pays once, even if it touches two slots in one step
};
