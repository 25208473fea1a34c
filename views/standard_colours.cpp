// The standard colour table: the sixteen basic colours, then lighter and
// darker shades used for markers and categories.
#include "views/standard_colours.h"

#include <array>

namespace qm::views {

namespace {

// The array's size is fixed by kStandardColourCount: surplus entries would not compile, but a
// missing one would silently become 0, black. Red is the lowest byte, so entry 11, 0x0000FF, is
// red and entry 14, 0xFF0000, is blue.
constexpr std::array<platform::TColor, kStandardColourCount> kTable = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x000000,  // 0-7
    0xC0C0C0, 0xFFFFFF, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,  // 8-15
    0xFFFF00, 0xC0DCC0, 0xF0CAA6, 0x80FFFF, 0xA4A0A0, 0x8080FF, 0x80FF80, 0xFF8080,  // 16-23
    0xFF80FF, 0x80C0FF, 0xC080FF, 0xFFC080, 0x4080FF, 0x40C040, 0xC04040, 0xC040C0,  // 24-31
    0x004080, 0x408000, 0x800040, 0x404040, 0xE0E0E0, 0xF0F0F0, 0xD0FFD0, 0x00C000,  // 32-39
    0x0080FF, 0xFF8000, 0x8000FF, 0x00FF80, 0xB0E0FF, 0xFFE0B0, 0xE0B0FF, 0xB0FFE0,  // 40-47
    0x606060, 0xD77800,                                                              // 48-49
};

}  // namespace

platform::TColor Standard_Colours(int i) {
  // Valid indexes are 0 to 49; the test comes before the cast, which would turn -1 into a huge
  // index.
  if (i < 0 || i >= kStandardColourCount) return 0;
  return kTable[static_cast<std::size_t>(i)];
}

// The unqualified names are the cell's own bits, the qualified ones the platform's styles, whose
// values need not agree. A cell style of 18 is 2 + 16 and gives bold with strike-out.
platform::TFontStyle FontStyleOfCell(uint8_t cell_style) {
  using platform::TFontStyle;
  TFontStyle style = TFontStyle::None;
  if (cell_style & fsBold) style = style | TFontStyle::fsBold;
  if (cell_style & fsItalic) style = style | TFontStyle::fsItalic;
  if (cell_style & fsUnderline) style = style | TFontStyle::fsUnderline;
  if (cell_style & fsStrikeOut) style = style | TFontStyle::fsStrikeOut;
  return style;
}

}  // namespace qm::views
