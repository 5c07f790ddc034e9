#pragma once

#include <string>

#include "ads/AdsType.hpp"
#include "core/BigInt.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/kit/TuningKeys.hpp"

/// The money offer: a lump worth a share of the wallet (at least 10,000) for an ad or a
/// ticket. Opens by itself when DROP is pressed with an empty wallet (OpenAuto) or from its
/// button by the balance (OpenDefault). The amount is fixed when it opens and paid with a gold
/// payout text.
class GemsOfferedPopUp : public engine::ComponentBase<GemsOfferedPopUp> {
public:
    static constexpr float kDefaultMultiplier =
        engine::tuning::kGemOfferedMultiplier.FloatDefault();

    AdsType adsType = AdsType::Gem;
    std::string gem = "Gems Offered :";
    engine::Text* gemText = nullptr;
    float gemOfferedMultiplier = kDefaultMultiplier;  // share of the wallet offered
    engine::Image* multiButtonImage = nullptr;        // face of the second button
    const engine::Sprite* skipIt = nullptr;           // the ticket face (default mode)
    const engine::Sprite* skipItOff =
        nullptr;  // the face in automatic mode, where tickets are not taken
    engine::Button* multiButton = nullptr;  // the second button
    engine::Text* title = nullptr;
    std::string titleAuto, titleDefault;  // the headline when it opened by itself / on request
    bool isAuto = false;
    BigInt rewardedValue = BigInt(0);

    void Awake() override;
    void OnEnable() override;

    void OpenAuto();
    void OpenDefault();
    void AdsClick();
    void SkipIt();
    void AdsFinish();
    /// Closes without taking the offer (close control, Escape).
    void Close();
    void CalculateAddGem();

    /// "gem_offered_multiplier" if it is a finite number above 0; else one log line and the
    /// key's default.
    static float TunedMultiplier();

    void RemapReferences(const engine::CloneMap& map) override;
};
