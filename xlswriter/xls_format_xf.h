// Cell formats of a workbook (XF): the format record every cell, row and
// column points to, its BIFF8 XF record body, and the de-duplicating
// cell-format table.
//
// Like the font table, the XF table works by value: load an entry into the
// edit buffer, change it, save it back, and take the index of the equal
// entry the table returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_fmt_data_table.h"
#include "xlswriter/xls_palette.h"

namespace qm::xlswriter {

// The deepest indent a cell format holds (4 bits of the XF record).
inline constexpr uint8_t kMaxIndent = 15;

enum class TCellHAlignment : uint8_t {
  xlHAlignGeneral,
  xlHAlignLeft,
  xlHAlignCenter,
  xlHAlignRight,
  xlHAlignFill,
  xlHAlignJustify,
  xlHAlignCenterAcrossSelection,
};

enum class TCellVAlignment : uint8_t { xlVAlignTop, xlVAlignCenter, xlVAlignBottom, xlVAlignJustify };

// The format's fill patterns, in its order.
enum class TXLPattern : uint8_t {
  xlPatternNone,
  xlPatternSolid,
  xlPatternGray50,
  xlPatternGray75,
  xlPatternGray25,
  xlPatternHorizontalStripe,
  xlPatternVerticalStripe,
  xlPatternReverseDiagonalStripe,
  xlPatternDiagonalStripe,
  xlPatternDiagonalCrosshatch,
  xlPatternThickDiagonalCrosshatch,
  xlPatternThinHorizontalStripe,
  xlPatternThinVerticalStripe,
  xlPatternThinReverseDiagonalStripe,
  xlPatternThinDiagonalStripe,
  xlPatternThinHorizontalCrosshatch,
  xlPatternThinDiagonalCrosshatch,
  xlPatternGray16,
  xlPatternGray8,
};

// The format's line styles, in its order.
enum class TXLBorderStyle : uint8_t {
  bsNone,
  bsThin,
  bsMedium,
  bsDashed,
  bsDotted,
  bsThick,
  bsDouble,
  bsHair,
  bsMediumDashed,
  bsDashDot,
  bsMediumDashDot,
  bsDashDotDot,
  bsMediumDashDotDot,
  bsSlantedDashDot,
};

// One cell format. The defaults are the workbook's default cell format.
struct TXFData {
  uint16_t FontIndex = 0;    // font-table index
  uint16_t FormatIndex = 0;  // position in the number-format list, not a format id
  TCellHAlignment HAlign = TCellHAlignment::xlHAlignGeneral;
  TCellVAlignment VAlign = TCellVAlignment::xlVAlignBottom;
  uint8_t Rotation = 0;
  bool Wrap = false;
  TXLPattern FillPattern = TXLPattern::xlPatternNone;
  TXLColorIndex FgColor = kAutomaticForegroundColorIndex;
  TXLColorIndex BgColor = kAutomaticBackgroundColorIndex;
  bool Merge = false;
  uint8_t Indent = 0;
  TXLColorIndex LeftBorderColor = kAutomaticBackgroundColorIndex;
  TXLColorIndex RightBorderColor = kAutomaticBackgroundColorIndex;
  TXLColorIndex TopBorderColor = kAutomaticBackgroundColorIndex;
  TXLColorIndex BottomBorderColor = kAutomaticBackgroundColorIndex;
  TXLBorderStyle LeftBorderStyle = TXLBorderStyle::bsNone;
  TXLBorderStyle RightBorderStyle = TXLBorderStyle::bsNone;
  TXLBorderStyle TopBorderStyle = TXLBorderStyle::bsNone;
  TXLBorderStyle BottomBorderStyle = TXLBorderStyle::bsNone;
  bool StyleXF = false;
  bool Locked = true;

  bool operator==(const TXFData&) const = default;
};
using PXFData = TXFData*;

// The table key of a cell format: FontIndex and FormatIndex as u16 (0-3),
// then every other field as one byte in the order above (4-22).
inline constexpr size_t kXFDataImageSize = 23;
std::string XFDataImage(const TXFData& XF);
// The format of an image of kXFDataImageSize bytes (a default format for
// any other size, which the table never holds).
TXFData XFDataFromImage(std::string_view Image);

// The XF record body (20 bytes). The caller has put the file's font index
// and format id into FontIndex and FormatIndex.
inline constexpr size_t kXFRecordSize = 20;
std::string XFDataToRecord(const TXFData& XF);
// False when the body is shorter than 20 bytes; XF is then left as it was.
// Values the library has no name for read as the default's.
bool RecordToXFData(std::string_view Body, TXFData& XF);

// True when a row or column format carries nothing but font, alignment,
// rotation and colours: format 0, no wrap, no pattern, no merge, no
// indent, locked, no borders.
bool IsPlainXFData(const TXFData& XF);

// 2 for the heavy line styles, 1 for the others.
int BorderStyleWidth(TXLBorderStyle Style);

class TVirtualXFTable {
public:
  // The default cell format becomes entry 0 and the default index.
  TVirtualXFTable();

  int Count() const { return FDataTable.Count(); }
  // Where the default cell format sits.
  int32_t DefaultIndex() const { return FDefaultIndex; }

  // Copies entry AIndex into the edit buffer and returns the buffer;
  // throws EListError outside the table.
  TXFData& LoadXFToBuffer(int AIndex);
  TXFData& GetXF(int AIndex) { return LoadXFToBuffer(AIndex); }
  // The default cell format in the buffer, and no entry loaded.
  TXFData& ClearBuffer();

  // The index of the entry equal to the buffer, appended when new.
  int SaveChangedBuffer();
  // Appends the buffer as a new entry whatever the table holds.
  int SaveChangedBufferWithDuplicates();

  // No entries at all (until the next save), and a cleared buffer.
  void Clear();
  // Finds the default cell format, adding it when missing, and makes its
  // position the default index.
  void UpdateDefaultIndex();

private:
  TVirtualDataTable FDataTable;
  TXFData FXFData;
  std::string FDefaultBuffer;
  std::string FBuffer;  // image of the entry last loaded; empty after ClearBuffer
  int32_t FDefaultIndex = 0;
};

}  // namespace qm::xlswriter
