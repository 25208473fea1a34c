// The token walker behind reference shifting. It works on a copy of the
// tokens and writes the copy back only when every token was handled, so a
// formula is never left half moved.
#include "gridxls/formula_token_shift.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "gridxls/biff_fields.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// What moves: the counts of inserted (negative: deleted) rows and columns
// at their positions, and the copy offsets.
struct TMove {
  int32_t RowPos = 0, RowCount = 0, RowOffset = 0;
  int32_t ColPos = 0, ColCount = 0, ColOffset = 0;
};

// The cell a shared formula is expanded for; Row -1 when there is none.
struct TTargetCell {
  int32_t Row = -1, Col = 0;
};

// Moves value by delta within 0..limit. False when the reference must take
// its error form: the value lies in a deleted block starting at bound
// (checked only when check is set), or it would leave the sheet.
bool Shifted(int32_t& value, int32_t bound, int32_t delta, bool check, int32_t limit) {
  if (check && delta < 0 && bound >= 0 && bound <= value && value < bound - delta) return false;
  const int32_t moved = value + delta;
  if (moved < 0 || moved > limit) return false;
  value = moved;
  return true;
}

class TTokenWalker {
 public:
  TTokenWalker(std::span<uint8_t> tokens, bool relativeOnly, const TSheetInfo& sheetInfo, bool sheetMode,
               const TMove& move, const TTargetCell& cell, const std::vector<int32_t>* deletedNames = nullptr)
      : fTokens(tokens), fRelativeOnly(relativeOnly), fSheetInfo(sheetInfo), fSheetMode(sheetMode), fMove(move),
        fCell(cell), fDeletedNames(deletedNames) {}

  void Walk() {
    for (int32_t pos = 0; pos < static_cast<int32_t>(fTokens.size());) {
      const int32_t size = TokenSize(pos);
      GetByte(fTokens, pos + size - 1);  // a token cut by the end of the array
      pos += size;
    }
  }

 private:
  // Handles the token at pos and returns the bytes it occupies.
  int32_t TokenSize(int32_t pos);
  int32_t ReferenceSize(int32_t pos);
  void MoveHostCell(int32_t pos);
  void MoveCell(int32_t pos);
  void MoveArea(int32_t pos);
  void DeleteFromArea(int32_t firstPos, int32_t lastPos, int32_t deletePos, int32_t count, int32_t limit,
                      bool isColumn);
  void MoveRow(int32_t pos, int32_t bound, int32_t delta, bool check);
  void MoveColumn(int32_t pos, int32_t bound, int32_t delta, bool check);
  void AddCellOffsets(int32_t rowPos, uint16_t columnWord, int32_t columnPos);
  void MakeError();
  void RenumberName(int32_t pos);
  bool HasCell() const { return fCell.Row >= 0; }

  std::span<uint8_t> fTokens;
  bool fRelativeOnly;
  const TSheetInfo& fSheetInfo;
  bool fSheetMode;
  TMove fMove;
  TTargetCell fCell;
  const std::vector<int32_t>* fDeletedNames;
  int32_t fTokenPos = 0;
  int32_t fTargetSheet = 0;
};

int32_t TTokenWalker::TokenSize(int32_t pos) {
  fTokenPos = pos;
  const uint8_t token = GetByte(fTokens, pos);
  if (token >= ptg::Add && token <= ptg::MissArg) return 1;
  switch (token) {
    case ptg::Exp:
    case ptg::Tbl:
      MoveHostCell(pos);
      return 5;
    case ptg::Str:
      return 1 + GetStrLen(false, fTokens, pos + 1, 0, false);
    case ptg::Attr: {
      const bool choose = (GetByte(fTokens, pos + 1) & ptg::AttrChoose) != 0;
      const int32_t value = GetWord(fTokens, pos + 2);
      return choose ? 4 + 2 * (value + 1) : 4;
    }
    case ptg::Err:
    case ptg::Bool:
      return 2;
    case ptg::Int:
      return 3;
    case ptg::Num:
      return 9;
    case ptg::MemFunc:
      return 3;
    default:
      break;
  }
  switch (BaseTokenId(token)) {
    case ptg::Func:
      return 3;
    case ptg::FuncVar:
      return 4;
    case ptg::Array:
    case ptg::Name:
    case ptg::Ref:
    case ptg::Area:
    case ptg::RefErr:
    case ptg::AreaErr:
    case ptg::RefN:
    case ptg::AreaN:
    case ptg::NameX:
    case ptg::Ref3d:
    case ptg::Area3d:
    case ptg::RefErr3d:
    case ptg::AreaErr3d:
      return ReferenceSize(pos);
    default:
      throw ETokenException(token);
  }
}

