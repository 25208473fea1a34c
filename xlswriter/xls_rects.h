// Ordered lists of cell coordinates (a sheet's page breaks) and of
// rectangles (the areas of ranges, names, validations), and the reading of
// a list of A1 areas.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "xlswriter/xls_cell_ref.h"

namespace qm::xlswriter {

class TCellCoords {
 public:
  int ItemsCount() const { return static_cast<int>(FItems.size()); }
  // The coordinate at 0..ItemsCount-1; throws EListError outside.
  const TCellCoord& Item(int Index) const;

  // Appends a coordinate without "$" marks.
  void Add(uint16_t Row, uint8_t Column);
  // Throws EListError outside 0..ItemsCount-1.
  void Remove(int Ind);
  // Appends the row and column of every entry of ACellCoords.
  void AddCellCoords(const TCellCoords& ACellCoords);

 private:
  std::vector<TCellCoord> FItems;
};

class TRangeRects {
 public:
  int RectsCount() const { return static_cast<int>(FRects.size()); }

  // Appends a rectangle without "$" marks.
  void AddRect(uint16_t ARowFrom, uint16_t ARowTo, uint8_t AColumnFrom, uint8_t AColumnTo);
  // Appends a copy, flags included.
  void AddRectRec(const TRangeRect& ARect);
  void AddRangeRects(const TRangeRects& ARangeRects);

  // GetRect and SetRect throw EListError outside 0..RectsCount-1.
  void GetRect(int Ind, TRangeRect& ARect) const;
  const TRangeRect& Rect(int Ind) const;
  // New bounds; the flags stay.
  void SetRect(int Ind, uint16_t ARowFrom, uint16_t ARowTo, uint8_t AColumnFrom,
               uint8_t AColumnTo);
  // An index outside the list does nothing.
  void DeleteRect(int Ind);

  // ARect := the last rectangle that contains the cell; False when none
  // does (ARect unchanged).
  bool FindRectContainingCellCoord(uint16_t ARow, uint8_t AColumn, TRangeRect& ARect) const;

  // Follows cells moved (MoveCells) or copied from a block to a new top-left
  // corner: every rectangle wholly inside the block is moved with them, or
  // a moved copy of it is appended. A rectangle that would leave the sheet
  // is deleted by a move and not copied; one that would partly leave it is
  // cut at the sheet's edge.
  void InternalShift(int32_t ATopRow, int32_t ABottomRow, int32_t ALeftColumn,
                     int32_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn,
                     bool MoveCells);

 private:
  std::vector<TRangeRect> FRects;
};

// Areas separated by the library list separator (XLSListSeparator), each a
// ParseRangeRef text, in either case. ARects receives a new list of their
// rectangles (without "$" marks); False, with ARects unchanged, when an
// area fails.
bool ParseRangeList(std::string_view AText, std::unique_ptr<TRangeRects>& ARects);
// ParseRangeList; throws EXLSError EXLS_BADROWCOL when it fails.
std::unique_ptr<TRangeRects> A1RefToRangeRects(std::string_view AText);

}  // namespace qm::xlswriter
