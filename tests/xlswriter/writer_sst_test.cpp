// The shared string table: de-duplication, character forms, and the split
// of long tables into CONTINUE records, checked by a strict reader that
// refuses a string header cut from its first character.
#include <gtest/gtest.h>

#include <optional>

#include "writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_sst.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// Checks how TSharedStringTable stores entries and cuts them into records. Entries come from
// MakeSSTEntry or are built byte by byte by PlainEntry, WideEntry and RichEntry; WriteTable turns
// a table into parsed records, and ReadBack passes those through TStrictSSTReader. The reader
// keeps a record index and a position that move together, and it reports the first layout error
// instead of recovering, so a string cut in the wrong place fails the test.
constexpr uint16_t kSST = kRecordSST;

// Text is UTF-16 whichever form was stored, Option is the byte from the string's own header, and
// Runs is the raw runs end to end, four bytes each.
struct TReadString {
  uint8_t Option = 0;
  std::u16string Text;
  std::string Runs;
};

// Reads SST and its CONTINUE records the way the format lays them out. A
// header or a run that does not lie whole in one record, or a CONTINUE
// that goes on with characters without an option byte, is an error.
class TStrictSSTReader {
 public:
  explicit TStrictSSTReader(const std::vector<TRecord>& ARecords) {
    for (const TRecord& record : ARecords) {
      if (record.Id == kSST) FBodies.push_back(record.Body);
      else if (record.Id == kRecordCONTINUE && !FBodies.empty()) FBodies.push_back(record.Body);
      else if (!FBodies.empty()) break;
    }
  }

  // A reader serves one Read, because the position is set anew here but the record index is not.
  // On failure the result is empty and AError says why.
  std::optional<std::vector<TReadString>> Read(std::string& AError) {
    if (FBodies.empty() || FBodies[0].size() < 8) return Fail(AError, "no SST");
    const uint32_t unique = U32At(FBodies[0], 4);
    FPos = 8;
    std::vector<TReadString> strings;
    for (uint32_t i = 0; i < unique; ++i) {
      // A string that starts exactly at a record boundary begins at byte 0 of the CONTINUE, with
      // no option byte before its header.
      if (FPos == FBodies[FRecord].size() && !NextRecord()) return Fail(AError, "table ends early");
      const std::string& body = FBodies[FRecord];
      if (FPos + 3 > body.size()) return Fail(AError, "string header split at string " + std::to_string(i));
      TReadString s;
      const uint16_t count = U16At(body, FPos);
      s.Option = static_cast<uint8_t>(body[FPos + 2]);
      FPos += 3;
      uint16_t runs = 0;
      if ((s.Option & 0x08) != 0) {
        if (FPos + 2 > body.size()) return Fail(AError, "rich header split at string " + std::to_string(i));
        runs = U16At(body, FPos);
        FPos += 2;
      }
      // An empty string may end a record, since it has no characters to be parted from.
      if (count > 0 && FPos == body.size())
        return Fail(AError, "header parted from its characters at string " + std::to_string(i));
      bool wide = (s.Option & 0x01) != 0;
      while (s.Text.size() < count) {
        if (FPos == FBodies[FRecord].size()) {
          if (!NextRecord()) return Fail(AError, "characters run past the table");
          // Characters resumed in a CONTINUE follow a fresh option byte, whose low bit sets their
          // width from here on. One string may therefore mix both widths, and its text starts at
          // byte 1.
          wide = (static_cast<uint8_t>(FBodies[FRecord][0]) & 0x01) != 0;
          FPos = 1;
        }
        const std::string& chars = FBodies[FRecord];
        const size_t size = wide ? 2 : 1;
        if (FPos + size > chars.size()) return Fail(AError, "character split at string " + std::to_string(i));
        // The cast to uint8_t keeps a compressed 0xE9 as U+00E9; a signed char would extend it to
        // U+FFE9.
        s.Text += wide ? static_cast<char16_t>(U16At(chars, FPos)) : static_cast<char16_t>(static_cast<uint8_t>(chars[FPos]));
        FPos += size;
      }
      for (uint16_t r = 0; r < runs; ++r) {
        // Unlike characters, runs go on at byte 0 of the next record.
        if (FPos == FBodies[FRecord].size() && !NextRecord()) return Fail(AError, "runs run past the table");
        if (FPos + 4 > FBodies[FRecord].size()) return Fail(AError, "run split at string " + std::to_string(i));
        s.Runs += FBodies[FRecord].substr(FPos, 4);
        FPos += 4;
      }
      strings.push_back(std::move(s));
    }
    return strings;
  }

