// Keeps column text readable on its background.
#include "datamodel/colours.h"

namespace qm::datamodel {

namespace {

int Brightness(TColor c) {
  const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  return (red * 299 + green * 587 + blue * 114) / 1000;
}

}  // namespace

void ForceColoursToDiffer(TColor& text, TColor& background) {
  if (text != background) return;
  text = Brightness(background) > 127 ? SystemWindowTextColour : SystemWindowColour;
}

}  // namespace qm::datamodel
