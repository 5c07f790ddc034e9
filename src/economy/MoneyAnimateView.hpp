#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Tween.hpp"
#include "platform/ui/Text.hpp"

/// A flying payout text (pooled): pops up at the start point, swells and shrinks once, flies
/// in 0.7 s and goes back to its pool. Every payment starts a text, but texts never pile up:
/// each flies in a lane of its own beside the start point, all lanes move by the same
/// start-to-end offset so they never meet, and when payouts come faster than the lanes empty
/// the oldest text gives up its lane at once (the top band's tally counts them all). Texts fade
/// over the last part of their flight.
class MoneyAnimateView : public engine::ComponentBase<MoneyAnimateView> {
public:
    /// A set of lanes: offsets from the start point (canvas units) and the widest a text may
    /// be drawn there at its normal scale (0: any width).
    struct LaneSet {
        std::vector<engine::Vec3> offsets;
        float maxWidth = 0;
    };
    /// Who flies where now; shared by every copy of the template, so all payout texts of a
    /// scene take turns in the same lanes.
    struct Lanes {
        LaneSet main;
        LaneSet other;                             // used while `useOther` says so
        std::function<bool()> useOther = nullptr;  // e.g. the stats panel takes the main row
        std::vector<MoneyAnimateView*> occupants;  // per lane; null: free
        std::vector<double> since;                 // when each occupant started
        std::size_t next = 0;                      // where the search for a free lane begins
        const LaneSet& Current() const {
            return useOther && useOther() && !other.offsets.empty() ? other : main;
        }
    };

    engine::Text* text = nullptr;
    std::shared_ptr<Lanes> lanes = std::make_shared<Lanes>();
    float fadeFrom = 0.45f;  // seconds into the flight when the fade begins

    void AnimateTrigger(engine::GameObject& start, engine::GameObject& end,
                        const std::string& currency, engine::Color color);
    /// Whether the text is in flight and drawn (not given up for a newer one).
    bool Shown() const;

    void Update() override;
    void OnDisable() override { LeaveLane(); }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(text, map); }

private:
    /// The lane this text takes now: a free one, else the oldest text's, which is hidden.
    std::size_t TakeLane(std::size_t count, double now);
    void LeaveLane();
    engine::Color color_;
    float age_ = 0;
    bool givenUp_ = false;
};