int32_t TTokenWalker::ReferenceSize(int32_t pos) {
  uint8_t base = BaseTokenId(GetByte(fTokens, pos));
  if (HasCell() && (base == ptg::RefN || base == ptg::AreaN)) {
    fTokens[pos] = static_cast<uint8_t>(fTokens[pos] - 8);
    base = static_cast<uint8_t>(base - 8);
  }
  int32_t data = pos + 1;
  fTargetSheet = fSheetInfo.FormulaSheet;
  if (base >= ptg::NameX && base <= ptg::AreaErr3d) {
    const uint16_t externSheet = GetWord(fTokens, data);
    if (fSheetInfo.GetSheet) {
      fTargetSheet = fSheetInfo.GetSheet(externSheet);
      if (fSheetMode && fTargetSheet == fSheetInfo.FormulaSheet && fSheetInfo.SetSheet)
        SetWord(fTokens, data, fSheetInfo.SetSheet(static_cast<uint16_t>(fSheetInfo.InsSheet)));
    }
    data += 2;
  }
  switch (base) {
    case ptg::Array:
      return 8;
    case ptg::Name:
      if (fDeletedNames != nullptr) RenumberName(data);
      return data + 4 - pos;
    case ptg::NameX:
      return data + 4 - pos;
    case ptg::Ref:
    case ptg::RefErr:
    case ptg::Ref3d:
    case ptg::RefErr3d:
      MoveCell(data);
      return data + 4 - pos;
    case ptg::RefN:
      return 5;
    case ptg::AreaN:
      return 9;
    default:  // the areas
      MoveArea(data);
      return data + 8 - pos;
  }
}

void TTokenWalker::MoveCell(int32_t pos) {
  const int32_t columnPos = pos + 2;
  const uint16_t columnWord = GetWord(fTokens, columnPos);
  if (fTargetSheet == fSheetInfo.InsSheet) {
    if (GetWord(fTokens, pos) >= fMove.RowPos) MoveRow(pos, fMove.RowPos, fMove.RowCount, true);
    if ((columnWord & 0xFF) >= fMove.ColPos) MoveColumn(columnPos, fMove.ColPos, fMove.ColCount, true);
  }
  if (!fRelativeOnly || (columnWord & RowIsRelative) != 0) MoveRow(pos, -1, fMove.RowOffset, false);
  if (!fRelativeOnly || (columnWord & ColumnIsRelative) != 0) MoveColumn(columnPos, -1, fMove.ColOffset, false);
  AddCellOffsets(pos, columnWord, columnPos);
}