 private:
  bool NextRecord() {
    if (FRecord + 1 >= FBodies.size()) return false;
    ++FRecord;
    FPos = 0;
    return true;
  }
  static std::nullopt_t Fail(std::string& AError, const std::string& AWhy) {
    AError = AWhy;
    return std::nullopt;
  }

  std::vector<std::string> FBodies;
  size_t FRecord = 0;
  size_t FPos = 0;
};

std::string PlainEntry(size_t ALength, char AFill) {
  std::string entry;
  FmtAppendU16(entry, static_cast<uint16_t>(ALength));
  FmtAppendU8(entry, 0);
  entry.append(ALength, AFill);
  return entry;
}

std::string WideEntry(const std::u16string& AText) {
  std::string entry;
  FmtAppendU16(entry, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(entry, 1);
  AppendUTF16LE(entry, AText);
  return entry;
}

// Option 0x09 joins the rich bit 0x08 and the UTF-16 bit 0x01. The entry takes 5 + 2 * length + 4
// * ARuns bytes. Runs may start past the end of the text, as the reader only collects their bytes.
std::string RichEntry(const std::u16string& AText, uint16_t ARuns) {
  std::string entry;
  FmtAppendU16(entry, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(entry, 0x09);
  FmtAppendU16(entry, ARuns);
  AppendUTF16LE(entry, AText);
  for (uint16_t r = 0; r < ARuns; ++r) {
    FmtAppendU16(entry, r);
    FmtAppendU16(entry, 1);
  }
  return entry;
}

std::vector<TRecord> WriteTable(const TSharedStringTable& ATable) {
  TBiffRecordWriter records;
  ATable.Write(records);
  return ParseRecords(records.Bytes());
}

// An unreadable table gives an empty vector, so callers assert the size before they index.
std::vector<TReadString> ReadBack(const TSharedStringTable& ATable) {
  std::string error;
  const std::vector<TRecord> records = WriteTable(ATable);
  for (const TRecord& record : records) EXPECT_LE(record.Body.size(), kMaxRecordBodySize);
  auto strings = TStrictSSTReader(records).Read(error);
  EXPECT_TRUE(strings.has_value()) << error;
  return strings.value_or(std::vector<TReadString>{});
}

TEST(WriterSST, EqualStringsShareOneEntryAndCountsAreEntries) {
  TSharedStringTable table;
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(table.AddEntry(MakeSSTEntry(TCellValue(u"same"))), 0u);
  EXPECT_EQ(table.Count(), 1);
  const std::vector<TRecord> records = WriteTable(table);
  // Both counts in the header are 1 although 1000 additions were made, so the first does not count
  // uses.
  EXPECT_EQ(U32At(records[0].Body, 0), 1u);
  EXPECT_EQ(U32At(records[0].Body, 4), 1u);
}

TEST(WriterSST, EntriesKeepTheCharacterFormOfTheirValue) {
  SetXLSCodePage(1252);
  // 8-bit text whose characters all lie below U+0100 is compressed.
  EXPECT_EQ(MakeSSTEntry(TCellValue("caf\xE9")), Bytes({4, 0, 0, 'c', 'a', 'f', 0xE9}));
  // 0x80 is the euro sign in code page 1252: above U+00FF, so UTF-16.
  EXPECT_EQ(MakeSSTEntry(TCellValue("\x80")), Bytes({1, 0, 1, 0xAC, 0x20}));
  EXPECT_EQ(MakeSSTEntry(TCellValue(u"ab")), Bytes({2, 0, 1, 'a', 0, 'b', 0}));
  EXPECT_EQ(MakeSSTEntry(TCellValue::OleStr(u"ab")), Bytes({2, 0, 1, 'a', 0, 'b', 0}));
  EXPECT_EQ(MakeSSTEntry(TCellValue(2.5)), "");
  // Compressed characters are the low bytes of the converted text, not the
  // 8-bit bytes: 0xA8 is U+00D8 in code page 1257.
  SetXLSCodePage(1257);
  EXPECT_EQ(MakeSSTEntry(TCellValue("\xA8")), Bytes({1, 0, 0, 0xD8}));
  // MakeSSTEntry takes the code page from this shared setting, so it must be put back for the
  // checks that follow.
  SetXLSCodePage(1252);

  TSharedStringTable table;
  EXPECT_EQ(table.AddEntry(MakeSSTEntry(TCellValue("ab"))), 0u);
  // Entries are equal only byte for byte, so the same text in 8-bit and UTF-16 form takes two
  // places.
  EXPECT_EQ(table.AddEntry(MakeSSTEntry(TCellValue(u"ab"))), 1u);
  EXPECT_EQ(table.AddEntry(MakeSSTEntry(TCellValue("ab"))), 0u);
}

TEST(WriterSST, RichFormatGivesRunsInTheCellsOwnFontAndANewFontRecord) {
  TXLSFile file;
  auto cell = file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0);
  cell->SetValue(u"Hello world");
  // The range counts characters from 1, both ends included: 7-11 is "world", whose run starts at 6
  // counted from 0. It reaches the end of the text, so no closing run is needed.
  cell->SetRichFormat("7-11(style:b;);");
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(1, 0)->SetValue(u"Hello world");
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  std::string error;
  const auto strings = TStrictSSTReader(records).Read(error);
  ASSERT_TRUE(strings.has_value()) << error;
  ASSERT_EQ(strings->size(), 2u) << "the rich and the plain text are two entries";
  EXPECT_EQ((*strings)[0].Option, 0x09);
  EXPECT_EQ((*strings)[0].Text, u"Hello world");
  EXPECT_EQ((*strings)[0].Runs, Bytes({6, 0, 1, 0}));  // from "world" on, in the new bold font
  EXPECT_EQ((*strings)[1].Option, 0x01);
  EXPECT_EQ(CountRecords(records, kRecordFONT), 2u);
}

TEST(WriterSST, ALongUTF16StringContinuesBetweenWholeCharacters) {
  TSharedStringTable table;
  table.AddEntry(PlainEntry(8000, 'p'));
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char16_t>(0x0400 + i % 200);
  table.AddEntry(WideEntry(text));
  const std::vector<TRecord> records = WriteTable(table);
  // The two entries need 8 + 8003 + 10003 = 18014 bytes, more than two bodies of 8224 can hold.
  // Characters from U+0400 up cannot be compressed.
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[1].Id, kRecordCONTINUE);
  EXPECT_EQ(static_cast<uint8_t>(records[1].Body[0]), 1);
  EXPECT_EQ(records[1].Body.size() % 2, 1u);  // option byte + whole characters
  const std::vector<TReadString> strings = ReadBack(table);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].Text, text);
}

