// FORMULA, SHRFMLA, ARRAY and TABLE records: cached results, text results
// cut into STRING and CONTINUE records, shared formulas taken in, moves,
// copies and malformed data.
#include <gtest/gtest.h>

#include "formula_test_bytes.h"
#include "gridxls/biff_fields.h"
#include "gridxls/formula_record_cell.h"
#include "gridxls/formula_record_result.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::Hex;
using test::MessageOf;

// A FORMULA at row 4, column 2 with the given result bytes and tokens.
std::vector<uint8_t> FormulaData(std::string_view result, std::string_view tokens, std::string_view extra = "") {
  // Row 4, column 2 and the format word 15 fill bytes 0 to 5. The eight result bytes follow at 6,
  // the options at 14, four more bytes at 16 and the token length at 20, so the first token is at
  // 22. The tests below rely on these offsets.
  std::vector<uint8_t> data = Hex("0400 0200 0F00");
  const std::vector<uint8_t> resultBytes = Hex(result);
  data.insert(data.end(), resultBytes.begin(), resultBytes.end());
  // The options are left at zero so that a bit found set later must have come from the record
  // itself.
  const std::vector<uint8_t> rest = Hex("0000 00000000");
  data.insert(data.end(), rest.begin(), rest.end());
  const std::vector<uint8_t> block = test::TokenBlock(tokens, extra);
  data.insert(data.end(), block.begin(), block.end());
  return data;
}

constexpr std::string_view kOne = "1E 0100";  // =1

struct TResultCase {
  const char* bytes;
  TXlsVariant value;
};

TEST(FormulaRecordTest, DecodesTheCachedResult) {
  // When the last two bytes are FFFF the result is not a number: the first byte gives the kind and
  // the third the value. Kind 0 is text, empty here because the text is kept apart from these
  // bytes; 1 is a boolean, 2 an error code and 3 empty. The unknown error code 0x63 and the
  // unknown kind 9 both read as empty rather than failing.
  const TResultCase cases[] = {
      {"000000000000F83F", 1.5},
      {"020007000000FFFF", std::u16string(u"#DIV/0!")},
      {"02002A000000FFFF", std::u16string(u"#N/A")},
      {"020063000000FFFF", TXlsVariant()},
      {"000000000000FFFF", std::u16string()},
      {"010001000000FFFF", true},
      {"010000000000FFFF", false},
      {"030000000000FFFF", TXlsVariant()},
      {"090000000000FFFF", TXlsVariant()},
  };
  for (const auto& c : cases) {
    TFormulaRecord record(xlr::FORMULA, FormulaData(c.bytes, kOne));
    EXPECT_EQ(record.GetValue(), c.value) << c.bytes;
    EXPECT_EQ(GetWord(record.Data(), 14) & 2, 2) << "a loaded formula is calculated on load";
  }
}

TEST(FormulaRecordTest, StoresValuesGivenToANewRecord) {
  // The final argument selects the 1904 date system, whose day numbers are 1462 lower: 40000 is
  // stored as 38538. The value comes back as a plain number, since the result bytes do not say
  // that it was a date.
  auto dated = TFormulaRecord::CreateFromData(xlr::FORMULA, 30, 1, 1, 15, TXlsDate{40000}, true);
  EXPECT_EQ(GetDouble(dated->Data(), 6), 40000 - 1462);
  EXPECT_EQ(dated->GetValue(), TXlsVariant(40000.0 - 1462));

  // The eight result bytes can only mark that a text exists; the record holds the characters
  // beside its data.
  auto text = TFormulaRecord::CreateFromData(xlr::FORMULA, 30, 1, 1, 15, std::u16string(u"ab"), false);
  EXPECT_TRUE(HasTextResult(text->Data()));
  EXPECT_EQ(text->GetValue(), TXlsVariant(std::u16string(u"ab")));

  auto flag = TFormulaRecord::CreateFromData(xlr::FORMULA, 30, 1, 1, 15, true, false);
  EXPECT_EQ(DecodeFormulaResult(flag->Data()), TXlsVariant(true));

  // An empty value is written as the number 0, while GetValue still reports it as empty.
  auto empty = TFormulaRecord::CreateFromData(xlr::FORMULA, 30, 1, 1, 15, TXlsVariant(), false);
  EXPECT_TRUE(VarIsEmpty(empty->GetValue()));
  EXPECT_EQ(GetDouble(empty->Data(), 6), 0);
}

