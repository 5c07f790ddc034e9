/*
 * The object's own active state serves as the question's state, so asking again while it shows
 * does nothing.
 */
#include "presentation/QuitConfirm.hpp"

#include "platform/Log.hpp"

void QuitConfirm::Ask() {
    if (IsAsking()) return;
    gameObject().SetActive(true);
    engine::Log::Info("Quit? asked");
}

void QuitConfirm::Confirm() {
    gameObject().SetActive(false);
    engine::Log::Info("Quit confirmed");
    if (quit) quit();
}

void QuitConfirm::Cancel() { gameObject().SetActive(false); }
