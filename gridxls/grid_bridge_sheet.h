// What the workbook bridge needs of a spreadsheet file beyond single
// operations of the file interface: a file object for one call of the
// bridge, and the format a cell shows. Everything else the bridge does to a
// sheet goes through the interface (TExcelFile) itself. Rows and columns
// are 1-based, as at the interface.
#pragma once

#include <cstdint>

#include "gridxls/excel_file.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

// Print option bits: the orientation is not set; portrait (else landscape).
inline constexpr uint8_t kPrintOptionNoOrientation = 0x04;
inline constexpr uint8_t kPrintOptionPortrait = 0x02;
// The deepest outline level of a row.
inline constexpr int32_t kDeepestOutlineLevel = 7;

// A workbook file object for one call of the bridge: connected when made,
// closed and disconnected when it goes, errors of either step ignored.
class TConnectedXLSFile {
 public:
  // Saving may replace an existing file: the save writes a whole new file
  // beside it first, so a failed save leaves the old one as it was.
  TConnectedXLSFile() : FFile(nullptr, true) { FFile.Connect(); }
  ~TConnectedXLSFile();
  TConnectedXLSFile(const TConnectedXLSFile&) = delete;
  TConnectedXLSFile& operator=(const TConnectedXLSFile&) = delete;

  TExcelFile& File() { return FFile; }

 private:
  TGxXLSFile FFile;
};

// The format a cell shows: its own, else its row's, else its column's,
// else the workbook's default.
TGxFormat EffectiveFormat(TExcelFile& File, int32_t Row, int32_t Col);

}  // namespace qm::gridxls
