#pragma once

#include "tools/DropRecorder.hpp"

namespace testing_support {

/// A recording small enough for a test to make in seconds that still fills every table: few
/// starts per board, a few dozen records a table, at least one record per slot.
inline tools::RecordOptions SmallRecording() {
    tools::RecordOptions o;
    o.startsPerBoard = 400;
    o.maxStarts = 3200;
    o.perTable = 60;
    o.minPerSlot = 1;
    o.maxHighRecords = 80;
    return o;
}

}  // namespace testing_support
