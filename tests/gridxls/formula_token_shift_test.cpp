// References in token arrays following inserted, deleted and copied rows
// and columns, copied sheets and expanded shared formulas. Formulas are
// written as text, shifted, and printed back.
#include <gtest/gtest.h>

#include "formula_fake_context.h"
#include "formula_test_bytes.h"
#include "gridxls/formula_parser.h"
#include "gridxls/formula_printer.h"
#include "gridxls/formula_token_shift.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::Hex;
using test::TokenBlock;

// Drives the functions that rewrite references inside stored formulas. A text is encoded into a
// block of a two-byte length followed by tokens, one of the shift functions changes the block in
// place from offset 2, and the result is printed back or compared byte by byte. The sheet
// callbacks and the printer use the same fake context, so a sheet entry added during a shift can
// be named when the formula is printed. The later tests write token bytes directly, for tokens and
// failures that formula text would not give.
class FormulaTokenShiftTest : public ::testing::Test {
 protected:
  // Formula and changed sheet are both sheet 0 unless a test says otherwise. GetSheet turns the
  // sheet index stored in a 3-D reference into a sheet number and throws for an unknown index.
  // SetSheet goes the other way by adding a one-sheet entry and returning its index.
  FormulaTokenShiftTest() {
    fSheetInfo.InsSheet = 0;
    fSheetInfo.FormulaSheet = 0;
    fSheetInfo.GetSheet = [this](uint16_t index) { return fContext.ExternSheets.at(index).first; };
    fSheetInfo.SetSheet = [this](uint16_t sheet) { return int32_t{fContext.AddExternSheet(sheet, sheet)}; };
  }
  std::vector<uint8_t> Encode(std::u16string_view text) {
    TParseString parser(std::u16string(text), &fContext, TFmReturnType::fmValue);
    parser.Parse();
    // TotalSize counts the length field as well, so the block can be filled from offset 0 and its
    // tokens begin at offset 2, where Print and the shift calls start.
    std::vector<uint8_t> block(parser.TotalSize());
    parser.CopyToPtr(block, 0);
    return block;
  }
  std::u16string Print(const std::vector<uint8_t>& block) { return FormulaTokensToText(block, 2, &fContext); }

  test::TFakeFormulaContext fContext;
  TSheetInfo fSheetInfo;
};

// Positions are 0-based and a negative count deletes. The offsets describe a copy instead, moving
// references by that many rows or columns. With relativeOnly off, absolute references move too.
struct TShiftCase {
  const char* name;
  std::u16string_view formula;
  int32_t rowPos, rowCount, rowOffset, colPos, colCount, colOffset;
  bool relativeOnly;
  std::u16string_view expected;
};

class FormulaShiftTableTest : public FormulaTokenShiftTest, public ::testing::WithParamInterface<TShiftCase> {};

TEST_P(FormulaShiftTableTest, MovesTheReferencesWithTheSheet) {
  const TShiftCase& c = GetParam();
  std::vector<uint8_t> block = Encode(c.formula);
  // Copy cases replace the fixture's sheet info, which names sheet 0 as the changed sheet, by one
  // made for -1, -1. Insertions and deletions keep the fixture's.
  if (c.rowOffset != 0 || c.colOffset != 0) fSheetInfo = test::SheetInfoFor(-1, -1);
  ArrangeTokensInsertRowsAndCols(block, 2, static_cast<int32_t>(block.size()), c.relativeOnly, fSheetInfo, c.rowPos,
                                 c.rowCount, c.rowOffset, c.colPos, c.colCount, c.colOffset);
  EXPECT_EQ(Print(block), c.expected);
}

