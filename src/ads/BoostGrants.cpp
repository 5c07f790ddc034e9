/*
 * Grants boosts by driving the countdown views held by the UI manager and the feature controllers
 * held by the board. Both managers are looked up anew at each call, and a missing one is passed
 * over. Grant picks the boost by kind, and its name overload first turns the option text into a
 * kind.
 */
#include "ads/BoostGrants.hpp"

#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/TrapController.hpp"
#include "board/XLineController.hpp"
#include "core/XButtonController.hpp"
#include "presentation/UIManager.hpp"

namespace BoostGrants {
namespace {
GameManager* Board() { return GameManager::Instance(); }
UIManager* Views() { return UIManager::Instance(); }
}  // namespace

void NoRiskZone() {
    if (UIManager* ui = Views(); ui && ui->noRiskZoneView) ui->noRiskZoneView->Active();
    if (GameManager* gm = Board(); gm && gm->GetXButtonController())
        gm->GetXButtonController()->NoRiskZone();
}

bool GoldenBall() {
    GameManager* gm = Board();
    // Without a board or a trap controller the answer is false, the same as when no trap fits.
    return gm && gm->GetTrapController() && gm->GetTrapController()->GoldenActive();
}

bool CanGrantGoldenBall() {
    GameManager* gm = Board();
    return gm && gm->GetTrapController() && gm->GetTrapController()->HasGoldenCandidate();
}

void XLine() {
    if (UIManager* ui = Views(); ui && ui->multiplyGatesView) ui->multiplyGatesView->Active();
    if (GameManager* gm = Board(); gm && gm->GetXLineController())
        gm->GetXLineController()->XLineCollect();
}

void JackPot() {
    if (UIManager* ui = Views(); ui && ui->jackPotView) ui->jackPotView->Active();
    if (GameManager* gm = Board(); gm && gm->GetJackPotController())
        gm->GetJackPotController()->JackPodEnable();
}

bool Grant(AdsType kind) {
    switch (kind) {
        case AdsType::NoRiskZone: NoRiskZone(); return true;
        // The golden ball alone can be refused; the three timed boosts answer true without asking
        // the board.
        case AdsType::GoldenBall: return GoldenBall();
        case AdsType::XLine: XLine(); return true;
        case AdsType::JackPot: JackPot(); return true;
        default: return false;
    }
}

bool Grant(std::string_view name) {
    const auto kind = AdsKinds::FromOption(name);
    // An unknown name stops at the empty optional; otherwise *kind is an AdsType, so the overload
    // above is called.
    return kind && Grant(*kind);
}

}  // namespace BoostGrants
