/*
 * Keeps the reduced-motion flag in the shared settings store, where only a stored 1 counts as
 * reduced.
 */
#include "presentation/MotionSetting.hpp"

#include "platform/SettingsStore.hpp"

namespace Presentation {

const std::string MotionSetting::Key = "reducedMotion";

bool MotionSetting::Reduced() {
    return engine::SettingsStore::Shared().GetIntKeepingOthers(Key, 0) == 1;
}

void MotionSetting::SetReduced(bool reduced) {
    auto& store = engine::SettingsStore::Shared();
    store.SetInt(Key, reduced ? 1 : 0);
    store.Save();
}

}  // namespace Presentation
