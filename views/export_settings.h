// What one export of a grid is to do: the choices the save-as dialog makes
// and the grid's text, XML, RTF and workbook writers read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::views {

// Where a grid's drawing goes while it draws.
enum class TQMoutput : uint8_t { Screen = 0, ClipboardPicture = 2, FileExport = 3, Printer = 4, PrintPreview = 5 };

// The export formats in the order of the save-as dialog's file filter.
enum class save_as_format_type : uint8_t { PlainText = 0, XML = 1, Excel = 2, RTF = 3, OwnDataFile = 4, AnyFile = 5 };

struct TQMExportSettings {
  TQMoutput output_mode = TQMoutput::Screen;
  bool separate_thousands = true;
  bool include_numbers = true;
  // The heading row and the extra header lines above the list.
  bool include_headings = true;
  bool exclude_lemmatised = false;
  save_as_format_type save_format = save_as_format_type::PlainText;
  // The first and last numbers of rows and columns; -1 when empty.
  int32_t first_row = -1;
  int32_t first_column = -1;
  int32_t last_row = -1;
  int32_t last_column = -1;
  // Grid columns counted from 0, the row-number column being 0.
  std::vector<int32_t> columns;
  // List rows: 0 the heading row, then the header lines, then the data.
  std::vector<int32_t> rows;
  std::u16string separator = u"\t";
  std::string filename;
};

}  // namespace qm::views
