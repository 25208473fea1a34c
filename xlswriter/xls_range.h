// Ranges: named or merged sets of rectangles of one sheet, through which a
// value or a format reaches many cells at once, and a sheet's list of them.
//
// A value, formula or hyperlink given to a merged range goes to its first
// cell only (the top-left cell of its first rectangle), which is the one a
// merged area shows; formats go to every cell of every rectangle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_rects.h"

namespace qm::xlswriter {

class TSheet;

// A name the applications that read the format accept for a range: a
// letter, "_" or a backslash first, then letters, digits, "_", "." and
// backslashes; and not a cell reference ("A1", "iv65536", "R1C1", "R",
// "C"), which a formula would read as the cell instead. (A name too long
// for its record is refused when the workbook is saved.)
bool IsValidRangeName(std::u16string_view AName);

class TRange : public TRangeRects {
 public:
  // Empty, unnamed, not merged.
  explicit TRange(TSheet* ASheet);
  // The rectangles of an A1 range list; throws EXLSError EXLS_BADROWCOL for
  // a malformed one.
  static std::unique_ptr<TRange> CreateFromA1Ref(TSheet* ASheet, std::string_view ARangeA1Ref);

  TSheet* Sheet() const { return FSheet; }
  const std::u16string& Name() const { return FName; }
  // Throws EXLSError EXLS_INVALIDNAME for a name no formula could refer to
  // (IsValidRangeName) and for the name of another range of the same sheet
  // in any letter case, which would make two names of one scope in the
  // file. The empty name leaves the range unnamed: it is never written.
  void SetName(const std::u16string& Value);
  bool Merged() const { return FMerged; }
  bool Empty() const { return RectsCount() == 0; }

  // Clears every cell of every rectangle.
  void Clear();

  void SetValue(const TCellValue& V);
  void SetFormula(const std::string& Value);
  void SetHyperlink(const std::u16string& Value);
  void SetHyperlinkType(TCellHyperlinkType Value);

  void SetFillPatternBGColorIndex(TXLColorIndex Value);
  void SetFillPatternFGColorIndex(TXLColorIndex Value);
  void SetFillPatternBGColorRGB(TColor Value);
  void SetFillPatternFGColorRGB(TColor Value);
  void SetFillPattern(TXLPattern Value);
  void SetHAlign(TCellHAlignment Value);
  void SetVAlign(TCellVAlignment Value);
  void SetWrap(bool Value);
  void SetLocked(bool Value);
  void SetRotation(uint8_t Value);
  void SetIndent(uint8_t Value);
  void SetFormatStringIndex(int32_t Value);
  void SetFontBold(bool Value);
  void SetFontItalic(bool Value);
  void SetFontUnderline(bool Value);
  void SetFontStrikeOut(bool Value);
  void SetFontUnderlineStyle(TXLFontUnderlineStyle Value);
  void SetFontSSStyle(TXLFontSSStyle Value);
  void SetFontName(const std::u16string& Value);
  void SetFontColorIndex(TXLColorIndex Value);
  void SetFontColorRGB(TColor Value);
  void SetFontHeight(uint16_t Value);

  // Marks the range and every cell of it merged (cells are stored as
  // needed), or unmerged.
  void MergeCells();
  void UnMergeCells();

  // The outer edges of every rectangle get the style and colour; a
  // one-cell rectangle gets all four.
  void BordersOutline(TXLColorIndex AColorIndex, TXLBorderStyle AStyle);
  void BordersOutlineRGB(TColor AColorRGB, TXLBorderStyle AStyle);
  // One outer edge of every rectangle; xlBorderAll is BordersOutline.
  void BordersEdge(TXLColorIndex AColorIndex, TXLBorderStyle AStyle, TCellBorderIndex Edge);
  void BordersEdgeRGB(TColor AColorRGB, TXLBorderStyle AStyle, TCellBorderIndex Edge);

  // The source's name and merged flag, and copies of its rectangles
  // appended; the cells are not touched.
  void Assign(const TRange& ASource);

 private:
  using TCellAction = std::function<void(TCell&)>;
  // Every cell of every rectangle, or only the first one when the range is
  // merged and FirstOnlyWhenMerged is set.
  void ForEachCell(const TCellAction& Action, bool FirstOnlyWhenMerged = false);
  void ForEachRectCell(const std::function<void(const TRangeRect&, uint16_t, uint8_t)>& Action);
  TXLColorIndex NearestColorIndex(TColor AColorRGB) const;

  TSheet* FSheet;
  std::u16string FName;
  bool FMerged = false;
};

class TRanges {
 public:
  explicit TRanges(TSheet* ASheet) : FSheet(ASheet) {}

  int RangesCount() const { return static_cast<int>(FItems.size()); }
  // Throws EListError outside 0..RangesCount-1.
  TRange& GetItem(int Index) const;

  // A range other than AExcept named AName in any letter case, or nullptr.
  const TRange* FindByName(std::u16string_view AName, const TRange* AExcept = nullptr) const;

  // Appends a new empty range of the sheet.
  TRange& Add();
  // Appends TRange::CreateFromA1Ref.
  TRange& AddFromA1Ref(std::string_view ARangeA1Ref);

 private:
  TSheet* FSheet;
  std::vector<std::unique_ptr<TRange>> FItems;
};

}  // namespace qm::xlswriter
