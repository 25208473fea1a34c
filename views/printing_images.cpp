// Drawing the pictures of the print preview's buttons, on a grid of 20 x 20
// pixels: pages are white with a dark outline, what moves or acts is blue.
#include "views/printing_images.h"

#include <string>
#include <utility>
#include <vector>

namespace qm::views {

namespace {

using platform::TCanvas;
using platform::TColor;
using platform::TPoint;
using platform::TRect;

// Red lies in the lowest byte and blue in the third. The parts are not masked, so a value above
// 255 would spill into the next colour.
constexpr TColor Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

constexpr TColor kOutline = Rgb(46, 52, 54);
constexpr TColor kAccent = Rgb(32, 74, 135);
constexpr TColor kAccentFill = Rgb(114, 159, 207);
constexpr TColor kTextLine = Rgb(136, 138, 133);
constexpr TColor kPrinterBody = Rgb(186, 189, 182);

// Prepares brush and pen and draws nothing. The settings stay in force, so later shapes use them
// until they are changed.
void Filled(TCanvas& canvas, TColor fill, TColor outline) {
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = fill;
  canvas.Pen.Color = outline;
}

// A sheet of paper with a corner folded down and lines of text on it.
void Page(TCanvas& canvas, const TRect& sheet) {
  constexpr int32_t kFold = 4;
  Filled(canvas, platform::clWhite, kOutline);
  // The sheet's right and bottom edges lie just outside it, while a polygon's corners are points
  // on its outline, hence the 1 taken off.
  canvas.Polygon({{sheet.Left, sheet.Top},
                  {sheet.Right - 1 - kFold, sheet.Top},
                  {sheet.Right - 1, sheet.Top + kFold},
                  {sheet.Right - 1, sheet.Bottom - 1},
                  {sheet.Left, sheet.Bottom - 1}});
  canvas.Brush.Color = kTextLine;
  // For the portrait sheet {4, 1, 17, 19} this draws lines at rows 7, 10 and 13. The short sheet
  // in Printer starts at row 18, past its limit, and gets none.
  for (int32_t y = sheet.Top + kFold + 2; y + 1 < sheet.Bottom - 2; y += 3)
    canvas.FillRect({sheet.Left + 2, y, sheet.Right - 3, y + 1});
}

// A magnifying glass whose lens shows 1:1.
void Magnifier(TCanvas& canvas) {
  // The handle goes first so that the lens covers its inner end.
  Filled(canvas, kAccent, kAccent);
  canvas.Polygon({{11, 13}, {13, 11}, {19, 17}, {17, 19}});
  Filled(canvas, platform::clWhite, kAccent);
  canvas.Ellipse({1, 1, 15, 15});
  // A second ellipse one pixel further in thickens the rim.
  canvas.Ellipse({2, 2, 14, 14});
  canvas.Brush.Color = kOutline;
  // The four strokes are a one, the two dots of the colon, and another one.
  for (const TRect& stroke : {TRect{4, 5, 6, 12}, TRect{7, 6, 9, 8}, TRect{7, 9, 9, 11}, TRect{10, 5, 12, 12}})
    canvas.FillRect(stroke);
}

// An arrow across the picture, pointing left or right.
void Arrow(TCanvas& canvas, bool to_the_right) {
  std::vector<TPoint> points = {{2, 10}, {9, 3}, {9, 7}, {17, 7}, {17, 13}, {9, 13}, {9, 17}};
  // Columns run from 0 to 19, so 19 - X mirrors the shape: the tip at column 2 moves to 17.
  if (to_the_right)
    for (TPoint& point : points) point.X = 19 - point.X;
  Filled(canvas, kAccentFill, kAccent);
  canvas.Polygon(points);
}

void FitToPage(TCanvas& canvas) {
  Page(canvas, {5, 3, 15, 17});
  // Corners that the page reaches out to.
  canvas.Brush.Color = kAccent;
  for (const TRect& bar : {TRect{1, 1, 6, 2}, TRect{1, 1, 2, 6}, TRect{14, 1, 19, 2}, TRect{18, 1, 19, 6},
                           TRect{1, 18, 6, 19}, TRect{1, 14, 2, 19}, TRect{14, 18, 19, 19}, TRect{18, 14, 19, 19}})
    canvas.FillRect(bar);
}

// Drawn from back to front: the paper going in, the body over its lower edge, then the printed
// sheet in front of the body.
void Printer(TCanvas& canvas) {
  Filled(canvas, platform::clWhite, kOutline);
  canvas.Rectangle({5, 1, 15, 8});
  Filled(canvas, kPrinterBody, kOutline);
  canvas.RoundRect({1, 7, 19, 15}, 3, 3);
  Filled(canvas, Rgb(78, 154, 6), Rgb(78, 154, 6));
  canvas.Rectangle({15, 9, 17, 11});
  Page(canvas, {5, 12, 15, 19});
}

void Help(TCanvas& canvas) {
  Filled(canvas, kAccentFill, kAccent);
  canvas.Ellipse({1, 1, 19, 19});
  // With a clear brush the question mark is drawn without a box of background colour over the
  // disc.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  canvas.Font.Size = 10;
  canvas.Font.Style = platform::TFontStyle::fsBold;
  canvas.Font.Color = platform::clWhite;
  const platform::TTextSize size = canvas.TextExtent(u"?");
  // The measured size centres the mark on the disc's middle, (10, 10), whatever font the desktop
  // supplies.
  canvas.TextOut(10 - size.cx / 2, 10 - size.cy / 2, u"?");
}

// Three discs of ink overlapping: red, green and blue, or three greys.
void Inks(TCanvas& canvas, TColor first, TColor second, TColor third) {
  // The order matters: each disc is filled solid and covers part of those before it.
  for (const auto& [ink, disc] : {std::pair{first, TRect{1, 1, 13, 13}}, std::pair{second, TRect{7, 1, 19, 13}},
                                  std::pair{third, TRect{4, 7, 16, 19}}}) {
    Filled(canvas, ink, kOutline);
    canvas.Ellipse(disc);
  }
}

// A number without a case here would leave its picture undrawn, so a new picture needs both a
// number and a case.
void Draw(TPrintingImage image, TCanvas& canvas) {
  switch (image) {
    case kImageZoom100: Magnifier(canvas); break;
    case kImageFitToPage: FitToPage(canvas); break;
    case kImageBack: Arrow(canvas, false); break;
    case kImageForward: Arrow(canvas, true); break;
    case kImagePrint: Printer(canvas); break;
    case kImagePortrait: Page(canvas, {4, 1, 17, 19}); break;
    case kImageLandscape: Page(canvas, {1, 4, 19, 17}); break;
    case kImageHelp: Help(canvas); break;
    case kImageColour: Inks(canvas, Rgb(204, 0, 0), Rgb(78, 154, 6), Rgb(52, 101, 164)); break;
    case kImageMonochrome: Inks(canvas, Rgb(46, 52, 54), Rgb(136, 138, 133), Rgb(238, 238, 236)); break;
  }
}

TImageList DrawnList() {
  TImageList list(kPrintingImageSize, kPrintingImageSize);
  // A picture's place in the list is its enum value, so pictures are added in number order without
  // gaps. kImageMonochrome must stay the highest number, or the loop would stop too early.
  for (int32_t image = 0; image <= kImageMonochrome; ++image)
    Draw(static_cast<TPrintingImage>(image), list.Add().Canvas());
  return list;
}

}  // namespace

const TImageList& PrintingImages() {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference.
  static const TImageList list = DrawnList();
  return list;
}

}  // namespace qm::views
