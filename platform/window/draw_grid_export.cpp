// The export walkers: the grid's cells, asked of the export callbacks row
// by row, written as separated text or as XML, each file saved whole or
// not at all.
#include "platform/rt/files.h"
#include "platform/window/draw_grid.h"
#include "platform/window/xml_text.h"

namespace qm::platform {

namespace {

// Writes the grid's cells to a file as UTF-16 text or as UTF-8 XML. Both savers clear
// fExportAborted, then write inside the callback of SaveFileAtomically, where returning false
// gives the save up. WalkExportRows picks the rows and cells for both and hands each row's texts
// to the saver's own writeRow. The export callbacks share fExportAborted with the walk: once it is
// set, the walk ends in false.
bool WriteUtf16LE(TStream& out, std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return out.Write(bytes.data(), bytes.size());
}

bool WriteBytes(TStream& out, const std::string& bytes) { return out.Write(bytes.data(), bytes.size()); }

// Name and content go in as they stand, so callers pass names through XmlElementName and text
// through XmlEscaped first.
std::string Element(const std::string& name, const std::string& content, const std::string& indent) {
  return indent + "<" + name + ">" + content + "</" + name + ">\n";
}

}  // namespace

// These defaults add no header lines, export each row, column and cell in the range, and leave the
// cell texts as formatted.
void TDrawGrid::WriteExportHeader(std::vector<std::u16string>& /*lines*/) {}
bool TDrawGrid::IsRowExported(int32_t /*row*/) { return true; }
bool TDrawGrid::IsColumnExported(int32_t /*col*/) { return true; }
bool TDrawGrid::IsCellExported(int32_t /*col*/, int32_t /*row*/) { return true; }
void TDrawGrid::GetExportCellText(int32_t /*col*/, int32_t /*row*/, std::u16string& /*value*/) {}
void TDrawGrid::EndExportRow(int32_t /*row*/) {}

// Clips the range to the grid, so with 10 rows a range of -1 to 99 walks rows 0 to 9. The cells
// passed to writeRow are packed: a column or cell left out leaves no gap.
bool TDrawGrid::WalkExportRows(
    int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow, bool skipFixedRows,
    const std::function<bool(int32_t row, const std::vector<std::u16string>& cells)>& writeRow) {
  std::vector<std::u16string> cells;
  for (int32_t row = std::max(0, firstRow); row <= std::min(lastRow, fRowCount - 1); ++row) {
    if (skipFixedRows && row < fFixedRows) continue;
    const bool exported = IsRowExported(row);
    // Checked before the row's answer is used, so an abort made in IsRowExported fails the export
    // even when the row itself is declined.
    if (fExportAborted) return false;
    if (!exported) continue;
    cells.clear();
    for (int32_t col = std::max(0, firstCol); col <= std::min(lastCol, ColCount() - 1); ++col) {
      if (!IsColumnExported(col) || !IsCellExported(col, row)) continue;
      std::u16string value = GetFormattedCell(col, row);
      // The callback gets the formatted text by reference and may replace it before it is stored.
      GetExportCellText(col, row, value);
      cells.push_back(std::move(value));
    }
    // An abort during the cells drops the whole row, and EndExportRow runs only for rows that were
    // written.
    if (fExportAborted || !writeRow(row, cells)) return false;
    EndExportRow(row);
  }
  // Catches an abort made in the last EndExportRow, after which no further row would check for it.
  return !fExportAborted;
}

bool TDrawGrid::SaveToASCII(const std::string& fileName) {
  fExportAborted = false;
  return SaveFileAtomically(fileName, [this](TStream& out) {
    std::vector<std::u16string> header;
    WriteExportHeader(header);
    // The byte order mark comes first; written low byte first, U+FEFF becomes FF FE.
    if (fExportAborted || !WriteUtf16LE(out, u"\xFEFF")) return false;
    for (const std::u16string& line : header)
      if (!WriteUtf16LE(out, line + u"\r\n")) return false;
    // With ExportSuppliedText the cells are joined with nothing between them, so any separators
    // have to be in the texts themselves.
    const std::u16string between = ExportSuppliedText ? std::u16string() : ExportSeparator;
    return WalkExportRows(0, ColCount() - 1, 0, fRowCount - 1, false,
                          [&](int32_t, const std::vector<std::u16string>& cells) {
                            std::u16string line;
                            for (size_t i = 0; i < cells.size(); ++i) line += (i > 0 ? between : u"") + cells[i];
                            return WriteUtf16LE(out, line + u"\r\n");
                          });
  });
}

bool TDrawGrid::SaveToXML(const std::string& fileName, const std::u16string& listElementName,
                          const std::u16string& rowElementName, const std::vector<std::u16string>& headerLines,
                          const std::vector<std::u16string>& fieldNames, int32_t firstCol, int32_t lastCol,
                          int32_t firstRow, int32_t lastRow, bool skipFixedRows) {
  fExportAborted = false;
  const std::string list_name = XmlElementName(listElementName);
  const std::string row_name = XmlElementName(rowElementName);
  std::vector<std::string> field_names;
  // Converted once here, before the rows are walked, rather than for each cell.
  for (const std::u16string& field : fieldNames) field_names.push_back(XmlElementName(field));
  return SaveFileAtomically(fileName, [&](TStream& out) {
    if (!WriteBytes(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + list_name + ">\n")) return false;
    for (const std::u16string& line : headerLines)
      if (!WriteBytes(out, Element("header", XmlEscaped(line), "  "))) return false;
    const bool walked = WalkExportRows(
        firstCol, lastCol, firstRow, lastRow, skipFixedRows, [&](int32_t, const std::vector<std::u16string>& cells) {
          std::string row = "  <" + row_name + ">\n";
          for (size_t i = 0; i < cells.size(); ++i) {
            // Names go by position among the row's exported cells, not by grid column. With two
            // names given, a third cell becomes field3.
            const std::string name = i < field_names.size() ? field_names[i] : "field" + std::to_string(i + 1);
            row += Element(name, XmlEscaped(cells[i]), "    ");
          }
          return WriteBytes(out, row + "  </" + row_name + ">\n");
        });
    // The closing tag is written only after a full walk.
    return walked && WriteBytes(out, "</" + list_name + ">\n");
  });
}

}  // namespace qm::platform
