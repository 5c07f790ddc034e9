/*
 * Passes a collision on to the flash controller and the sound service, skipping whichever is
 * absent.
 */
#include "presentation/PinHit.hpp"

#include "presentation/PinFlashController.hpp"
#include "presentation/SoundManager.hpp"

void PinHit::OnCollisionEnter2D(const engine::Collision2D&) {
    if (flashes && pin) flashes->Flash(*pin, rest);
    if (auto* sound = Manager::SoundManager::Instance()) sound->PinTick(pitch);
}
