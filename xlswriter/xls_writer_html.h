// TXLSWriterHTML: a rectangle of one sheet as an HTML page holding one
// table. Every distinct format of its cells becomes a style class (.xl0,
// .xl1, ... in order of first use); merged areas become one cell spanning
// their columns and rows; hyperlinks become anchors around the cell text.
//
// The page is UTF-8 and says so. Cell texts and links are written as
// character data: "&", "<", ">" and double quotes are escaped, so that any
// text shows as it is and none can add markup. An empty cell shows as a
// non-breaking space. A merged area that reaches past the rectangle spans
// only its part inside, from that part's first cell, so that the table
// keeps its columns.
#pragma once

#include <string>

#include "platform/rt/stream.h"
#include "xlswriter/xls_cell_ref.h"

namespace qm::xlswriter {

class TSheet;

class TXLSWriterHTML {
 public:
  explicit TXLSWriterHTML(TSheet& ASheet) : FSheet(ASheet) {}

  // Creates or replaces the file (see SaveTextFile for the failures).
  void Save(const std::string& AFileName, const TRangeRect& ARect);
  // The cells of ARect, bounds included.
  void SaveToStream(platform::TStream& AStream, const TRangeRect& ARect);

 private:
  TSheet& FSheet;
};

}  // namespace qm::xlswriter
