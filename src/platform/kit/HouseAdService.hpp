#pragma once

#include "platform/kit/AdService.hpp"

namespace engine {

/// The ad service of the window: shows the scene's house-ad card (lent by its AdServiceHost).
/// With "house_ad_fails" set, a shown ad reports Failed on the next frame instead.
class HouseAdService : public AdService {
public:
    void Tick(float gameDelta, float realDelta) override;

protected:
    bool Available() const override;
    void Present(const AdRequest& request) override;
    void Dropped() override { failing_ = false; }

private:
    bool failing_ = false;
};

}  // namespace engine
