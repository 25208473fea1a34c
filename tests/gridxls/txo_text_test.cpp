// The text of a TXO record: written into CONTINUE records with its runs,
// read back across them, long texts cut over several records, and the
// drawing bytes that may follow a text kept apart.
#include "gridxls/txo_text.h"

#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/structure_records.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// The tests look at a TXO from both ends. In one direction SetValue builds the chain of CONTINUE
// records, which Links flattens for inspection before Value or ReadText turns it back into text.
// In the other, TxoWithChain builds a chain by hand and Loaded gives it to a TTXO, which keeps the
// records its text needs and moves the rest to RemainingData. The pointers from Links do not own
// their records, so the TTXO must outlive them.
std::vector<const TBaseRecord*> Links(const TBaseRecord* aRecord) {
  std::vector<const TBaseRecord*> links;
  for (const TBaseRecord* link = aRecord->Continue(); link != nullptr; link = link->Continue()) links.push_back(link);
  return links;
}

std::unique_ptr<TBaseRecord> TxoWithChain(uint16_t aTextLength, uint16_t aRunsLength,
                                          const std::vector<TBytes>& aContinues) {
  auto txo = TTXORecord::CreateFromData();
  // The lengths are written as given and not worked out from the chain, so a test can make them
  // disagree with the data.
  SetWord(txo->Data(), 10, aTextLength);
  SetWord(txo->Data(), 12, aRunsLength);
  TBaseRecord* last = txo.get();
  for (const TBytes& data : aContinues) {
    last->AddContinue(std::make_unique<TContinueRecord>(xlr::CONTINUE, data));
    // Each record hangs from the one before it, so last has to move on to build a chain in the
    // order of aContinues.
    last = last->Continue();
  }
  return txo;
}

std::unique_ptr<TTXO> Loaded(std::unique_ptr<TBaseRecord> aRecord) {
  auto txo = std::make_unique<TTXO>();
  // A TXO reads nothing from the stream; it only takes its record.
  test::TRecordStream stream({});
  TRecordHeader next;
  // The record is moved in, and the chain is checked during this call, which is why the refusal
  // tests wrap Loaded itself in MessageOf.
  txo->LoadFromStream(stream.File(), next, std::move(aRecord), nullptr);
  return txo;
}

TEST(TxoText, FivePlainLettersMakeOneTextAndOneRunsRecord) {
  auto txo = TTXO::CreateFromData();
  txo->SetValue(u"Hello");
  const auto links = Links(txo->Record());
  ASSERT_EQ(links.size(), 2u);
  // The leading 0 is the option byte that says one byte per character; it does not count towards
  // the text length of 5.
  EXPECT_EQ(TBytes(links[0]->Data().begin(), links[0]->Data().end()), (TBytes{0, 'H', 'e', 'l', 'l', 'o'}));
  ASSERT_EQ(links[1]->DataSize(), 16);
  // The 16 bytes are two runs of 8. The second starts at byte 8 and its first word is the
  // character where it begins, here 5, the end of the text.
  EXPECT_EQ(GetWord(links[1]->Data(), 8), 5);
  EXPECT_EQ(GetWord(txo->Record()->Data(), 10), 5);
  EXPECT_EQ(GetWord(txo->Record()->Data(), 12), 16);

  std::u16string text;
  TRTFRunList runs;
  txo->ReadText(text, runs);
  EXPECT_EQ(text, u"Hello");
  EXPECT_EQ(runs, (TRTFRunList{{0, 0}, {5, 0}}));
  EXPECT_EQ(txo->RemainingData, nullptr);
}

TEST(TxoText, WideCharacterMakesSixteenBitText) {
  auto txo = TTXO::CreateFromData();
  txo->SetValue(u"a\u0411");
  const auto links = Links(txo->Record());
  ASSERT_EQ(links.size(), 2u);
  // One wide character widens the whole text: the option byte is 1 and the plain a also takes two
  // bytes, low byte first, as 0x0411 becomes 0x11, 0x04.
  EXPECT_EQ(TBytes(links[0]->Data().begin(), links[0]->Data().end()), (TBytes{1, 'a', 0, 0x11, 0x04}));
  EXPECT_EQ(txo->Value(), u"a\u0411");
}

TEST(TxoText, EmptyTextLeavesNoContinue) {
  auto txo = TTXO::CreateFromData();
  // The first text leaves a chain behind, so the empty one has something to remove and lengths to
  // set back to 0.
  txo->SetValue(u"first");
  txo->SetValue(u"");
  EXPECT_EQ(txo->Record()->Continue(), nullptr);
  EXPECT_EQ(GetWord(txo->Record()->Data(), 10), 0);
  EXPECT_EQ(GetWord(txo->Record()->Data(), 12), 0);
  EXPECT_EQ(txo->Value(), u"");
}

