#pragma once

#include "platform/Tween.hpp"
#include "platform/ui/Text.hpp"

class XButton;

/// A small label over one slot that tells the player what a landing paid when that is not the
/// slot's own label: a ball bought on another risk pays that risk's multiplier of the slot. It
/// reads "0.2x", rises from the slot while the payout flies and fades out.
class PaidMultiplierLabel : public engine::ComponentBase<PaidMultiplierLabel> {
public:
    engine::Text* text = nullptr;  // on a child of this object, hidden while idle
    float rise = 0.6f;             // world units
    float seconds = 0.9f;

    /// A ball landed in `slot` and paid `multiplier`.
    void Landed(const XButton& slot, float multiplier);
    /// Whether the label is on screen now.
    bool Showing() const;

    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(text, map); }

private:
    engine::TweenHandle tween_;
    engine::Vec3 home_;
    engine::Color color_;
    bool homeKnown_ = false;
};
