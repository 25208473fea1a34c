// The colour names of user tag files.
#include "textinput/tag_colours.h"

#include <array>
#include <utility>

namespace qm::textinput {

namespace {

// Looks up a colour by name in a fixed table, walking it from the top and giving the first exact
// match. Red sits in the low byte, so MAROON is 0x000080 and NAVY is 0x800000.
constexpr std::array<std::pair<std::u16string_view, int32_t>, 18> kNamedColours{{
    {u"BLACK", 0x000000},  {u"MAROON", 0x000080}, {u"GREEN", 0x008000},  {u"OLIVE", 0x008080},
    {u"NAVY", 0x800000},   {u"PURPLE", 0x800080}, {u"TEAL", 0x808000},   {u"GRAY", 0x808080},
    {u"GREY", 0x808080},   {u"SILVER", 0xC0C0C0}, {u"RED", 0x0000FF},    {u"LIME", 0x00FF00},
    {u"YELLOW", 0x00FFFF}, {u"BLUE", 0xFF0000},   {u"FUCHSIA", 0xFF00FF}, {u"AQUA", 0xFFFF00},
    {u"WHITE", 0xFFFFFF},  {u"LIGHTGRAY", 0xC0C0C0},
}};

}  // namespace

bool TrySetColourFromName(std::u16string_view name, int32_t& colour) {
  for (const auto& [known, value] : kNamedColours) {
    // The match is exact, so callers must trim and upper-case first: "red" finds nothing.
    if (known == name) {
      colour = value;
      return true;
    }
  }
  return false;
}

}  // namespace qm::textinput