// A first string moves the start of the second to every offset around the
// end of the SST record, for every header size.
struct TSplitCase {
  const char* Name;
  bool Wide;
  uint16_t Runs;  // 0: a plain string
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const TSplitCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class WriterSSTSplit : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(WriterSSTSplit, EveryStartOffsetNearTheRecordEndReadsBack) {
  const TSplitCase& split = GetParam();
  // The hex escape ends only because "l" is no hex digit; a letter from a to f there would join
  // it.
  const std::u16string text = u"\x0416long text that crosses the end";
  for (size_t start = 8215; start <= kMaxRecordBodySize; ++start) {
    TSharedStringTable table;
    // The table header takes 8 bytes and the filler's own header 3, so the second string would
    // start at exactly this offset. At 8222 its header no longer fits, at 8221 a 3-byte header
    // fits without any character, and at 8224 the record is full.
    table.AddEntry(PlainEntry(start - 8 - 3, 'x'));
    std::string second;
    if (split.Runs > 0) second = RichEntry(text, split.Runs);
    else if (split.Wide) second = WideEntry(text);
    else second = PlainEntry(40, 'y');
    table.AddEntry(second);
    // A short last string shows that the reader is still in step after the split one.
    table.AddEntry(PlainEntry(3, 'z'));
    const std::vector<TReadString> strings = ReadBack(table);
    ASSERT_EQ(strings.size(), 3u) << "start " << start;
    EXPECT_EQ(strings[1].Text, split.Runs > 0 || split.Wide ? text : std::u16string(40, u'y')) << "start " << start;
    EXPECT_EQ(strings[1].Runs.size(), split.Runs * 4u) << "start " << start;
    EXPECT_EQ(strings[2].Text, u"zzz") << "start " << start;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, WriterSSTSplit,
                         ::testing::Values(TSplitCase{"plain", false, 0}, TSplitCase{"utf16", true, 0},
                                           TSplitCase{"rich", true, 3}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(WriterSST, RunsAcrossARecordEndStayWhole) {
  TSharedStringTable table;
  // The filler ends at 8 + 3 + 8200 = 8211, and the rich header and its one character bring that
  // to 8218. Six bytes remain: one run fits, and the second must move whole to the CONTINUE
  // instead of being cut after two bytes.
  table.AddEntry(PlainEntry(8224 - 8 - 3 - 5 - 2 - 6, 'x'));  // the rich string's runs meet the record end
  table.AddEntry(RichEntry(u"a", 4));
  const std::vector<TReadString> strings = ReadBack(table);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].Runs.size(), 16u);
}

}  // namespace
}  // namespace qm::xlswriter::testing