// A6 is row 5 counted from 0, so two rows inserted at 5 make it A8, while A5 stays. Deleting five
// rows at 5 removes A6 to A10: A12 becomes A7, A7:A12 starts at the first row after the cut and
// becomes A6:A7, and an area wholly inside becomes #REF!. An area reaching the sheet's last row or
// column keeps that end, so A:A and B1:IV1 do not change.
INSTANTIATE_TEST_SUITE_P(
    Moves, FormulaShiftTableTest,
    ::testing::Values(
        // Rows inserted.
        TShiftCase{"InsertedRowsMoveCellsBelow", u"=A6", 5, 2, 0, 0, 0, 0, true, u"=A8"},
        TShiftCase{"InsertedRowsKeepCellsAbove", u"=A5", 5, 2, 0, 0, 0, 0, true, u"=A5"},
        TShiftCase{"InsertedRowPushesLastRowOff", u"=A65536", 0, 1, 0, 0, 0, 0, true, u"=#REF!"},
        TShiftCase{"InsertedRowsStretchArea", u"=A4:A8", 5, 2, 0, 0, 0, 0, true, u"=A4:A10"},
        TShiftCase{"WholeColumnKeepsLastRow", u"=A:A", 5, 2, 0, 0, 0, 0, true, u"=A:A"},
        TShiftCase{"EveryTokenKind", u"=SUM(A6,\"x\")&IF(1,A6:B7)&-1.5%", 5, 2, 0, 0, 0, 0, true,
                   u"=SUM(A8,\"x\")&IF(1,A8:B9)&-1.5%"},
        // Rows deleted (rows 5..9).
        TShiftCase{"DeletedCell", u"=A7", 5, -5, 0, 0, 0, 0, true, u"=#REF!"},
        TShiftCase{"CellBelowDeletedRows", u"=A12", 5, -5, 0, 0, 0, 0, true, u"=A7"},
        TShiftCase{"AreaLosesItsEnd", u"=A4:A8", 5, -5, 0, 0, 0, 0, true, u"=A4:A5"},
        TShiftCase{"DeletedArea", u"=A6:A8", 5, -5, 0, 0, 0, 0, true, u"=#REF!"},
        TShiftCase{"AreaLosesItsStart", u"=A7:A12", 5, -5, 0, 0, 0, 0, true, u"=A6:A7"},
        TShiftCase{"WholeColumnAfterDeletion", u"=A:A", 5, -5, 0, 0, 0, 0, true, u"=A:A"},
        // Columns inserted and deleted.
        TShiftCase{"InsertedColumnMovesCell", u"=C1", 0, 0, 0, 2, 1, 0, true, u"=D1"},
        TShiftCase{"InsertedColumnKeepsCellBefore", u"=B1", 0, 0, 0, 2, 1, 0, true, u"=B1"},
        TShiftCase{"WholeRowKeepsLastColumn", u"=B1:IV1", 0, 0, 0, 2, 1, 0, true, u"=B1:IV1"},
        TShiftCase{"DeletedColumnCell", u"=B1", 0, 0, 0, 1, -1, 0, true, u"=#REF!"},
        TShiftCase{"CellAfterDeletedColumn", u"=C1", 0, 0, 0, 1, -1, 0, true, u"=B1"},
        TShiftCase{"AreaShrinksWithDeletedColumn", u"=A1:C1", 0, 0, 0, 1, -1, 0, true, u"=A1:B1"},
        TShiftCase{"AreaAfterDeletedColumns", u"=D1:E2", 0, 0, 0, 1, -2, 0, true, u"=B1:C2"},
        TShiftCase{"DeletedColumnArea", u"=B1:B2", 0, 0, 0, 1, -1, 0, true, u"=#REF!"},
        TShiftCase{"WholeRowAfterDeletedColumn", u"=1:1", 0, 0, 0, 1, -1, 0, true, u"=1:1"},
        // Copies.
        TShiftCase{"CopiedDown", u"=A1", 0, 0, 1, 0, 0, 0, true, u"=A2"},
        TShiftCase{"AbsoluteStays", u"=$A$1+A$1", 0, 0, 1, 0, 0, 1, true, u"=$A$1+B$1"},
        TShiftCase{"CopiedAboveTheSheet", u"=A1", 0, 0, -1, 0, 0, 0, true, u"=#REF!"},
        TShiftCase{"ChartMovesAbsolute", u"=$A$1:$B$2", 0, 0, 1, 0, 0, 1, false, u"=$B$2:$C$3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormulaTokenShiftTest, Moves3dReferencesOnlyOnTheirOwnSheet) {
  std::vector<uint8_t> block = Encode(u"=Sheet2!A6+Sheet1!A6");
  fSheetInfo.InsSheet = 1;
  ArrangeTokensInsertRowsAndCols(block, 2, static_cast<int32_t>(block.size()), true, fSheetInfo, 5, 2, 0, 0, 0, 0);
  EXPECT_EQ(Print(block), u"='Sheet2'!A8+'Sheet1'!A6");
  // After the first shift the Sheet2 reference is A8, row 7 from 0, which is the last of the eight
  // rows deleted here. The reference to Sheet1 survives both calls because sheet 1 is the one
  // changed.
  ArrangeTokensInsertRowsAndCols(block, 2, static_cast<int32_t>(block.size()), true, fSheetInfo, 0, -8, 0, 0, 0, 0);
  EXPECT_EQ(Print(block), u"=#REF!+'Sheet1'!A6");
}

TEST_F(FormulaTokenShiftTest, PointsACopiedSheetsOwnReferencesAtTheCopy) {
  std::vector<uint8_t> block = Encode(u"=Sheet1!A1+Sheet2!B2");
  // Sheet 2 plays the copy of sheet 0, which holds the formula. Only references to sheet 0 are
  // redirected, so the one to Sheet2 (number 1) stays.
  fSheetInfo.InsSheet = 2;
  ArrangeTokensSheet(block, 2, static_cast<int32_t>(block.size()), fSheetInfo);
  EXPECT_EQ(Print(block), u"='My ''Q'' Sheet'!A1+'Sheet2'!B2");
}

TEST_F(FormulaTokenShiftTest, ExpandsASharedFormulaForItsCell) {
  // Shared formulas store relative parts as distances from the cell. For row 4, column 2 (C5), the
  // row FFFF is -1 and gives row 3, so the first token becomes C4. In the area the first row lacks
  // the relative flag and stays at 0, while the second corner becomes row 1 + 4 and column 1 + 2,
  // which is D6. The token codes change too, from 4C and 2D to the ordinary 44 and 25.
  std::vector<uint8_t> block = TokenBlock("4C FFFF 00C0  2D 0000 0100 0040 01C0  10");
  ArrangeTokensToCell(block, 2, static_cast<int32_t>(block.size()), 4, 2);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 2, block.end()), Hex("44 0300 02C0  25 0000 0500 0240 03C0  10"));
  EXPECT_EQ(Print(block), u"=C4,C$1:D6");
}

