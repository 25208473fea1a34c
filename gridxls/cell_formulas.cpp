// The cell store's formulas: formula text parsed into a FORMULA record of a
// cell and printed back from it, and the context both need, answered from
// the sheet's own cells (array formulas, data tables) and the workbook's
// globals (sheet names, defined names, the external-reference table).
#include "gridxls/biff_fields.h"
#include "gridxls/cell_store.h"
#include "gridxls/formula_parser.h"
#include "gridxls/formula_printer.h"
#include "gridxls/formula_record_cell.h"
#include "gridxls/formula_record_ranges.h"
#include "gridxls/formula_token_shift.h"
#include "gridxls/workbook_globals.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The FORMULA data before its token length: row, column, XF, result,
// options and the chain field.
constexpr int32_t kTokenLengthPos = FormulaRecordTokenOffset - 2;
// These two numbers serve just as the token reported when the attached record is missing.
constexpr int32_t kArrayToken = 0x01;
constexpr int32_t kTableToken = 0x02;

}  // namespace

// Gives null for a row past the stored ones, an absent cell or a cell that is not a formula. Row
// must not be negative, which callers check first; the record stays owned by the store.
const TFormulaRecord* TCellList::FormulaAt(int32_t Row, int32_t Col) const {
  if (Row >= Count()) return nullptr;
  TCellRecordList& cells = *Item(Row);
  int32_t index = 0;
  if (!cells.Find(Col, index)) return nullptr;
  return dynamic_cast<const TFormulaRecord*>(cells.Items(index));
}

// Parses and measures the formula before PlaceCell is called, so a syntax error or an overlong
// formula raises with the cell still as it was. An empty formula skips the parser and passes a
// null record to ReplaceCell.
void TCellList::AssignFormulaX(int32_t Row, int32_t Col, const std::u16string& Formula, const TXlsVariant& Value,
                               bool Options1904) {
  CheckRowCol(Row, Col);
  std::unique_ptr<TParseString> parser;
  if (!Formula.empty()) {
    parser = std::make_unique<TParseString>(Formula, this, TFmReturnType::fmValue);
    parser->Parse();
    // The parser's size includes the two-byte token length, which is why it is added to
    // kTokenLengthPos and not to the token offset.
    if (kTokenLengthPos + parser->TotalSize() > MaxRecordDataSize) RaiseXls(msg::FormulaTooLong, {Formula});
  }
  const TCellPlace place = PlaceCell(Row, Col);
  std::unique_ptr<TCellRecord> record;
  if (parser) {
    // The record is made at its final size with the XF from place; its token area is filled by the
    // copy that follows.
    auto formula = TFormulaRecord::CreateFromData(
        xlr::FORMULA, static_cast<uint16_t>(kTokenLengthPos + parser->TotalSize()), static_cast<uint16_t>(Row),
        static_cast<uint16_t>(Col), place.XF, Value, Options1904);
    // Writes the token length and the tokens in one go, and must come before the record is moved
    // from.
    parser->CopyToPtr(formula->Data(), kTokenLengthPos);
    record = std::move(formula);
  }
  ReplaceCell(Row, Col, place, std::move(record));
}

void TCellList::SetFormula(int32_t Row, int32_t Col, const std::u16string& Formula) {
  // The empty variant stands as the formula's result, as none is known here.
  AssignFormulaX(Row, Col, Formula, TXlsVariant{}, false);
}

std::u16string TCellList::GetFormula(int32_t Row, int32_t Col) const {
  CheckRowCol(Row, Col);
  const TFormulaRecord* formula = FormulaAt(Row, Col);
  // A cell without a formula gives an empty text, not an error.
  if (formula == nullptr) return {};
  return FormulaTokensToText(formula->Data(), FormulaRecordTokenOffset, this);
}

namespace {

// The ARRAY or TABLE record of the formula at the cell, found by Attached.
template <class TAttached>
std::span<const uint8_t> AttachedRecord(const TFormulaRecord* Formula, int32_t Row, int32_t Col, int32_t Token,
                                        TAttached* (TFormulaRecord::*Attached)() const) {
  // The member pointer lets array formulas and data tables share these checks: no formula at the
  // cell is one error, a formula without the attached record another, which names the cell and the
  // token. The span returned is a view of the record's data and lasts no longer than that record.
  if (Formula == nullptr) RaiseXls(msg::SharedFormulaNotFound);
  const TAttached* record = (Formula->*Attached)();
  if (record == nullptr) RaiseXls(msg::UnsupportedFormula, {int64_t{Row}, int64_t{Col}, int64_t{Token}});
  return record->Data();
}

}  // namespace

