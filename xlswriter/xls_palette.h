// The workbook colour palette and the library's colour indexes.
//
// A TXLColorIndex names a colour as the workbook sees it: 1..56 are the
// palette entries, 57 the automatic foreground (window text) and 58 the
// automatic background (window). In BIFF8 records an index i travels as
// the colour value i + 7. Colours given as TColor (0x00BBGGRR) are mapped
// to the nearest palette entry.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::xlswriter {

// 0x00BBGGRR; a value with the high byte 0x80 names a system colour by its
// number in the low byte.
using TColor = uint32_t;

// 1..58, see above.
using TXLColorIndex = uint8_t;

inline constexpr TXLColorIndex kAutomaticForegroundColorIndex = 57;
inline constexpr TXLColorIndex kAutomaticBackgroundColorIndex = 58;
inline constexpr int kDefaultPaletteColorCount = 56;

class TXLPalette {
public:
  // A palette of the 56 default colours.
  TXLPalette();

  int ColorCount() const { return static_cast<int>(FPalette.size()); }
  // The colour at zero-based Index; throws EListError outside.
  TColor GetColor(int Index) const;

  // Replaces the colour at zero-based Index; throws EListError outside.
  void SetColor(int Index, TColor AColor);

  // Back to the 56 default colours.
  void SetDefault();

  // The index (position + 1) of the palette colour nearest to C; the
  // lowest position wins a tie.
  TXLColorIndex ColorToXLSColorIndex(TColor C) const;
  // The colour at position C - 1; throws EListError outside.
  TColor XLSColorIndexToColorRGB(TXLColorIndex C) const;

private:
  std::vector<TColor> FPalette;
};

// The Euclidean distance of the red, green and blue bytes, rounded.
int ColorDistance(TColor A, TColor B);

// As TXLPalette::ColorToXLSColorIndex over the 56 default colours.
TXLColorIndex NearestDefaultColorIndex(TColor C);
// The default colour of index 1..56; throws EListError outside.
TColor DefaultPaletteColor(int Index);

// A system colour replaced by its current value; any other colour as is.
TColor ColorToRGB(TColor C);

// The BIFF8 colour value of an index (i + 7), and back: values below 8 or
// above 65 read as 1.
uint16_t ColorIndexToIcv(TXLColorIndex C);
TXLColorIndex IcvToColorIndex(uint16_t Icv);

}  // namespace qm::xlswriter
