#pragma once

#include <functional>

#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"

/// The beat of a boost on the board (the jackpot slot's halo and crown, a golden trap's ring,
/// the glow of a multiplier line): its shape grows and fades between two looks over `period`
/// seconds of game time. While `still` says so (the player asked for less motion) it holds a
/// steady highlight instead. Drawing only: nothing here touches a body.
class BoostPulse : public engine::ComponentBase<BoostPulse> {
public:
    float period = 1;  // seconds of one beat; 0 or less: steady
    float scaleFrom = 1, scaleTo = 1;
    float alphaFrom = 1, alphaTo = 1;
    float steadyScale = 1, steadyAlpha = 1;  // the look under reduced motion
    /// True while the player wants less motion; unset: full motion.
    std::function<bool()> still;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// Where the beat is now, from 0 (the `From` look) to 1 (the `To` look).
    float Phase() const;

private:
    void Apply(float scale, float alpha);
    engine::SpriteRenderer* shape_ = nullptr;
    float baseAlpha_ = 1;
    engine::Vec3 baseScale_{1, 1, 1};
    double startedAt_ = 0;
};
