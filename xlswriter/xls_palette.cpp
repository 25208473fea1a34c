// The default palette, nearest-colour search and the BIFF8 colour values.
#include "xlswriter/xls_palette.h"

#include "xlswriter/xls_error.h"

#include <array>
#include <cmath>

namespace qm::xlswriter {

namespace {

// The format's default colour table (BIFF8 colour values 8..63), as
// 0x00BBGGRR.
constexpr std::array<TColor, kDefaultPaletteColorCount> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
    0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080,
    0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC,
    0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000,
    0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF,
    0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF, 0x996666, 0x969696,
    0x663300, 0x669933, 0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333,
};

// The colours a headless session reports for the system colour numbers
// 0..30 (a plain light theme: black text on white windows, grey faces).
constexpr std::array<TColor, 31> kSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0,
};

// Compared with the whole high byte in ColorToRGB, so 0x81000005 does not count as a system
// colour.
constexpr TColor kSystemColorFlag = 0x80000000;

// Linear scan shared by the live palette and the default table. It returns a zero-based position,
// and count must be at least 1 because colors[0] is read before the loop.
int NearestPosition(const TColor* colors, int count, TColor c) {
  // System colours are resolved first; otherwise the number in the low byte would be measured as
  // an amount of red.
  const TColor rgb = ColorToRGB(c);
  int best = 0;
  int bestDistance = ColorDistance(rgb, colors[0]);
  for (int i = 1; i < count; ++i) {
    const int distance = ColorDistance(rgb, colors[i]);
    // The strict comparison keeps the lowest position on a tie. The default table holds 0xFF0000
    // at positions 4 and 31, so that colour gives position 4 and index 5.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

TXLPalette::TXLPalette() { SetDefault(); }

TColor TXLPalette::GetColor(int Index) const {
  if (Index < 0 || Index >= ColorCount()) throw EListError(Index);
  return FPalette[static_cast<size_t>(Index)];
}

void TXLPalette::SetColor(int Index, TColor AColor) {
  if (Index < 0 || Index >= ColorCount()) throw EListError(Index);
  FPalette[static_cast<size_t>(Index)] = AColor;
}

void TXLPalette::SetDefault() { FPalette.assign(kDefaultPalette.begin(), kDefaultPalette.end()); }

// The result stays within 1..56, because SetDefault fixes the size of the palette and SetColor
// only replaces entries. The automatic indexes 57 and 58 are therefore never returned.
TXLColorIndex TXLPalette::ColorToXLSColorIndex(TColor C) const {
  return static_cast<TXLColorIndex>(NearestPosition(FPalette.data(), ColorCount(), C) + 1);
}

// Index 0 becomes -1, and the automatic indexes 57 and 58 become 56 and 57. These lie outside the
// palette, so GetColor throws for them.
TColor TXLPalette::XLSColorIndexToColorRGB(TXLColorIndex C) const { return GetColor(int{C} - 1); }

int ColorDistance(TColor A, TColor B) {
  // The mask drops the high byte, so a system colour must go through ColorToRGB before it is
  // measured.
  auto channel = [](TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  const int dr = channel(A, 0) - channel(B, 0);
  const int dg = channel(A, 8) - channel(B, 8);
  const int db = channel(A, 16) - channel(B, 16);
  // Rounding to a whole number creates ties: a difference of 1 in one channel gives 1, and a
  // difference of 1 in two channels gives 1.41, also 1. The largest sum, 3 * 255 * 255 = 195075,
  // fits an int and gives 442.
  return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db))));
}

TXLColorIndex NearestDefaultColorIndex(TColor C) {
  return static_cast<TXLColorIndex>(NearestPosition(kDefaultPalette.data(), kDefaultPaletteColorCount, C) + 1);
}

TColor DefaultPaletteColor(int Index) {
  // Index is one-based here, unlike in GetColor, so 0 throws and 56 is the last entry.
  if (Index < 1 || Index > kDefaultPaletteColorCount) throw EListError(Index);
  return kDefaultPalette[static_cast<size_t>(Index - 1)];
}

TColor ColorToRGB(TColor C) {
  if ((C & 0xFF000000) != kSystemColorFlag) return C;
  const TColor number = C & 0xFF;
  // 0x80000005 gives entry 5, white; a number past the end of the table gives black.
  return number < kSystemColors.size() ? kSystemColors[number] : 0x000000;
}

uint16_t ColorIndexToIcv(TXLColorIndex C) { return static_cast<uint16_t>(C + 7); }

TXLColorIndex IcvToColorIndex(uint16_t Icv) {
  // 8 gives 1, while 64 and 65 give the automatic indexes 57 and 58.
  if (Icv < 8 || Icv > 65) return 1;
  return static_cast<TXLColorIndex>(Icv - 7);
}

}  // namespace qm::xlswriter
