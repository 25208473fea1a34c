// Separated text of a sheet's rectangle.
#include "xlswriter/xls_writer_txt.h"

#include <string_view>

#include "platform/rt/utf.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_writer_txt_file.h"

namespace qm::xlswriter {

namespace {


// The comma is absent from the searched set because comma-separated fields are quoted whatever
// they hold.
bool NeedsQuotes(std::string_view AField, TTXTFileType AFileType) {
  return AFileType == TTXTFileType::txtCSV || AField.find_first_of("\t\"\r\n") != std::string_view::npos;
}

// In either form, 5" pipe becomes "5"" pipe". An empty text gives "" in comma-separated output and
// nothing in tab-separated output.
std::string Field(std::string_view AText, TTXTFileType AFileType) {
  if (!NeedsQuotes(AText, AFileType)) return std::string(AText);
  std::string quoted = "\"";
  for (char c : AText) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

void TXLSWriterTXT::Save(const std::string& AFileName, TTXTFileType AFileType, const TRangeRect& ARect) {
  SaveTextFile(AFileName, [&](platform::TStream& AStream) { SaveToStream(AStream, AFileType, ARect); });
}

void TXLSWriterTXT::SaveToStream(platform::TStream& AStream, TTXTFileType AFileType, const TRangeRect& ARect) {
  // Returns before anything is written, so an empty rectangle gives no line end either.
  if (ARect.RowTo < ARect.RowFrom || ARect.ColumnTo < ARect.ColumnFrom) return;
  const char separator = AFileType == TTXTFileType::txtCSV ? ',' : '\t';
  for (int32_t row = ARect.RowFrom; row <= ARect.RowTo; ++row) {
    std::string line;
    for (int32_t column = ARect.ColumnFrom; column <= ARect.ColumnTo; ++column) {
      // Written before each field but the first, so a line has no trailing separator and empty
      // cells still hold their column: three empty cells in tab-separated text give two tabs.
      if (column > ARect.ColumnFrom) line += separator;
      const TCell& cell =
          FSheet.Cells().ItemAt({static_cast<uint16_t>(row), static_cast<uint16_t>(column)});
      line += Field(platform::Utf16ToUtf8(cell.ValueAsString()), AFileType);
    }
    line += kLineEnd;
    WriteTextBytes(AStream, line);
  }
}

}  // namespace qm::xlswriter
