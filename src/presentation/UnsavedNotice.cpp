/*
 * Keeps the banner active exactly while the callback reports failure.
 */
#include "presentation/UnsavedNotice.hpp"

void UnsavedNotice::LateUpdate() {
    const bool failing = savesFailing && savesFailing();
    if (banner && banner->ActiveSelf() != failing) banner->SetActive(failing);
}
