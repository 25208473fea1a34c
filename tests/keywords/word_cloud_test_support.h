// A canvas double for the word-cloud tests: text measures as a fixed box,
// every text drawn is recorded, and shapes and text paint plain boxes of
// colour into a bitmap, so that highlighting and restoring can be checked
// pixel by pixel without any font.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "keywords/word_cloud_data.h"
#include "platform/rt/utf.h"
#include "platform/ui/canvas.h"

namespace qm::keywords::testing {

struct TDrawnText {
  int32_t x = 0;
  int32_t y = 0;
  std::u16string text;
  int32_t size = 0;
  int32_t orientation = 0;
};

class TFakeCanvas final : public platform::TCanvas {
public:
  TFakeCanvas(int32_t width, int32_t height, platform::TTextSize box) : fBox(box) { fPixels.SetSize(width, height); }

  void Rectangle(const platform::TRect& r) override {
    Paint(r, Brush.Style == platform::TBrushStyle::bsSolid ? Brush.Color : kNoFill);
  }
  void RoundRect(const platform::TRect& r, int32_t, int32_t) override {
    ++shapes;
    Rectangle(r);
  }
  void Ellipse(const platform::TRect& r) override {
    ++shapes;
    Rectangle(r);
  }
  // The word cloud draws no polygons and sets no clip.
  void Polygon(const std::vector<platform::TPoint>&) override { ++shapes; }
  void SetClipRect(const platform::TRect&) override {}
  void ClearClipRect() override {}
  void PushClipRect(const platform::TRect&) override {}
  void PopClip() override {}
  void FillRect(const platform::TRect& r) override { Paint(r, Brush.Color); }
  void TextOut(int32_t x, int32_t y, const std::u16string& text) override {
    texts.push_back({x, y, text, Font.Size, Font.Orientation});
    // The text's box, turned like the text.
    const bool turned = Font.Orientation == -900;
    Paint(turned ? platform::TRect{x - fBox.cy, y, x, y + fBox.cx} : platform::TRect{x, y, x + fBox.cx, y + fBox.cy},
          Font.Color);
  }
  platform::TTextSize TextExtent(const std::u16string&) override { return fBox; }
  void SetPixel(int32_t x, int32_t y, platform::TColor colour) override { Paint({x, y, x + 1, y + 1}, colour); }
  bool CopyRectToBitmap(const platform::TRect& r, platform::TBitmap& bitmap) override {
    bitmap.SetSize(r.Width(), r.Height());
    for (int32_t y = 0; y < r.Height(); ++y)
      for (int32_t x = 0; x < r.Width(); ++x) bitmap.SetPixel(x, y, Pixel(r.Left + x, r.Top + y));
    return true;
  }
  void DrawBitmap(const platform::TRect& r, const platform::TBitmap& bitmap) override {
    for (int32_t y = 0; y < std::min(r.Height(), bitmap.Height()); ++y)
      for (int32_t x = 0; x < std::min(r.Width(), bitmap.Width()); ++x)
        Paint({r.Left + x, r.Top + y, r.Left + x + 1, r.Top + y + 1}, bitmap.Pixel(x, y));
  }
  void PlayMetafile(const platform::TMetafile&, const platform::TRect&) override {}
  int32_t PixelsPerInch() const override { return platform::kScreenPixelsPerInch; }

  platform::TColor Pixel(int32_t x, int32_t y) const {
    const bool inside = x >= 0 && y >= 0 && x < fPixels.Width() && y < fPixels.Height();
    return inside ? fPixels.Pixel(x, y) : platform::clWhite;
  }
  const platform::TBitmap& Pixels() const { return fPixels; }
  void SetBox(platform::TTextSize box) { fBox = box; }

  std::vector<TDrawnText> texts;
  int shapes = 0;

private:
  static constexpr platform::TColor kNoFill = 0xFF000000;
  void Paint(const platform::TRect& r, platform::TColor colour) {
    if (colour == kNoFill) return;
    for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, fPixels.Height()); ++y)
      for (int32_t x = std::max(r.Left, 0); x < std::min(r.Right, fPixels.Width()); ++x) fPixels.SetPixel(x, y, colour);
  }

  platform::TTextSize fBox;
  platform::TBitmap fPixels;
};

// A source handing out the given records, then records of zeros; counts
// how many it was asked for.
class TListSource {
public:
  explicit TListSource(std::vector<TWordFreqAndSourceNum> records) : fRecords(std::move(records)) {}
  TWordCloudWordGetNext Event() {
    return [this] {
      ++calls;
      if (fNext >= fRecords.size()) return TWordFreqAndSourceNum{};
      return fRecords[fNext++];
    };
  }
  int calls = 0;

private:
  std::vector<TWordFreqAndSourceNum> fRecords;
  std::size_t fNext = 0;
};

// Records "w1", "w2", ... with the given weights and source numbers 1, 2, ...
inline std::vector<TWordFreqAndSourceNum> NumberedWords(const std::vector<int32_t>& weights) {
  std::vector<TWordFreqAndSourceNum> records;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i + 1);
    records.push_back({u"w" + platform::Utf8ToUtf16(std::to_string(n)), weights[i], n});
  }
  return records;
}

}  // namespace qm::keywords::testing
