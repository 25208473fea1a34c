// The record factory and the record base: a stream loads into records of
// the right classes with their CONTINUE chains and is written back byte for
// byte; damaged streams are refused; copies are deep.
#include <gtest/gtest.h>

#include "gridxls/record_factory.h"
#include "gridxls/record_lists.h"
#include "gridxls/setting_records.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::AppendRecord;
using test::MessageOf;
using test::PatternBytes;
using test::TBytes;
using test::TRecordStream;

// The version is the first word, low byte first.
TBytes BofData(uint16_t version) { return {uint8_t(version), uint8_t(version >> 8), 0x10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

TBytes RowData(uint16_t row) {
  // Bytes 8 and 9 stay zero because a loaded row clears that field, and anything else there would
  // not come back the same. Just the low byte of the row is stored, so row must be below 256.
  TBytes data(16);
  data[0] = uint8_t(row);
  data[6] = 0xFF;
  data[12] = 0x40;
  data[13] = 0x01;
  data[14] = 0x0F;
  return data;
}

// Globals-like records with ids the engine knows and ids it does not, one
// of them continued three times, and a record without data.
TBytes SyntheticStream() {
  TBytes stream;
  AppendRecord(stream, xlr::BOF, BofData(0x0600));
  AppendRecord(stream, 0x1234, PatternBytes(5, 1));
  AppendRecord(stream, 0x0862, PatternBytes(10, 2));
  AppendRecord(stream, xlr::CONTINUE, PatternBytes(3, 3));
  // A continuation without data is still a link, and its header must be written back.
  AppendRecord(stream, xlr::CONTINUE, {});
  AppendRecord(stream, xlr::CONTINUE, PatternBytes(7, 4));
  AppendRecord(stream, 0x0222, {});
  AppendRecord(stream, xlr::ROW, RowData(3));
  AppendRecord(stream, xlr::WINDOW2, PatternBytes(18, 5));
  AppendRecord(stream, xlr::SETUP, PatternBytes(34, 6));
  // 8224 bytes is the most data a BIFF8 record may hold, so the table's first two blocks are full.
  AppendRecord(stream, xlr::SST, PatternBytes(8224, 7));
  AppendRecord(stream, xlr::CONTINUE, PatternBytes(8224, 8));
  AppendRecord(stream, xlr::CONTINUE, PatternBytes(100, 9));
  AppendRecord(stream, xlr::EOF_, {});
  return stream;
}

TEST(RecordStreamTest, LoadsIntoRecordsWithTheirChainsAndWritesBackByteForByte) {
  const TBytes stream = SyntheticStream();
  TRecordStream input(stream);
  const auto records = input.LoadAll();
  // Fourteen records are in the stream; the five CONTINUE records hang on their owners and are not
  // listed.
  ASSERT_EQ(records.size(), 9u);
  EXPECT_NE(dynamic_cast<TBOFRecord*>(records[0].get()), nullptr);
  // The exact type is compared because a cast to the base class would succeed for any record.
  EXPECT_EQ(typeid(*records[1]), typeid(TBaseRecord));
  EXPECT_EQ(records[2]->Id(), 0x0862);
  // The total covers the chain: four headers and 20 data bytes.
  EXPECT_EQ(records[2]->TotalSize(), 4 * 4 + 10 + 3 + 0 + 7);
  EXPECT_EQ(records[2]->TotalSizeNoHeaders(), 20);
  EXPECT_EQ(records[3]->TotalSize(), 4);
  EXPECT_NE(dynamic_cast<TRowRecord*>(records[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<TWindow2Record*>(records[5].get()), nullptr);
  EXPECT_NE(dynamic_cast<TSetupRecord*>(records[6].get()), nullptr);
  EXPECT_NE(dynamic_cast<TSSTRecord*>(records[7].get()), nullptr);
  EXPECT_NE(dynamic_cast<TEOFRecord*>(records[8].get()), nullptr);
  EXPECT_EQ(test::SavedBytes(records), stream);
}

TEST(RecordStreamTest, ACopyIsDeepAndOfTheSameClass) {
  TRecordStream input(SyntheticStream());
  const auto records = input.LoadAll();
  for (const auto& record : records) {
    // A copy made through the base class must have the class of its source, or the saving and
    // sizing of that class would be lost.
    const std::unique_ptr<TBaseRecord> copy = record->CopyTo();
    EXPECT_EQ(typeid(*copy), typeid(*record));
    EXPECT_EQ(test::SavedBytes(*copy), test::SavedBytes(*record));
    if (record->Continue() != nullptr) {
      // Equal bytes alone would not show a shared chain, so the links are compared by address.
      EXPECT_NE(copy->Continue(), record->Continue());
    }
  }
}

class StrayBytesTest : public ::testing::TestWithParam<int> {};

// One to three bytes are too few for a 4-byte header, and the loader treats them as the end of the
// records.
TEST_P(StrayBytesTest, AStreamEndingInAPartHeaderEndsWithAnEofHeader) {
  TBytes stream;
  AppendRecord(stream, 0x1234, PatternBytes(6, 1));
  stream.resize(stream.size() + GetParam(), 0x3C);
  TRecordStream input(stream);
  TRecordHeader header{0x1234, 6};
  // LoadRecord expects the header to be read already, so it is given by hand and skipped in the
  // stream. On return the same variable holds the header of the record that follows.
  input.File().SeekForward(4);
  const auto record = LoadRecord(input.File(), header);
  EXPECT_EQ(header.Id, xlr::EOF_);
  EXPECT_EQ(header.Size, 0);
  // 4 header bytes and 6 data bytes.
  EXPECT_EQ(input.File().Position(), 10) << "the stray bytes are not read";
}

INSTANTIATE_TEST_SUITE_P(OneToThree, StrayBytesTest, ::testing::Values(1, 2, 3));

struct TRefusedStream {
  const char* name;
  std::function<void(TBytes&)> build;
  std::u16string_view message;
};

class RefusedStreamTest : public ::testing::TestWithParam<TRefusedStream> {};

TEST_P(RefusedStreamTest, RaisesTheMessage) {
  TBytes stream;
  // The stream opens with a valid BOF, so the refusal comes from what build appends.
  AppendRecord(stream, xlr::BOF, BofData(0x0600));
  GetParam().build(stream);
  TRecordStream input(stream);
  EXPECT_EQ(MessageOf([&] { input.LoadAll(); }), GetParam().message);
}

constexpr std::u16string_view kFileInvalid = u"Error reading Excel records. File invalid";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStreamTest,
    ::testing::Values(
        TRefusedStream{"FilePass", [](TBytes& s) { AppendRecord(s, xlr::FILEPASS, PatternBytes(54, 1)); },
                       u"File is password protected"},
        TRefusedStream{"TableAfterNumber",
                       [](TBytes& s) {
                         // The number in front gives the TABLE an owner of the wrong kind, since a
                         // table belongs to a formula. The ARRAY and STRING cases below work the
                         // same way.
                         AppendRecord(s, 0x0203, PatternBytes(14, 1));
                         AppendRecord(s, xlr::TABLE, PatternBytes(16, 2));
                       },
                       kFileInvalid},
        TRefusedStream{"ArrayAfterLabel",
                       [](TBytes& s) {
                         AppendRecord(s, 0x00FD, PatternBytes(10, 1));
                         AppendRecord(s, xlr::ARRAY, PatternBytes(16, 2));
                       },
                       kFileInvalid},
        TRefusedStream{"ToolTipWithoutHyperlink",
                       [](TBytes& s) { AppendRecord(s, xlr::HLINKTOOLTIP, PatternBytes(16, 2)); }, kFileInvalid},
        TRefusedStream{"StringAfterNumber",
                       [](TBytes& s) {
                         AppendRecord(s, 0x0203, PatternBytes(14, 1));
                         AppendRecord(s, xlr::STRING, {1, 0, 0, 'a'});
                       },
                       kFileInvalid},
        TRefusedStream{"Biff5Section", [](TBytes& s) { AppendRecord(s, xlr::BOF, BofData(0x0500)); },
                       u"Template file is saved with an invalid Excel version"},
        TRefusedStream{"ShortRow", [](TBytes& s) { AppendRecord(s, xlr::ROW, {1, 0, 0}); },
                       u"Record with ID 0x208 is invalid"},
        TRefusedStream{"EmptyObj", [](TBytes& s) { AppendRecord(s, 0x005D, {0x15}); }, u"Error reading record"},
        TRefusedStream{"RecordLongerThanTheStream",
                       [](TBytes& s) {
                         AppendRecord(s, 0x1234, PatternBytes(20, 1));
                         // The header still promises 20 bytes but 12 are left, so the message
                         // counts the missing 8.
                         s.resize(s.size() - 8);
                       },
                       u"End of stream reached with 8 bytes left to read"},
        TRefusedStream{"ContinueLongerThanTheStream",
                       [](TBytes& s) {
                         AppendRecord(s, 0x1234, PatternBytes(20, 1));
                         AppendRecord(s, xlr::CONTINUE, PatternBytes(20, 1));
                         // The owner is whole here and the cut falls in its continuation, which
                         // shows that the chain is read with the same check.
                         s.resize(s.size() - 5);
                       },
                       u"End of stream reached with 5 bytes left to read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordStreamTest, AttachedRecordsAfterTheirOwnersLoadAsRecordsOfTheirOwn) {
  // A formula marked to be calculated on load with 4 token bytes, and a
  // table with both option bits set, as their loaded classes keep them.
  TBytes formula = PatternBytes(26, 1);
  formula[14] |= 0x02;
  // The word at 20 is the token length. The tokens start at 22, so 4 bytes end exactly at the
  // record's 26.
  formula[20] = 4;
  formula[21] = 0;
  TBytes table = PatternBytes(16, 2);
  // The bits are set beforehand because the loaded record has them set, and the comparison with
  // the original stream would fail otherwise.
  table[6] |= 0x03;
  TBytes stream;
  AppendRecord(stream, xlr::FORMULA, formula);
  AppendRecord(stream, xlr::TABLE, table);
  // The text result is accepted although the TABLE stands between it and its formula.
  AppendRecord(stream, xlr::STRING, {1, 0, 0, 'a'});
  AppendRecord(stream, xlr::HLINK, PatternBytes(40, 3));
  AppendRecord(stream, xlr::HLINKTOOLTIP, PatternBytes(16, 4));
  AppendRecord(stream, xlr::EOF_, {});
  TRecordStream input(stream);
  const auto records = input.LoadAll();
  // Attached records are checked against their owners while loading but still count as entries of
  // the result.
  EXPECT_EQ(records.size(), 6u);
  EXPECT_EQ(test::SavedBytes(records), stream);
}

TEST(RecordBaseTest, ASecondContinuationOfOneLinkIsRefused) {
  TBaseRecord record(0x1234, {1, 2});
  // A longer chain is made by adding to the last link, as the loader's chains are; the record
  // itself accepts one continuation.
  record.AddContinue(std::make_unique<TContinueRecord>(xlr::CONTINUE, TBytes{3}));
  EXPECT_EQ(MessageOf([&] { record.AddContinue(std::make_unique<TContinueRecord>(xlr::CONTINUE, TBytes{4})); }),
            u"Trying to add more than one CONTINUE record to the same record");
}

TEST(RecordBaseTest, RecordsWrittenElsewhereWriteAndCountNothing) {
  TIgnoreRecord ignored(0x020B, PatternBytes(20, 1));
  // The size must be zero too, or totals would count bytes that are not written.
  EXPECT_EQ(ignored.TotalSize(), 0);
  EXPECT_TRUE(test::SavedBytes(ignored).empty());

  TBaseRecordList list;
  list.Add(std::make_unique<TBaseRecord>(0x1234, TBytes{1, 2}));
  const auto subList = TSubListRecord::CreateAndAssign(&list);
  // The placeholder writes the list's 6 bytes but reports none of them, so a total has to take
  // them from the list itself.
  EXPECT_EQ(subList->TotalSize(), 0);
  EXPECT_EQ(test::SavedBytes(*subList), (TBytes{0x34, 0x12, 2, 0, 1, 2}));
  EXPECT_TRUE(test::SavedBytes(*subList->CopyTo()).empty()) << "a copy holds no list";
}

}  // namespace
}  // namespace qm::gridxls