void TTokenWalker::MoveArea(int32_t pos) {
  const int32_t firstRow = pos, lastRow = pos + 2, firstColumn = pos + 4, lastColumn = pos + 6;
  const uint16_t firstWord = GetWord(fTokens, firstColumn), lastWord = GetWord(fTokens, lastColumn);
  if (fTargetSheet == fSheetInfo.InsSheet) {
    if (fMove.RowCount < 0) {
      DeleteFromArea(firstRow, lastRow, fMove.RowPos, -fMove.RowCount, MaxRow, false);
    } else {
      if (GetWord(fTokens, firstRow) >= fMove.RowPos) MoveRow(firstRow, fMove.RowPos, fMove.RowCount, true);
      const int32_t last = GetWord(fTokens, lastRow);
      if (last >= fMove.RowPos && last != MaxRow) MoveRow(lastRow, fMove.RowPos, fMove.RowCount, true);
    }
    // Deleted columns follow the same rule as deleted rows, so that an
    // area keeps pointing at the cells it pointed at.
    if (fMove.ColCount < 0) {
      DeleteFromArea(firstColumn, lastColumn, fMove.ColPos, -fMove.ColCount, MaxCol, true);
    } else {
      if ((GetWord(fTokens, firstColumn) & 0xFF) >= fMove.ColPos)
        MoveColumn(firstColumn, fMove.ColPos, fMove.ColCount, true);
      const int32_t last = GetWord(fTokens, lastColumn) & 0xFF;
      if (last >= fMove.ColPos && last != MaxCol) MoveColumn(lastColumn, fMove.ColPos, fMove.ColCount, true);
    }
  }
  for (const auto& [rowPos, columnPos, word] : {std::tuple{firstRow, firstColumn, firstWord},
                                                std::tuple{lastRow, lastColumn, lastWord}}) {
    if (!fRelativeOnly || (word & RowIsRelative) != 0) MoveRow(rowPos, -1, fMove.RowOffset, false);
    if (!fRelativeOnly || (word & ColumnIsRelative) != 0) MoveColumn(columnPos, -1, fMove.ColOffset, false);
    AddCellOffsets(rowPos, word, columnPos);
  }
}

// count rows (columns) deleted from deletePos on, for an area whose ends
// lie at firstPos and lastPos. An end at the sheet's limit stays there, so
// whole-column (whole-row) areas keep their reach.
void TTokenWalker::DeleteFromArea(int32_t firstPos, int32_t lastPos, int32_t deletePos, int32_t count, int32_t limit,
                                  bool isColumn) {
  const auto value = [&](int32_t pos) { return isColumn ? GetWord(fTokens, pos) & 0xFF : GetWord(fTokens, pos); };
  const auto move = [&](int32_t pos, int32_t delta) {
    if (isColumn)
      MoveColumn(pos, -1, delta, false);
    else
      MoveRow(pos, -1, delta, false);
  };
  const int32_t first = value(firstPos), last = value(lastPos);
  if (first < deletePos) {
    if (last != limit && last >= deletePos) move(lastPos, std::max(deletePos - last - 1, -count));
  } else if (last < deletePos + count) {
    MakeError();
  } else {
    move(firstPos, std::max(deletePos - first, -count));
    if (last != limit) move(lastPos, -count);
  }
}

void TTokenWalker::MoveRow(int32_t pos, int32_t bound, int32_t delta, bool check) {
  int32_t row = GetWord(fTokens, pos);
  if (Shifted(row, bound, delta, check, MaxRow))
    SetWord(fTokens, pos, row);
  else
    MakeError();
}

void TTokenWalker::MoveColumn(int32_t pos, int32_t bound, int32_t delta, bool check) {
  const uint16_t word = GetWord(fTokens, pos);
  int32_t column = word & 0xFF;
  if (Shifted(column, bound, delta, check, MaxCol))
    SetWord(fTokens, pos, (word & 0xFF00) | column);
  else
    MakeError();
}

// Shared formulas store relative rows and columns as offsets from their
// cell; they wrap round the sheet, as 16-bit rows and 8-bit columns do.
void TTokenWalker::AddCellOffsets(int32_t rowPos, uint16_t columnWord, int32_t columnPos) {
  if (!HasCell()) return;
  if ((columnWord & RowIsRelative) != 0) SetWord(fTokens, rowPos, (GetWord(fTokens, rowPos) + fCell.Row) & 0xFFFF);
  if ((columnWord & ColumnIsRelative) != 0) {
    const uint16_t word = GetWord(fTokens, columnPos);
    SetWord(fTokens, columnPos, (word & 0xFF00) | ((word + fCell.Col) & 0xFF));
  }
}

void TTokenWalker::MakeError() {
  const uint8_t token = fTokens[fTokenPos];
  switch (BaseTokenId(token)) {
    case ptg::Ref:
    case ptg::Area:
      fTokens[fTokenPos] = static_cast<uint8_t>(token + 6);
      return;
    case ptg::Ref3d:
    case ptg::Area3d:
      fTokens[fTokenPos] = static_cast<uint8_t>(token + 2);
      return;
    case ptg::RefErr:
    case ptg::AreaErr:
    case ptg::RefErr3d:
    case ptg::AreaErr3d:
      return;
    default:
      throw ETokenException(token);
  }
}

