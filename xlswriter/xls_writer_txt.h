// TXLSWriterTXT: a rectangle of one sheet as separated text, one line per
// row ended by CR LF, each cell as its number format displays it.
//
// The text is UTF-8, so that no character of a cell is lost to a code
// page. In comma-separated text (txtCSV) every field is enclosed in double
// quotes; in tab-separated text (txtTab) only a field that holds a tab, a
// double quote or a line break is. A double quote inside an enclosed field
// is doubled, so that a reader of either form gets the cell texts back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/stream.h"
#include "xlswriter/xls_cell_ref.h"

namespace qm::xlswriter {

class TSheet;

enum class TTXTFileType : uint8_t { txtCSV, txtTab };

class TXLSWriterTXT {
 public:
  explicit TXLSWriterTXT(TSheet& ASheet) : FSheet(ASheet) {}

  // Creates or replaces the file (see SaveTextFile for the failures).
  void Save(const std::string& AFileName, TTXTFileType AFileType, const TRangeRect& ARect);
  // The rows of ARect, bounds included; nothing when it ends before it
  // starts. Each line is written as soon as it is made.
  void SaveToStream(platform::TStream& AStream, TTXTFileType AFileType, const TRangeRect& ARect);

 private:
  TSheet& FSheet;
};

}  // namespace qm::xlswriter
