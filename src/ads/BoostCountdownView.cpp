/*
 * Runs the countdown of a timed boost and defines how three of the boosts are switched off on the
 * board. Active locks the button and starts two tweens of equal length, one for the number and one
 * for the clock image. The clock's completion frees the button and calls EndOfBoost, while
 * ButtonActive kills both tweens and frees the button without that call.
 */
#include "ads/BoostCountdownView.hpp"

#include <algorithm>
#include <string>

#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/XLineController.hpp"
#include "core/XButtonController.hpp"
#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"

void BoostCountdownView::Start() { ReadTime(); }

void BoostCountdownView::ReadTime() {
    // Start and Active both come here, so a boost granted before Start still gets its tuned
    // length; later calls keep the first value.
    if (timeRead_) return;
    timeRead_ = true;
    const engine::TuningKey& tuning = Tuning();
    const char* key = tuning.name;
    const int fallback = tuning.IntDefault();
    // RemoteTuning itself names a key whose value is not a whole number, once, and gives the
    // default.
    const int seconds = engine::RemoteTuning::GetInt(key, fallback);
    // 0 or less is a remote way to switch the boost off: its countdown ends at once, on the
    // frame after the boost was switched on. Said once per start, however many scenes it builds.
    time = static_cast<float>(std::max(seconds, 0));
    if (seconds <= 0)
        engine::RemoteTuning::WarnOnce(key, "Tuning value \"" + std::string(key) +
                                                "\" = " + std::to_string(seconds) +
                                                ": the countdown ends at once, so the boost ends "
                                                "as soon as it is granted");
}

// Without a button there is nothing to lock, so the view then counts as ready.
bool BoostCountdownView::GetActive() const { return !button || button->interactable; }

void BoostCountdownView::Active() {
    ReadTime();
    StopTweens();  // granted again while counting: the clock starts over, with one end
    if (text) text->gameObject().SetActive(true);
    if (button) button->interactable = false;
    // Set before the number tween, which reads it as its start value and runs it down to 0.
    remaining_ = time;
    if (text) text->text = std::to_string(static_cast<int>(remaining_));
    auto& tweens = scene().Tweens();
    numberTween_ = tweens.Float([this] { return remaining_; }, [this](float v) { remaining_ = v; },
                                0.0f, time);
    numberTween_->SetTarget(&gameObject()).OnUpdate([this] {
        // The cast drops the fraction: 24.9 s left shows 24, and the last second shows 0.
        if (text) text->text = std::to_string(static_cast<int>(remaining_));
    });
    if (textImage) textImage->fillAmount = 1;
    engine::Image* clock = textImage;
    // Shared by getter and setter, because both outlive this call; it also lets the clock run when
    // there is no image.
    auto fill = std::make_shared<float>(1.0f);
    clockTween_ = tweens.Float([fill] { return *fill; },
                               [fill, clock](float v) {
                                   *fill = v;
                                   if (clock) clock->fillAmount = v;
                               },
                               0.0f, time);
    clockTween_->SetTarget(&gameObject()).OnComplete([this] {
        // Cleared first, so Counting() is already false and Remaining() is 0 while EndOfBoost
        // runs.
        clockTween_.reset();
        Ready();
        EndOfBoost();
    });
}

void BoostCountdownView::ButtonActive() {
    StopTweens();
    Ready();
}

bool BoostCountdownView::Counting() const { return clockTween_ && clockTween_->IsActive(); }

void BoostCountdownView::StopTweens() {
    if (numberTween_) numberTween_->Kill();
    if (clockTween_) clockTween_->Kill();
    numberTween_.reset();
    clockTween_.reset();
}

void BoostCountdownView::Ready() {
    if (button) button->interactable = true;
    if (text) text->gameObject().SetActive(false);
    if (textImage) textImage->fillAmount = 1;
}

namespace {
GameManager* Board() { return GameManager::Instance(); }
}  // namespace

// Does nothing without a board or its controller; the button is usable by then, since Ready runs
// before EndOfBoost.
void JackPotView::EndOfBoost() {
    if (GameManager* gm = Board(); gm && gm->GetJackPotController())
        gm->GetJackPotController()->JackPotFinish();
}

void NoRiskZoneView::EndOfBoost() {
    if (GameManager* gm = Board(); gm && gm->GetXButtonController())
        gm->GetXButtonController()->NoRiskFinish();
}

void MultiplyGatesView::EndOfBoost() {
    if (GameManager* gm = Board(); gm && gm->GetXLineController())
        gm->GetXLineController()->ClearLines();
}
