// The named web colours in alphabetical order, as the colour list of the
// set-column edit box offers them.
#pragma once

#include <span>
#include <string>

#include "platform/ui/graphics.h"

namespace qm::views {

struct TWebColour {
  const char16_t* name;
  platform::TColor colour;
};

std::span<const TWebColour> WebColours();

}  // namespace qm::views
