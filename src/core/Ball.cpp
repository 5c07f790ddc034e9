#include "core/Ball.hpp"

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "core/StakeBook.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/PhysicsSystem.hpp"

void Ball::ResetRb() {
    if (physicsBody) physicsBody->ResetMotion();
}

DropStart Ball::FallStart() const {
    if (!physicsBody) return {};
    return {physicsBody->placedAt, physicsBody->placedStep};
}

void Ball::SetColor(BallColor color) {
    Spawner* spawner = Spawner::Instance();
    if (!spawner || !spriteRenderer) return;
    switch (color) {
        case BallColor::green: spriteRenderer->color = spawner->GreenColor(); break;
        case BallColor::yellow: spriteRenderer->color = spawner->YellowColor(); break;
        case BallColor::red: spriteRenderer->color = spawner->RedColor(); break;
        case BallColor::gold: spriteRenderer->color = spawner->GoldColor(); break;
        default: break;
    }
}

void Ball::SetBallMoney(const BigInt& value) {
    if (goldenObject) goldenObject->SetActive(isGolden);
    ballMoney = value;
}

void Ball::GoldenCollect() {
    if (isGolden) return;  // multiplied at most once
    isGolden = true;
    goldenStep = scene().Physics().StepCount();
    ballMoney = ballMoney * BigInt(5);
    if (goldenObject) goldenObject->SetActive(true);
    SetColor(BallColor::gold);
    if (stakeId != 0) StakeBook::Revalue(stakeId, ballMoney);
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A trap's side of the contact (golden, the pop) is the trap's own: TrapObject.
    if (landed_ || !collision.other) return;
    if (auto* slot = collision.other->GetComponent<XButton>()) {
        const bool golden = isGolden;
        landed_ = true;
        if (goldenObject) goldenObject->SetActive(false);
        landed.Raise(*slot);
        reached.Raise(*this, *slot);
        const float multiplier =
            hasDropRisk && row ? row->MultiplierFor(*slot, dropRisk) : slot->xValue;
        // Its stake leaves the store in the save that pays it: paid once, live or at a restart.
        // A stake stored as this landing pays already keeps the payout: no save of its own.
        const bool kept = stakeId != 0 &&
                          StakeBook::Close(stakeId, MultiplyWithFixedPoint(ballMoney, multiplier));
        slot->Animation(ballMoney, golden, multiplier, kept);
        scene().Destroy(gameObject());
    }
}

void Ball::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(spriteRenderer, map);
    engine::RemapRef(goldenObject, map);
    engine::RemapRef(physicsBody, map);
}
