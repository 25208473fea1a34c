// The small pictures of the exception dialogs: the four row images of the
// list pages (a system library, a package, the program, a row with a
// source position), the plus and minus signs of a group's header and the
// send sign of the progress window. Each is a bitmap whose top-left pixel
// has the colour that stays transparent; DrawTransparentBitmap leaves that
// colour out, so the row or window beneath shows through.
#pragma once

#include <cstdint>

#include "platform/ui/bitmap.h"
#include "platform/ui/canvas.h"

namespace qm::crashreport {

// A colour as the canvas takes it: blue, green, red from the high byte.
constexpr platform::TColor Rgb(int r, int g, int b) { return platform::TColor(r | g << 8 | b << 16); }

enum class TDialogPicture : uint8_t {
  dpSystemModule,  // row image 0
  dpPackage,       // 1
  dpMainModule,    // 2
  dpSourceRow,     // 3
  dpPlus,
  dpMinus,
  dpSend
};

inline constexpr int32_t kRowImageSize = 16;
inline constexpr int32_t kSignSize = 13;
inline constexpr int32_t kSendSignSize = 32;

// Made once; the picture of a row image index 0-3 is RowImage(index).
const platform::TBitmap& DialogPicture(TDialogPicture picture);
const platform::TBitmap& RowImage(int32_t index);

// The bitmap's top-left width x height pixels at (x, y), but those of the
// colour of its top-left pixel.
void DrawTransparentBitmap(platform::TCanvas& canvas, const platform::TBitmap& bitmap, int32_t x, int32_t y,
                           int32_t width, int32_t height);

}  // namespace qm::crashreport
