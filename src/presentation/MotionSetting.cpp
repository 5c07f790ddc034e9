#include "presentation/MotionSetting.hpp"

#include <cstdint>

#include "platform/SettingsStore.hpp"

namespace Presentation {

const std::string MotionSetting::Key = "reducedMotion";

bool MotionSetting::Reduced() {
    // Asked at every pin hit: the answer is kept until the store changes (any write, or another
    // store), per thread, since scenes run on several.
    thread_local uint64_t readAt = 0;
    thread_local bool reduced = false;
    auto& store = engine::SettingsStore::Shared();
    if (const uint64_t revision = store.Revision(); revision != readAt) {
        reduced = store.GetIntKeepingOthers(Key, 0) == 1;
        readAt = store.Revision();  // a value kept aside just now is a write of its own
    }
    return reduced;
}

void MotionSetting::SetReduced(bool reduced) {
    auto& store = engine::SettingsStore::Shared();
    store.SetInt(Key, reduced ? 1 : 0);
    store.Save();
}

}  // namespace Presentation