std::span<const uint8_t> TCellList::ArrayFormula(int32_t Row, int32_t Col) const {
  // Unlike GetFormula, which returns an empty text, this raises for a row beyond the stored ones.
  if (Row < 0 || Row >= Count()) RaiseXls(msg::InvalidRow, {int64_t{Row}});
  CheckRowCol(Row, Col);
  return AttachedRecord(FormulaAt(Row, Col), Row, Col, kArrayToken, &TFormulaRecord::ArrayRecord);
}

std::span<const uint8_t> TCellList::TableFormula(int32_t Row, int32_t Col) const {
  if (Row < 0 || Row >= Count()) RaiseXls(msg::InvalidRow, {int64_t{Row}});
  CheckRowCol(Row, Col);
  return AttachedRecord(FormulaAt(Row, Col), Row, Col, kTableToken, &TFormulaRecord::TableRecord);
}

std::u16string TCellList::GetName(int32_t ExternSheet, int32_t NameIndex) const {
  return FGlobals.References().GetName(ExternSheet, NameIndex, FGlobals.Names());
}

std::u16string TCellList::GetSheetName(int32_t ExternSheet) const {
  // The reference table gets a callback for sheet names, so it can ask for the name of a sheet by
  // index without knowing the globals.
  return FGlobals.References().GetSheetName(ExternSheet, [this](int32_t Index) { return FGlobals.SheetName(Index); });
}

// Searches in workbook order and stops at the first match. Sheet is a 0-based index, or -1 when
// the result is false.
bool TCellList::FindSheet(std::u16string_view Name, int32_t& Sheet) const {
  for (int32_t i = 0; i < FGlobals.SheetCount(); ++i)
    if (CompareSheetNames(FGlobals.SheetName(i), Name) == 0) {
      Sheet = i;
      return true;
    }
  Sheet = -1;
  return false;
}

uint16_t TCellList::AddExternSheet(int32_t FirstSheet, int32_t LastSheet) {
  return FGlobals.References().AddSheet(FGlobals.SheetCount(), FirstSheet, LastSheet);
}

// Differs from ArrangeDeletedNames just in the token function; the walk, the token bounds and the
// error handling are in ArrangeFormulaTokens.
void TCellList::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  ArrangeFormulaTokens([&](std::span<uint8_t> data, int32_t first, int32_t last) {
    ArrangeTokensSheet(data, first, last, SheetInfo);
  });
}

void TCellList::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  ArrangeFormulaTokens([&](std::span<uint8_t> data, int32_t first, int32_t last) {
    ArrangeTokensDeletedNames(data, first, last, DeletedNames);
  });
}

// Visits the formula cells row by row and lets arrange edit their tokens in place; through a span
// it can change bytes but not the record's length.
void TCellList::ArrangeFormulaTokens(const std::function<void(std::span<uint8_t>, int32_t, int32_t)>& arrange) {
  for (const auto& cells : Entries())
    for (int32_t i = 0; i < cells->Count(); ++i) {
      auto* formula = dynamic_cast<TFormulaRecord*>(cells->Items(i));
      if (formula == nullptr) continue;
      std::span<uint8_t> data = formula->Data();
      try {
        // The bounds are offsets into the whole record data, last being one past the final token
        // byte: a stored length of 7 gives last = first + 7.
        arrange(data, FormulaRecordTokenOffset, FormulaRecordTokenOffset + GetWord(data, kTokenLengthPos));
      } catch (const ETokenException& e) {
        // The token exception does not know the cell, so it is raised anew with row and column.
        // Cells visited earlier keep their changes.
        RaiseXls(msg::UnsupportedFormula,
                 {int64_t{formula->Row()}, int64_t{formula->Column()}, int64_t{e.Token()}});
      }
    }
}

}  // namespace qm::gridxls
