// XF records (cell formats) and the workbook's list of them, converted to
// and from the engine's TGxFormat.
//
// The 20 data bytes:
//   0  font index              2  format id
//   4  bit 0 locked, bit 1 hidden, bit 2 style XF, bits 4-15 parent XF
//   6  bits 0-2 horizontal alignment, bit 3 wrap, bits 4-6 vertical
//      alignment, bits 8-15 rotation
//   8  bits 0-3 indent, bit 4 shrink to fit, bits 10-15 attributes used
//  10  border styles, 4 bits each: left, right, top, bottom
//  12  left colour (bits 0-6), right colour (7-13), diagonal kind (14-15)
//  14  top colour (0-6), bottom colour (7-13), diagonal colour (14-20),
//      diagonal style (21-24), fill pattern (26-31)
//  18  pattern colour (bits 0-6), pattern background colour (7-13)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/font_records.h"
#include "gridxls/format_records.h"
#include "gridxls/gx_format.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t XF = 0x00E0;
}  // namespace xlr

inline constexpr int32_t XFDataSize = 20;

class TXFRecord final : public TRecordKind<TXFRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 20 data bytes.
  TXFRecord(uint16_t aId, std::vector<uint8_t> aData);
  // An XF for Fmt; its font and number format are added to the lists when
  // they are new there.
  static std::unique_ptr<TXFRecord> CreateFromFormat(const TGxFormat& Fmt, TFontRecordList& FontList,
                                                     TFormatRecordList& FormatList);
  TGxFormat GxFormat(const TFontRecordList& FontList, TFormatRecordList& FormatList) const;

  uint16_t FontIndex() const;
  uint16_t FormatIndex() const;
  // The position in FontList of the XF's font.
  int32_t GetActualFontIndex(const TFontRecordList& FontList) const;
  // Marks, within UsedColors, the engine colours the XF and its font use.
  void FillUsedColors(std::vector<bool>& UsedColors, const TFontRecordList& FontList) const;
};

class TXFRecordList final : public TBaseRecordList {
 public:
  TXFRecord* Items(int32_t Index) const { return static_cast<TXFRecord*>(Item(Index)); }
  int32_t Add(std::unique_ptr<TXFRecord> aRecord) { return TBaseRecordList::Add(std::move(aRecord)); }
  // The first XF whose data equals XF's: true and its index, or false and -1.
  bool FindFormat(const TXFRecord& XF, int32_t& Index) const;
  // Which of ColorCount engine colour indexes the XFs use.
  std::vector<bool> GetUsedColors(int32_t ColorCount, const TFontRecordList& FontList) const;
};

}  // namespace qm::gridxls