// The STRING record spends three bytes on the length and option byte, so its 8219 bytes hold 8216
// characters. The other 1784 go into the CONTINUE after an option byte of its own. The total size
// must count all three headers, or the sizes computed for saving would not match the bytes
// written.
TEST(FormulaRecordTest, WritesATextResultAsStringAndContinueRecords) {
  auto record = TFormulaRecord::CreateFromData(xlr::FORMULA, 25, 0, 0, 15, std::u16string(10000, u'x'), false);
  const test::TBytes bytes = test::SavedBytes(*record);
  const auto spans = test::RecordSpans(bytes);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].Id, xlr::FORMULA);
  EXPECT_EQ(spans[1].Id, xlr::STRING);
  EXPECT_EQ(spans[1].Size, 8219);
  EXPECT_EQ(spans[2].Id, xlr::CONTINUE);
  EXPECT_EQ(spans[2].Size, 1 + 1784);
  EXPECT_EQ(bytes[spans[2].DataPos], 0) << "a CONTINUE starts with the string's option byte";
  EXPECT_EQ(record->TotalSize(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(record->TotalSizeNoHeaders(), static_cast<int32_t>(bytes.size()) - 3 * RecordHeaderSize);

  // Wide text splits between characters.
  const auto parts = TextResultRecords(std::u16string(5000, u'\u0100'));
  ASSERT_EQ(parts.size(), 2u);
  // Taking off the three leading bytes of a STRING, or the one of a CONTINUE, must leave an even
  // count, as each wide character takes two bytes.
  EXPECT_EQ((parts[0].size() - 3) % 2, 0u);
  EXPECT_EQ(parts[1][0], 1);
  EXPECT_EQ((parts[1].size() - 1) % 2, 0u);
}

TEST(FormulaRecordTest, ReadsItsTextResultBackFromTheStringRecord) {
  auto record = TFormulaRecord::CreateFromData(xlr::FORMULA, 25, 0, 0, 15, std::u16string(u"h\u00e9llo"), false);
  test::TBytes stream = test::SavedBytes(*record);
  test::AppendRecord(stream, xlr::EOF_, {});
  test::TRecordStream input(stream);
  auto records = input.LoadAll();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(StringRecordText(*records[1]), u"h\u00e9llo");
}

// The key packs the host cell as column times 65536 plus row, so row 3 and column 2 give 0x20003.
// One extra byte behind the pointer token is enough for IsExp to say no.
TEST(FormulaRecordTest, RecognisesOnlyAPlainPointerToASharedFormula) {
  uint32_t key = 0;
  TFormulaRecord exp(xlr::FORMULA, FormulaData("0000000000000000", "01 0300 0200"));
  ASSERT_TRUE(exp.IsExp(key));
  EXPECT_EQ(key, (2u << 16) | 3u);
  TFormulaRecord longer(xlr::FORMULA, FormulaData("0000000000000000", "01 0300 0200", "00"));
  EXPECT_FALSE(longer.IsExp(key));
  TFormulaRecord plain(xlr::FORMULA, FormulaData("0000000000000000", kOne));
  EXPECT_FALSE(plain.IsExp(key));
}

TEST(FormulaRecordTest, TakesInASharedFormulaForItsOwnCell) {
  TFormulaRecord record(xlr::FORMULA, FormulaData("0000000000000000", "01 0300 0200"));
  // SHRFMLA data: range, 2 bytes, then =C(row-1) as a relative reference.
  std::vector<uint8_t> shared = Hex("0300 0600 02 02 0000");
  // 4C holds offsets from the cell that uses the formula: FFFF is row -1 and 00 is column 0. For
  // the cell at row 4, column 2 this becomes the plain reference 44 with row 3 and column 2,
  // keeping the relative flags C0.
  const std::vector<uint8_t> block = test::TokenBlock("4C FFFF 00C0");
  shared.insert(shared.end(), block.begin(), block.end());
  record.MixShared(shared);
  // The token block starts at byte 8 in the shared record and at byte 20 in the formula, hence 12
  // bytes more.
  EXPECT_EQ(record.DataSize(), shared.size() + 12);
  EXPECT_EQ(std::vector<uint8_t>(record.Data().begin() + 20, record.Data().end()),
            test::TokenBlock("44 0300 02C0"));

  const std::vector<uint8_t> before(record.Data().begin(), record.Data().end());
  // The length announces nine token bytes and one is present. The bad block must be refused before
  // the record is touched, so the earlier formula survives whole.
  EXPECT_EQ(MessageOf([&] { record.MixShared(Hex("0300 0600 02 02 0000 0900 44")); }),
            u"Record with ID 0x4BC is invalid");
  EXPECT_EQ(std::vector<uint8_t>(record.Data().begin(), record.Data().end()), before);
}

// A copy may compute something else, so it drops the cached text, stores #NULL! as its result
// bytes and clears the four bytes at 16. The table record is duplicated, not shared, so that
// moving one formula leaves the other's table alone.
TEST(FormulaRecordTest, CopiesForgetTheirResult) {
  auto record = TFormulaRecord::CreateFromData(xlr::FORMULA, 25, 0, 0, 15, std::u16string(u"text"), false);
  SetCardinal(record->Data(), 16, 77);
  record->SetTableRecord(std::make_unique<TTableRecord>(xlr::TABLE, std::vector<uint8_t>(16)));
  std::unique_ptr<TBaseRecord> copy = record->CopyTo();
  auto& formula = static_cast<TFormulaRecord&>(*copy);
  EXPECT_EQ(formula.GetValue(), TXlsVariant());
  EXPECT_EQ(DecodeFormulaResult(formula.Data()), TXlsVariant(std::u16string(u"#NULL!")));
  EXPECT_EQ(GetCardinal(formula.Data(), 16), 0u);
  ASSERT_NE(formula.TableRecord(), nullptr);
  EXPECT_NE(formula.TableRecord(), record->TableRecord());
  EXPECT_EQ(formula.TotalSize(), RecordHeaderSize + 25 + RecordHeaderSize + 16) << "no STRING record";

  // Passing true makes the original drop its text as well, so its size shrinks to that of the
  // copy.
  EXPECT_EQ(record->FixTotalSize(true), RecordHeaderSize + 25 + RecordHeaderSize + 16);
  EXPECT_EQ(record->GetValue(), TXlsVariant());
}

TEST(FormulaRecordTest, MovesItsReferencesAndTableWithInsertedRows) {
  // =C2 at row 4, column 2, with a data table over rows 4..6.
  TFormulaRecord record(xlr::FORMULA, FormulaData("0000000000000000", "44 0100 02C0"));
  record.SetTableRecord(std::make_unique<TTableRecord>(xlr::TABLE, Hex("0400 0600 02 03 0000 0100 0100 FFFF FFFF")));
  // Two rows go in before row 1, so every row from 1 on moves by two: the formula from 4 to 6, its
  // reference from 1 to 3 and the table from 4..6 to 6..8.
  record.ArrangeInsertRowsAndCols(1, 2, 0, 0, test::SheetInfoFor(0, 0));
  EXPECT_EQ(record.Row(), 6);
  // Byte 22 is the token's id, so the row it refers to starts one byte later.
  EXPECT_EQ(GetWord(record.Data(), 22 + 1), 3);
  const auto table = record.TableRecord()->Data();
  EXPECT_EQ(GetWord(table, 0), 6);
  EXPECT_EQ(GetWord(table, 2), 8);
  EXPECT_EQ(GetWord(table, 8), 3) << "row input cell";
  // 0xFFFF marks an absent cell and must not be shifted; adding 2 would wrap it to row 1.
  EXPECT_EQ(GetWord(table, 12), 0xFFFF) << "an absent input cell stays absent";

  // Another sheet's rows move the references to it only.
  TFormulaRecord other(xlr::FORMULA, FormulaData("0000000000000000", "44 0100 02C0"));
  other.SetTableRecord(std::make_unique<TTableRecord>(xlr::TABLE, Hex("0400 0600 02 03 0000 0100 0100 FFFF FFFF")));
  other.ArrangeInsertRowsAndCols(1, 2, 0, 0, test::SheetInfoFor(1, 0));
  EXPECT_EQ(GetWord(other.TableRecord()->Data(), 0), 4);
}

TEST(FormulaRecordTest, NamesTheCellOfAFormulaItCannotMove) {
  // PtgMemArea cannot be moved.
  TFormulaRecord record(xlr::FORMULA, FormulaData("0000000000000000", "26 00000000 0000"));
  // The message counts from 1 and uses the row after the move: 4 becomes 5 and is shown as 6, and
  // column 2 is shown as 3.
  EXPECT_EQ(MessageOf([&] { record.ArrangeInsertRowsAndCols(0, 1, 0, 0, test::SheetInfoFor(0, 0)); }),
            u"Formula at Row 6, column 3 is not supported. Token Id: 0x26");
}

TEST(TableRecordTest, InputCellsPushedOffTheSheetBecomeAbsent) {
  TTableRecord table(xlr::TABLE, Hex("0400 0600 02 03 0000 0500 0100 0200 0300"));
  EXPECT_EQ(GetWord(table.Data(), 6), 3) << "options get bits 0 and 1";
  // Moving up by three takes the range from row 4 to 1 and the first input cell from 5 to 2. The
  // second would land on row -1, so both its row and its column become 0xFFFF.
  table.ArrangeCopyRowsAndCols(-3, 0);
  EXPECT_EQ(GetWord(table.Data(), 0), 1);
  EXPECT_EQ(GetWord(table.Data(), 8), 2);
  EXPECT_EQ(GetWord(table.Data(), 12), 0xFFFF);
  EXPECT_EQ(GetWord(table.Data(), 14), 0xFFFF);

  const std::vector<uint8_t> before(table.Data().begin(), table.Data().end());
  // Adding 253 columns takes the first column from 2 to 255, which still fits, but the last from 3
  // to 256. Both ends must be checked before either is written, or the failed call would leave a
  // half-moved range.
  EXPECT_EQ(MessageOf([&] { table.ArrangeInsertRowsAndCols(0, 0, 0, 253); }),
            u"Too many entries for this kind of record (256 out of a maximum of 255)");
  EXPECT_EQ(std::vector<uint8_t>(table.Data().begin(), table.Data().end()), before);
}

struct TMalformedCase {
  uint16_t id;
  const char* data;
};

TEST(FormulaRecordTest, RefusesRecordsWhoseTokensDoNotFit) {
  // The cases cover a length cut to one byte, lengths larger than the tokens present, a shared
  // formula that ends before its length, and a table of 14 bytes where 16 are needed.
  const TMalformedCase cases[] = {
      {xlr::FORMULA, "0000 0000 0F00 0000000000000000 0000 00000000 00"},
      {xlr::FORMULA, "0000 0000 0F00 0000000000000000 0000 00000000 0500 1E"},
      {xlr::SHRFMLA, "0000 0000 00 00 0000 0300 44"},
      {xlr::SHRFMLA, "0000 0000 00 00"},
      {xlr::ARRAY, "0000 0000 00 00 0000 00000000 0100"},
      {xlr::TABLE, "0000 0000 00 00 0000 0000 0000 0000"},
  };
  for (const auto& c : cases) {
    const auto make = [&] {
      // Each branch builds a temporary just to run its constructor, because the check happens
      // there and not on first use.
      switch (c.id) {
        case xlr::FORMULA: TFormulaRecord(c.id, Hex(c.data)); break;
        case xlr::SHRFMLA: TShrFmlaRecord(c.id, Hex(c.data)); break;
        case xlr::ARRAY: TArrayRecord(c.id, Hex(c.data)); break;
        default: TTableRecord(c.id, Hex(c.data));
      }
    };
    EXPECT_NE(MessageOf(make).find(u"is invalid"), std::u16string::npos) << c.data;
  }
}

TEST(ShrFmlaRecordTest, CopiesKeepTheHostCell) {
  TShrFmlaRecord shared(xlr::SHRFMLA, Hex("0300 0600 02 05 0000 0300 1E 0100"));
  // The key is a member beside the record data, so copying the bytes alone would lose it. It uses
  // the packing that IsExp returns, which lets a pointer formula be matched to its shared formula.
  shared.Key = (2u << 16) | 3u;
  EXPECT_EQ(shared.FirstRow(), 3);
  EXPECT_EQ(shared.LastRow(), 6);
  EXPECT_EQ(shared.FirstCol(), 2);
  EXPECT_EQ(shared.LastCol(), 5);
  std::unique_ptr<TBaseRecord> copy = shared.CopyTo();
  EXPECT_EQ(static_cast<TShrFmlaRecord&>(*copy).Key, shared.Key);
}

}  // namespace
}  // namespace qm::gridxls
