// The dialogs' pictures, drawn pixel by pixel so that no edge is blended
// into the transparent colour.
#include "crashreport/report/dialog_pictures.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace qm::crashreport {

namespace {

// No picture uses it: the transparent colour.
constexpr platform::TColor kTransparent = Rgb(255, 0, 255);
constexpr platform::TColor kDarkGrey = Rgb(96, 96, 96);
constexpr platform::TColor kLightGrey = Rgb(230, 230, 230);
// Rgb keeps red in the low byte, so this is 0x800000.
constexpr platform::TColor kNavy = Rgb(0, 0, 128);
constexpr platform::TColor kDarkBlue = Rgb(0, 0, 160);
constexpr platform::TColor kPaper = Rgb(255, 255, 255);

// A square bitmap that starts fully transparent and is painted over step by step, later calls
// covering earlier ones. A picture must leave pixel (0, 0) unpainted, because
// DrawTransparentBitmap reads the transparent colour there.
class TPixelArt {
public:
  explicit TPixelArt(int32_t size) {
    fBitmap.SetSize(size, size);
    Fill(0, 0, size, size, kTransparent);
  }
  // [left, right) x [top, bottom).
  void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, platform::TColor colour) {
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x) fBitmap.SetPixel(x, y, colour);
  }
  // One pixel thick and inside the bounds: right and bottom are exclusive, so the last column is
  // right - 1.
  void Frame(int32_t left, int32_t top, int32_t right, int32_t bottom, platform::TColor colour) {
    Fill(left, top, right, top + 1, colour);
    Fill(left, bottom - 1, right, bottom, colour);
    Fill(left, top, left + 1, bottom, colour);
    Fill(right - 1, top, right, bottom, colour);
  }
  void Box(int32_t left, int32_t top, int32_t right, int32_t bottom, platform::TColor inside,
           platform::TColor border) {
    // The inside goes first; the other way round it would cover the border.
    Fill(left, top, right, bottom, inside);
    Frame(left, top, right, bottom, border);
  }
  // Bresenham's line. Both end points are painted, unlike Fill's exclusive right and bottom, and
  // equal end points give one pixel.
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, platform::TColor colour) {
    const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int32_t error = dx + dy;;) {
      fBitmap.SetPixel(x0, y0, colour);
      if (x0 == x1 && y0 == y1) return;
      // Taken once for both tests, so one pass can step diagonally: from (2, 7) to (16, 18) error
      // starts at 14 - 11 = 3, twice is 6, and both x and y move.
      const int32_t twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
  // Moves the bitmap out, so this must be the last call on the object.
  platform::TBitmap Take() { return std::move(fBitmap); }

private:
  platform::TBitmap fBitmap;
};

// A library of the system: a grey sheet with a cog.
platform::TBitmap SystemModuleImage() {
  TPixelArt art(kRowImageSize);
  art.Box(3, 1, 13, 15, kLightGrey, kDarkGrey);
  // Two crossing bars, 4 x 6 and 6 x 2, form the cog; the light 2 x 2 square painted last is its
  // hole.
  art.Fill(6, 5, 10, 11, kDarkGrey);
  art.Fill(5, 7, 11, 9, kDarkGrey);
  art.Fill(7, 7, 9, 9, kLightGrey);
  return art.Take();
}

// A package: a taped box.
platform::TBitmap PackageImage() {
  TPixelArt art(kRowImageSize);
  art.Box(2, 4, 14, 14, Rgb(214, 170, 96), Rgb(120, 80, 30));
  art.Fill(2, 7, 14, 8, Rgb(120, 80, 30));
  art.Fill(7, 4, 9, 14, Rgb(240, 220, 170));
  return art.Take();
}

// The program: a window with its title bar.
platform::TBitmap MainModuleImage() {
  TPixelArt art(kRowImageSize);
  art.Box(1, 2, 15, 14, kPaper, kNavy);
  art.Fill(1, 2, 15, 5, kNavy);
  return art.Take();
}

// A row with a source position: a sheet of text.
platform::TBitmap SourceRowImage() {
  TPixelArt art(kRowImageSize);
  art.Box(3, 1, 13, 15, kPaper, Rgb(64, 64, 64));
  for (int32_t y : {4, 7, 10}) art.Fill(5, y, 11, y + 1, kDarkBlue);
  return art.Take();
}

// The header's sign: a framed box with a minus, and a plus.
platform::TBitmap SignImage(bool plus) {
  TPixelArt art(kSignSize);
  art.Box(1, 1, 12, 12, kPaper, Rgb(128, 128, 128));
  art.Fill(3, 6, 10, 7, platform::clBlack);
  // Crosses the minus at (6, 6), the middle of the 13-pixel picture; both bars are 7 long.
  if (plus) art.Fill(6, 3, 7, 10, platform::clBlack);
  return art.Take();
}

// A closed envelope.
platform::TBitmap SendImage() {
  TPixelArt art(kSendSignSize);
  art.Box(2, 7, 30, 25, Rgb(255, 250, 225), kNavy);
  // The box covers columns 2 to 29 and rows 7 to 24, hence the lines' corners at 29 and 24 where
  // Box has 30 and 25.
  art.Line(2, 7, 16, 18, kNavy);
  art.Line(29, 7, 16, 18, kNavy);
  art.Line(2, 24, 12, 15, kNavy);
  art.Line(29, 24, 20, 15, kNavy);
  return art.Take();
}

}  // namespace

const platform::TBitmap& DialogPicture(TDialogPicture picture) {
  // Built on the first call and kept until the program ends, so the returned references stay
  // valid. The order must match TDialogPicture, whose value is the index.
  static const std::array<platform::TBitmap, 7> pictures = {SystemModuleImage(), PackageImage(), MainModuleImage(),
                                                            SourceRowImage(),    SignImage(true), SignImage(false),
                                                            SendImage()};
  return pictures[static_cast<size_t>(picture)];
}

const platform::TBitmap& RowImage(int32_t index) {
  // Out-of-range indexes get the nearest row image: -1 gives 0, 9 gives 3. This relies on the row
  // images being the first four enumerators.
  return DialogPicture(static_cast<TDialogPicture>(std::clamp(index, 0, 3)));
}

void DrawTransparentBitmap(platform::TCanvas& canvas, const platform::TBitmap& bitmap, int32_t x, int32_t y,
                           int32_t width, int32_t height) {
  // An empty bitmap has no corner pixel to read.
  if (bitmap.Empty()) return;
  const platform::TColor transparent = bitmap.Pixel(0, 0);
  // A larger size is cut to the bitmap, not stretched: 16 x 16 asked of a 13 x 13 sign draws 13 x
  // 13.
  for (int32_t row = 0; row < std::min(height, bitmap.Height()); ++row)
    for (int32_t column = 0; column < std::min(width, bitmap.Width()); ++column)
      if (const platform::TColor colour = bitmap.Pixel(column, row); colour != transparent)
        canvas.SetPixel(x + column, y + row, colour);
}

}  // namespace qm::crashreport