TEST_F(FormulaTokenShiftTest, MovesTheHostCellOfAnArrayFormula) {
  std::vector<uint8_t> block = TokenBlock("01 0500 0000");
  ArrangeTokensInsertRowsAndCols(block, 2, 7, true, fSheetInfo, 0, 2, 0, 0, 0, 0);
  EXPECT_EQ(block, TokenBlock("01 0700 0000"));
  // Row FFFF is the last row, so one inserted row pushes the host cell off the sheet. Unlike a
  // reference, this token has no #REF! form to fall back on, and the call throws with the token's
  // code.
  block = TokenBlock("01 FFFF 0000");
  try {
    ArrangeTokensInsertRowsAndCols(block, 2, 7, true, fSheetInfo, 0, 1, 0, 0, 0, 0);
    FAIL() << "a host cell pushed off the sheet was accepted";
  } catch (const ETokenException& e) {
    EXPECT_EQ(e.Token(), 0x01);
  }
  EXPECT_EQ(block, TokenBlock("01 FFFF 0000"));
}

// A token the walker cannot handle refuses the whole array: the references
// before it keep their old values.
TEST_F(FormulaTokenShiftTest, LeavesTheTokensAsTheyWereWhenOneIsRefused) {
  // The refused token 26 stands last on purpose. With two rows inserted at row 5, a walker that
  // wrote as it went would already have turned A6 and A7 into A8 and A9 before reaching it.
  const std::vector<uint8_t> original = TokenBlock("44 0500 00C0  44 0600 00C0  03  26 00000000 0000");
  const int32_t last = static_cast<int32_t>(original.size());
  const std::function<void(std::vector<uint8_t>&)> entryPoints[] = {
      [&](std::vector<uint8_t>& b) { ArrangeTokensInsertRowsAndCols(b, 2, last, true, fSheetInfo, 5, 2, 0, 0, 0, 0); },
      [&](std::vector<uint8_t>& b) { ArrangeTokensSheet(b, 2, last, fSheetInfo); },
      [&](std::vector<uint8_t>& b) { ArrangeTokensToCell(b, 2, last, 3, 3); }};
  for (const auto& shift : entryPoints) {
    std::vector<uint8_t> block = original;
    try {
      shift(block);
      // Records the failure without leaving the function, so the remaining entry points are still
      // tried.
      ADD_FAILURE() << "PtgMemArea was accepted";
    } catch (const ETokenException& e) {
      EXPECT_EQ(e.Token(), 0x26);
    }
    EXPECT_EQ(block, original);
  }
}

TEST_F(FormulaTokenShiftTest, RefusesRangesOutsideTheBlockAndCutTokens) {
  std::vector<uint8_t> block = TokenBlock("44 0500 00C0");
  EXPECT_EQ(test::MessageOf([&] { ArrangeTokensToCell(block, 2, 99, 0, 0); }), u"Error reading record");
  // The block is 7 bytes long and its one token needs offsets 2 to 6. An end of 99 lies beyond the
  // block and an end of 5 cuts the token after three bytes. Both must fail before a byte is
  // written.
  EXPECT_EQ(test::MessageOf([&] { ArrangeTokensToCell(block, 2, 5, 0, 0); }), u"Error reading record");
  EXPECT_EQ(block, TokenBlock("44 0500 00C0"));
}

}  // namespace
}  // namespace qm::gridxls
