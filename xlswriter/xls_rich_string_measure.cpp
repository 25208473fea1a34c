// MeasureRichText: the pixel width a rich text needs, each stretch in the
// font its run gives it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_rich_string.h"

namespace qm::xlswriter {

namespace {

// Adds up the widths of a text's stretches, each measured in its run's font, and keeps the
// greatest height. The sum is then widened for margins, turned by the rotation and raised to a
// minimum. Splitting the text calls RichTextToFormatRuns, so measuring can add fonts to the table.
constexpr int kMinTextWidthPx = 12;
// The margins a spreadsheet application leaves around a cell's text.
constexpr double kMarginPerCharacter = 0.6;
constexpr double kWidthWidening = 1.035466;
constexpr double kLineSpacing = 1.5;

}  // namespace

int MeasureRichText(std::u16string_view Text, int Rotation, std::string_view RichFormat,
                    TVirtualFontTable& FontTable, int BaseFont) {
  // Leaves before the division by the text length further down; an empty text gives 0, not the
  // minimum width.
  if (Text.empty()) return 0;

  double width = 0;
  int32_t height = 0;
  const auto measure = [&](size_t Begin, size_t End, int FontIndex) {
    // Happens when the first run starts at position 0 and nothing precedes it in the base font.
    if (Begin >= End) return;
    const TTextExtent extent = GetTextExtent(Text.substr(Begin, End - Begin), FontIndex, FontTable);
    width += extent.Width;
    height = std::max(height, extent.Height);
  };
  size_t begin = 0;
  int font = BaseFont;
  for (const TFormatRun& run : RichTextToFormatRuns(RichFormat, BaseFont, FontTable, Text.size())) {
    measure(begin, static_cast<size_t>(run.Position), font);
    begin = static_cast<size_t>(run.Position);
    font = run.FontIndex;
  }
  // No run marks the end of the text, so the last stretch is measured here; without runs this is
  // the whole text.
  measure(begin, Text.size(), font);

  // The first term is 0.6 of an average character: 100 pixels over 10 characters give 6 +
  // 103.5466, rounded to 110.
  width = std::nearbyint(width * kMarginPerCharacter / static_cast<double>(Text.size()) + width * kWidthWidening);
  const double lineHeight = std::nearbyint(height * kLineSpacing);
  // Upright text needs only its line height across: 16 pixels give 24, whatever its length.
  if (Rotation == 90) {
    width = lineHeight;
  } else if (Rotation != 0) {
    const double radians = Rotation * std::numbers::pi / 180.0;
    width = std::nearbyint(std::sin(radians) * lineHeight + std::cos(radians) * width);
  }
  return std::max(static_cast<int>(width), kMinTextWidthPx);
}

}  // namespace qm::xlswriter