// A name reference (its number at pos) after the names fDeletedNames
// were deleted. PtgName and PtgRefErr take the same five bytes, so the
// error form fits in its place.
void TTokenWalker::RenumberName(int32_t pos) {
  const int32_t number = GetWord(fTokens, pos);
  const auto at = std::lower_bound(fDeletedNames->begin(), fDeletedNames->end(), number);
  if (at == fDeletedNames->end() || *at != number) {
    SetWord(fTokens, pos, number - static_cast<int32_t>(at - fDeletedNames->begin()));
    return;
  }
  fTokens[fTokenPos] = static_cast<uint8_t>(fTokens[fTokenPos] + (ptg::RefErr - ptg::Name));
  SetWord(fTokens, pos, 0);
  SetWord(fTokens, pos + 2, 0);
}

// The cell an array formula or data table hangs on moves with its sheet; it
// has no error form, so pushing it away refuses the whole formula.
void TTokenWalker::MoveHostCell(int32_t pos) {
  const int32_t rowPos = pos + 1, columnPos = pos + 3;
  if (fSheetMode || HasCell() || fSheetInfo.FormulaSheet != fSheetInfo.InsSheet) return;
  if (GetWord(fTokens, rowPos) >= fMove.RowPos) MoveRow(rowPos, fMove.RowPos, fMove.RowCount, true);
  MoveRow(rowPos, -1, fMove.RowOffset, false);
  if ((GetWord(fTokens, columnPos) & 0xFF) >= fMove.ColPos) MoveColumn(columnPos, fMove.ColPos, fMove.ColCount, true);
  MoveColumn(columnPos, -1, fMove.ColOffset, false);
}

void WalkCopy(std::span<uint8_t> Data, int32_t First, int32_t Last, bool relativeOnly, const TSheetInfo& sheetInfo,
              bool sheetMode, const TMove& move, const TTargetCell& cell,
              const std::vector<int32_t>* deletedNames = nullptr) {
  if (First < 0 || Last < First || static_cast<std::size_t>(Last) > Data.size()) RaiseXls(msg::ErrorReadingRecord);
  std::vector<uint8_t> tokens(Data.begin() + First, Data.begin() + Last);
  TTokenWalker(tokens, relativeOnly, sheetInfo, sheetMode, move, cell, deletedNames).Walk();
  std::copy(tokens.begin(), tokens.end(), Data.begin() + First);
}

}  // namespace

void ArrangeTokensInsertRowsAndCols(std::span<uint8_t> Data, int32_t First, int32_t Last, bool RelativeOnly,
                                    const TSheetInfo& SheetInfo, int32_t RowPos, int32_t RowCount, int32_t RowOffset,
                                    int32_t ColPos, int32_t ColCount, int32_t ColOffset) {
  WalkCopy(Data, First, Last, RelativeOnly, SheetInfo, false, {RowPos, RowCount, RowOffset, ColPos, ColCount, ColOffset},
           {});
}

void ArrangeTokensSheet(std::span<uint8_t> Data, int32_t First, int32_t Last, const TSheetInfo& SheetInfo) {
  WalkCopy(Data, First, Last, true, SheetInfo, true, {}, {});
}

void ArrangeTokensDeletedNames(std::span<uint8_t> Data, int32_t First, int32_t Last,
                               const std::vector<int32_t>& DeletedNames) {
  // A walk that moves nothing else: a copy onto no sheet by no offset.
  const TSheetInfo nowhere{-1, -1, {}, {}, nullptr};
  WalkCopy(Data, First, Last, true, nowhere, false, {}, {}, &DeletedNames);
}

void ArrangeTokensToCell(std::span<uint8_t> Data, int32_t First, int32_t Last, int32_t Row, int32_t Col) {
  const TSheetInfo zeros{0, 0, {}, {}, nullptr};
  WalkCopy(Data, First, Last, true, zeros, false, {}, {Row, Col});
}

}  // namespace qm::gridxls
