// Output of the text row grid: one row as a numbered line, and every row
// saved as UTF-16 text or as RTF in each language's typeface and colours.
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/window/rtf_writer.h"
#include "views/text_row_grid.h"

namespace qm::views {

// Turns grid rows into text and writes all of them to a file. SavedAsText walks the rows in grid
// order, so the parallel texts come out interleaved as on screen, and gets each row from
// OneLineOfText with its optional number prefix. Plain text is gathered in one string and RTF in a
// list of paragraphs, and the file is written once at the end.
TLineAndNumberStrs TTextStringGridVirtual::OneLineOfText(int32_t rownum, bool with_numbers) const {
  const TTwoIntegers at = DetailsFromRow(rownum);
  const std::u16string* line = LineAt(at);
  if (rownum < 0 || line == nullptr) return {};
  TLineAndNumberStrs result{true, *line, {}};
  if (with_numbers) {
    result.num = u"<" + platform::FormattedWithDecimals(at.rownum + 1, 0) + u"><" +
                 StringArray[at.arraynum].lang_and_colour.Language.Name + u">\t";
  }
  return result;
}

bool TTextStringGridVirtual::SavedAsText(const std::string& filename, bool with_numbers, int32_t ASavefmt) {
  if (!HasStrings() || fBusy || (ASavefmt != kPlainTextFormat && ASavefmt != kRtfFormat)) return false;
  std::u16string text;
  std::vector<platform::TRichParagraph> paragraphs;
  for (int32_t row = 0; row < RowCount(); ++row) {
    const TLineAndNumberStrs line = OneLineOfText(row, with_numbers);
    // Rows past the end of a shorter text are left out and do not become empty lines.
    if (!line.valid) continue;
    if (ASavefmt == kPlainTextFormat) {
      text += line.num + line.line + u"\r\n";
      continue;
    }
    const TLangFilenameAndColour& language = LanguageFromRow(row);
    platform::TTextAttributes attributes;
    attributes.Name = language.Language.FaceName;
    // Without a chosen size the default of TTextAttributes stands.
    if (language.Language.PointSize > 0) attributes.Size = language.Language.PointSize;
    attributes.Color = language.Text;
    attributes.BackColor = language.TextBackground;
    paragraphs.push_back({{{line.num + line.line, attributes}}});
  }
  if (ASavefmt == kPlainTextFormat) return platform::WriteUTF16TextFile(filename, text);
  return platform::Write8BitTextFile(filename, platform::RtfOfParagraphs(paragraphs, true));
}

}  // namespace qm::views
