// The folder a new batch suggests for its results: the moment the batch is
// prepared, as year, English month abbreviation, day, "at", hour and
// minute, so that batches sort by name in the order they were made and a
// name reads the same on every system.
#pragma once

#include <string>

#include "platform/rt/datetime.h"

namespace qm::app {

// "2025_Mar_03_at_09_05" for 3 March 2025, 9:05.
std::u16string SuggestedBatchFolderName(platform::TDateTime when);

}  // namespace qm::app
