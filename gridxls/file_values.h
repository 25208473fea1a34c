// The value types that cross the spreadsheet-file interface and are not
// shared with the record layer: defined names to add, page margins, picture
// placement, hyperlinks, and the save
// formats. Cell values, rich strings, cell ranges, sheet visibility,
// anchors and picture kinds live with the records that hold them
// (xls_cell_value.h, rich_string.h, xls_types.h, escher_anchor.h,
// blip_image_types.h), and the printer-driver block with its record
// (setting_records.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qm::gridxls {

using ByteArray = std::vector<uint8_t>;
using BooleanArray = std::vector<bool>;

struct TXlsNamedRange {
  std::u16string Name;
  std::u16string RangeFormula;
  int32_t OptionFlags = 0;
  // 1-based sheet the name is local to; 0 for a global name.
  int32_t NameSheetIndex = 0;
};

// Inches.
struct TXlsMargins {
  long double Left = 0;
  long double Top = 0;
  long double Right = 0;
  long double Bottom = 0;
  long double Header = 0;
  long double Footer = 0;
};

// Cells are 1-based; offsets are in the anchor's units.
struct TImageProperties {
  int32_t Col1 = 0;
  int32_t dx1 = 0;
  int32_t Row1 = 0;
  int32_t dy1 = 0;
  int32_t Col2 = 0;
  int32_t dx2 = 0;
  int32_t Row2 = 0;
  int32_t dy2 = 0;
  std::u16string FileName;
};

enum class THyperLinkType { hl_URL, hl_LocalFile, hl_UNC, hl_CurrentWorkbook };

struct THyperLink {
  THyperLinkType LinkType = THyperLinkType::hl_URL;
  std::u16string Description;
  std::u16string TargetFrame;
  std::u16string TextMark;
  std::u16string Text;
  std::u16string Hint;
};

enum class TGxAnchorType { at_MoveAndResize, at_MoveAndDontResize, at_DontMoveAndDontResize };

enum class TExcelSaveFormatNative { snXLS, snCSVComma, snCSVSemiColon, snTabDelimited };

// A set of save formats, one bit per format.
class TSetOfExcelSaveFormatNative {
 public:
  TSetOfExcelSaveFormatNative() = default;
  TSetOfExcelSaveFormatNative(std::initializer_list<TExcelSaveFormatNative> formats) {
    for (TExcelSaveFormatNative f : formats) Include(f);
  }
  void Include(TExcelSaveFormatNative f) { fBits |= Bit(f); }
  void Exclude(TExcelSaveFormatNative f) { fBits &= ~Bit(f); }
  bool Contains(TExcelSaveFormatNative f) const { return (fBits & Bit(f)) != 0; }

 private:
  static uint8_t Bit(TExcelSaveFormatNative f) { return static_cast<uint8_t>(1u << static_cast<int>(f)); }
  uint8_t fBits = 0;
};

}  // namespace qm::gridxls
