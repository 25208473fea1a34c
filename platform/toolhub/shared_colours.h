// The program's copy of the suite's default colours and typefaces, taken
// whole from the shared settings when the program binds to them and read
// by everything that draws with the suite's defaults.
#pragma once

#include "platform/toolhub/records.h"

namespace qm::platform {

extern TColoursAndTypefacesRec global_colours_and_typefaces;

}  // namespace qm::platform