struct TLongTextCase {
  const char* name;
  char16_t letter;
  std::size_t length;
  // Counts the records that hold text; the runs add one more to the chain.
  std::size_t textRecords;
};

class TxoLongText : public ::testing::TestWithParam<TLongTextCase> {};

// A record carries at most 8224 data bytes: longer texts go on in further
// CONTINUE records, each with its own option byte.
TEST_P(TxoLongText, IsCutIntoRecordsThatReadBackWhole) {
  const TLongTextCase& c = GetParam();
  std::u16string text(c.length, c.letter);
  // The marks make the text uneven, so characters lost, doubled or shifted at a cut change the
  // result. They fit in one byte, and the Cyrillic letters around them still keep the wide cases
  // wide.
  for (std::size_t i = 0; i < text.size(); i += 97) text[i] = u'x';
  auto txo = TTXO::CreateFromData();
  txo->SetValue(text);

  const auto links = Links(txo->Record());
  ASSERT_EQ(links.size(), c.textRecords + 1);
  for (const TBaseRecord* link : links) EXPECT_LE(link->DataSize(), MaxRecordDataSize);
  EXPECT_EQ(links.back()->DataSize(), 16);

  auto reloaded = Loaded(txo->Record()->CopyTo());
  EXPECT_EQ(reloaded->Value(), text);
  EXPECT_EQ(reloaded->RemainingData, nullptr);
}

// One record holds 8224 - 1 = 8223 plain characters after its option byte, or 4111 wide ones. So
// 8224 plain characters need 2 records, 20000 need 3, and 9000 wide ones need 3.
INSTANTIATE_TEST_SUITE_P(Cases, TxoLongText,
                         ::testing::Values(TLongTextCase{"PlainFillsOneRecord", u'a', 8223, 1},
                                         TLongTextCase{"PlainOneOver", u'a', 8224, 2},
                                         TLongTextCase{"PlainLong", u'a', 20000, 3},
                                         TLongTextCase{"WideFillsOneRecord", u'\u0411', 4111, 1},
                                         TLongTextCase{"WideLong", u'\u0411', 9000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TxoText, TextLongerThanItsLengthFieldIsRefused) {
  auto txo = TTXO::CreateFromData();
  txo->SetValue(u"kept");
  // The length field is a 16-bit word, so 70000 cannot be stored. The refusal must come before the
  // old text is touched, as the next check shows.
  EXPECT_NE(MessageOf([&] { txo->SetValue(std::u16string(70000, u'a')); }), u"<no exception>");
  EXPECT_EQ(txo->Value(), u"kept");
}

TEST(TxoText, EmptyTextWithAChainGivesTheChainToTheDrawing) {
  // With both lengths 0 no record belongs to the text, so the whole chain is handed over with its
  // links intact.
  auto txo = Loaded(TxoWithChain(0, 0, {{1, 2, 3}, {4, 5}}));
  EXPECT_EQ(txo->Record()->Continue(), nullptr);
  ASSERT_NE(txo->RemainingData, nullptr);
  EXPECT_EQ(txo->RemainingData->DataSize(), 3);
  ASSERT_NE(txo->RemainingData->Continue(), nullptr);
  EXPECT_EQ(txo->RemainingData->Continue()->DataSize(), 2);
}

TEST(TxoText, RecordAfterTheRunsIsDrawingData) {
  TBytes runs(16, 0);
  // The second run starts at character 2, the end of "ok". The text and runs use up two records,
  // and the third goes to the drawing.
  runs[8] = 2;
  auto txo = Loaded(TxoWithChain(2, 16, {{0, 'o', 'k'}, runs, {0x0F, 0x00}}));
  EXPECT_EQ(Links(txo->Record()).size(), 2u);
  ASSERT_NE(txo->RemainingData, nullptr);
  EXPECT_EQ(txo->RemainingData->DataSize(), 2);
  EXPECT_EQ(txo->Value(), u"ok");
}

TEST(TxoText, TextLengthBeyondItsRecordsIsRefused) {
  // Ten characters are promised but the chain ends after three.
  EXPECT_EQ(MessageOf([] { Loaded(TxoWithChain(10, 0, {{0, 'a', 'b', 'c'}})); }), u"Error reading record");
}

TEST(TxoText, RunsWithoutTheirRecordAreRefused) {
  // The text is complete here; what is lacking is a further record for the 16 bytes of runs.
  EXPECT_EQ(MessageOf([] { Loaded(TxoWithChain(3, 16, {{0, 'a', 'b', 'c'}})); }), u"Error reading record");
}

TEST(TxoText, SavingWithoutARecordIsRefused) {
  // Unlike CreateFromData, the plain constructor gives no record, so asking for the size must
  // throw.
  TTXO txo;
  EXPECT_EQ(MessageOf([&] { (void)txo.TotalSize(); }), u"Error reading Excel records. File invalid");
}

}  // namespace
}  // namespace qm::gridxls
