// The index file set: headers, token records and their chains, the flags of
// text features, batch reads near the end, and damaged or foreign files.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "platform/services/bug_report.h"
#include "tests/wordlists/index_test_support.h"
#include "wordlists/index_error.h"
#include "wordlists/index_type_list.h"

namespace qm::wordlists {
namespace {

using testing::FileBytes;
using testing::IndexTest;
using testing::kThreeTexts;
using testing::WriteBytes;

// A type number and its text feature share one 32-bit value: the feature is the top hex digit and
// the number the other 28 bits. Sentence end is 2, so 0x0ABCDEF becomes 0x20ABCDEF. Code that uses
// the number as an index must strip the marker first.
TEST(IndexRecords, TextFeaturesLiveInTheTopFourBits) {
  EXPECT_EQ(WithTextFeature(0x0ABCDEF, kEndsSentence), 0x20ABCDEFu);
  EXPECT_EQ(TypeRecWithoutTextMarker(0x20ABCDEF), 0x0ABCDEFu);
  EXPECT_TRUE(TypeRecIsSentEnd(0x20ABCDEF));
  EXPECT_FALSE(TypeRecIsPunctEnd(0x20ABCDEF));
  EXPECT_TRUE(TypeRecIsUnmarked(0x0ABCDEF));
  // The end of a text replaces every other flag.
  EXPECT_EQ(WithTextFeature(0x30000005, kEndsText), 0x80000005u);
}

TEST(IndexTypeList, StreamKeepsRecordsWithoutWords) {
  TIndexTypeList list;
  // The second value is the last token place and the third the type number; the sixth is the
  // frequency, here 3 for CAT and 5 for ANT.
  list.Add({4, 9, 1, 20, 2, 3, u"CAT"});
  list.Add({0, 12, 0, 30, 3, 5, u"ANT"});
  // Sorting puts ANT before CAT, which is why item 0 below has frequency 5 and item 1 has type
  // number 1.
  list.SortByWord();
  ASSERT_NE(list.Find(u"CAT"), nullptr);
  EXPECT_EQ(list.Find(u"CAT")->last_token_place, 9);
  EXPECT_EQ(list.Find(u"BEE"), nullptr);
  platform::TMemoryStream stream;
  ASSERT_TRUE(list.SaveToStream(stream));
  // Each record takes 28 bytes however long its word is, since the words are not written: 61 bytes
  // for these two.
  ASSERT_EQ(stream.Size(), 4 + 1 + 2 * 28);
  // Saving leaves the position at the end, so the stream is wound back before it is read.
  stream.Seek(0);
  TIndexTypeList read;
  ASSERT_TRUE(read.ReadFromStream(stream));
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.Item(0).freq, 5);
  EXPECT_EQ(read.Item(1).word_type_num, 1u);
  EXPECT_TRUE(read.Item(1).w.empty());
  // One missing byte makes the last record incomplete. The read must fail, and the list still
  // counts the two records it held before.
  platform::TMemoryStream cut(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().end() - 1));
  EXPECT_FALSE(read.ReadFromStream(cut));
  EXPECT_EQ(read.Count(), 2);
}

using IndexFiles = IndexTest;

TEST_F(IndexFiles, NewIndexIsTwoHeadersWithCountZero) {
  auto handler = Handler(TIndexHandler::kMakeNewIndex);
  ASSERT_TRUE(handler->LoadedTheFiles());
  // The bytes are read back from disk by file name, so whatever the streams still hold has to be
  // written first.
  handler->fTokenFileStream.FlushToDisk();
  handler->fTypeFileStream.FlushToDisk();
  for (const std::string& name : {handler->TokenOrderFilename, handler->TypeOrderFilename}) {
    const std::vector<uint8_t> bytes = FileBytes(name);
    ASSERT_EQ(bytes.size(), 61u) << name;
    EXPECT_EQ(platform::GetInt32At(bytes.data(), 4), 57);
    EXPECT_EQ(platform::GetInt32At(bytes.data(), 8), 0);
    EXPECT_EQ(platform::GetInt32At(bytes.data(), 12), -1);
    // The count is the last field of the header: four bytes at 57 end it at 61, where the records
    // or the offset table begin.
    EXPECT_EQ(platform::GetInt32At(bytes.data(), 57), 0);
  }
}

TEST_F(IndexFiles, TokensOfATypeFormAChainAndTextsEndWithFlagEight) {
  // X is at tokens 5, 9 and 12.
  auto handler = Handler(TIndexHandler::kMakeNewIndex);
  ASSERT_TRUE(handler->LoadedTheFiles());
  // Thirteen one-letter words become tokens 0 to 12. Each is followed by one space, so token 5
  // starts at byte 10.
  Feed(*handler, {"a b c d e x f g h x i j x."});
  TTokenFileStream& tokens = handler->fTokenFileStream;
  EXPECT_EQ(tokens.ReadTokenRec(5).next_known_token, 9);
  EXPECT_EQ(tokens.ReadTokenRec(9).next_known_token, 12);
  // -1 closes the chain, as 0 is a valid token place.
  EXPECT_EQ(tokens.ReadTokenRec(12).next_known_token, -1);
  EXPECT_EQ(TextFeatureOf(tokens.ReadTokenRec(12).word_type_number), kEndsText);
  EXPECT_EQ(tokens.ReadTokenRec(5).file_number, 1);
  EXPECT_EQ(tokens.ReadTokenRec(5).file_byte_position, 10);
  ASSERT_TRUE(handler->ProcessAfterWordHandling(1, TWordlistSettingsBlock{}, {}));

  auto reader = Handler(TIndexHandler::kReadIndex);
  ASSERT_TRUE(reader->LoadedTheFiles());
  const TIndexTypeRec* x = reader->PointerFromWordType(reader->WordNumberFromWord(u"x"));
  ASSERT_NE(x, nullptr);
  // The type record holds both ends of the chain, so a walk starts at 5 and follows the links to 9
  // and 12.
  EXPECT_EQ(x->first_token_place, 5);
  EXPECT_EQ(x->last_token_place, 12);
  EXPECT_EQ(x->freq, 3);
}

TEST_F(IndexFiles, TypeRecordsFollowTheirOffsetTable) {
  {
    auto builder = Handler(TIndexHandler::kMakeNewIndex);
    ASSERT_TRUE(builder->LoadedTheFiles());
    Feed(*builder, {"a bc a"});
    ASSERT_TRUE(builder->ProcessAfterWordHandling(1, TWordlistSettingsBlock{}, {}));
  }
  // The handler is made only to learn the file name; its files are not loaded.
  const std::vector<uint8_t> types = FileBytes(Handler(TIndexHandler::kReadIndex)->TypeOrderFilename);
  ASSERT_GT(types.size(), 110u);
  const uint8_t* b = types.data();
  EXPECT_EQ(platform::GetInt32At(b, 57), 2);
  // Two offsets, then type 0 (24 bytes and the 8-bit word "a"), then type 1.
  EXPECT_EQ(platform::GetInt32At(b, 61), 69);
  // Type 0 starts at 69 and takes 24 fixed bytes, a 4-byte word length and one byte of text, so
  // type 1 starts at 98.
  EXPECT_EQ(platform::GetInt32At(b, 65), 69 + 24 + 4 + 1);
  // For type 0 at 69: first token 0, last token 2, type number 0, one text, frequency 2 and word
  // length 1. For type 1 at 98: type number 1, frequency 1 and word length 2.
  const struct {
    int offset;
    int32_t value;
  } fields[] = {{69, 0}, {73, 2}, {77, 0}, {85, 1}, {89, 2}, {93, 1}, {98 + 8, 1}, {98 + 20, 1}, {98 + 24, 2}};
  for (const auto& f : fields) EXPECT_EQ(platform::GetInt32At(b, static_cast<std::size_t>(f.offset)), f.value) << f.offset;
  EXPECT_EQ(b[97], 'a');
  EXPECT_EQ(b[98 + 28], 'b');

  // .tokens: three records, then the settings block marked as the current
  // layout.
  const std::vector<uint8_t> tokens = FileBytes(Handler(TIndexHandler::kReadIndex)->TokenOrderFilename);
  ASSERT_EQ(tokens.size(), 61u + 3 * 16 + 3352);
  // Token records are 16 bytes, so the third starts 32 bytes after the header. Its type number is
  // 0, leaving only the end-of-text flag visible.
  EXPECT_EQ(platform::GetUInt32At(tokens.data(), 61 + 32), 0x80000000u);  // "a", end of text
  // The second field of a record is the link: token 0 points to token 2, the next "a".
  EXPECT_EQ(platform::GetInt32At(tokens.data(), 61 + 4), 2);
  // The settings block starts straight after the last token record, at 61 + 48. Its negative first
  // field is the layout mark.
  EXPECT_LT(platform::GetInt32At(tokens.data(), 61 + 48), 0);
  EXPECT_EQ(tokens[61 + 48 + 3032], 7);
}

TEST_F(IndexFiles, BatchReadNearTheEndFailsAndLeavesUnreadSlots) {
  auto reader = BuiltAndReopened(kThreeTexts);
  TTokensFileRecArray tokens;
  const int32_t last = reader->CurrentTokenIndexSize() - 1;
  // The three texts give 18 tokens, so this asks for 16 to 19. Only 16 and 17 exist, and slots 2
  // and 3 must hold the unread value rather than something left from an earlier read.
  EXPECT_FALSE(reader->fTokenFileStream.ReadSeveralTextOrderRecs(last - 1, 4, tokens));
  EXPECT_EQ(tokens[2], UnreadTokensFileRec());
  EXPECT_EQ(tokens[3], UnreadTokensFileRec());
  EXPECT_TRUE(reader->fTokenFileStream.ReadSeveralTextOrderRecs(last - 1, 2, tokens));
  // A batch above the limit is refused even when it starts at token 0.
  EXPECT_FALSE(reader->fTokenFileStream.ReadSeveralTextOrderRecs(0, kMaxTokensReadAtOnce + 1, tokens));
  // A single read past the end throws, whereas the batch read reports it by its result.
  EXPECT_THROW(reader->fTokenFileStream.ReadTokenRec(last + 1), EIndexError);
}

// Damage done to a saved index, and whether opening it then throws (a read
// failure) or gives false.
struct TDamage {
  // This becomes part of the test's name, so it must be unique and made of letters and digits
  // only.
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing; each gets both
  // paths and changes one file.
  void (*damage)(const std::string& tokens, const std::string& types);
  bool throws;
};

const TDamage kDamages[] = {
    {"TokensCutInsideTheSettings",
     [](const std::string& tokens, const std::string&) {
       // The settings are the last 3352 bytes, so losing 100 leaves the header and all token
       // records whole.
       std::filesystem::resize_file(tokens, std::filesystem::file_size(tokens) - 100);
     },
     true},
    {"TokenCountBeyondTheFile",
     [](const std::string& tokens, const std::string&) {
       std::vector<uint8_t> bytes = FileBytes(tokens);
       // At 16 bytes a record, this count would need a file of about 16 million bytes.
       platform::PutInt32At(bytes.data(), 57, 1000000);
       WriteBytes(tokens, bytes);
     },
     true},
    {"NegativeTokenCount",
     [](const std::string& tokens, const std::string&) {
       std::vector<uint8_t> bytes = FileBytes(tokens);
       platform::PutInt32At(bytes.data(), 57, -5);
       WriteBytes(tokens, bytes);
     },
     false},
    {"TypesCutInsideTheRecords",
     [](const std::string&, const std::string& types) {
       std::filesystem::resize_file(types, std::filesystem::file_size(types) / 2);
     },
     false},
    {"TypeOffsetOutsideTheFile",
     [](const std::string&, const std::string& types) {
       std::vector<uint8_t> bytes = FileBytes(types);
       // This is the offset of type 3, the fourth in the table. The value is so near the 32-bit
       // limit that adding even the 24 fixed bytes of a record would overflow an int32.
       platform::PutInt32At(bytes.data(), 61 + 4 * 3, 0x7FFFFFF0);
       WriteBytes(types, bytes);
     },
     false},
    {"ForeignTokensFile",
     [](const std::string& tokens, const std::string&) { WriteBytes(tokens, std::vector<uint8_t>(4000, 'x')); },
     false},
    {"FrequencyBeyondTheTokens",
     [](const std::string&, const std::string& types) {
       std::vector<uint8_t> bytes = FileBytes(types);
       const int32_t firstType = platform::GetInt32At(bytes.data(), 61);
       // The first offset leads to the record of type 0, whose frequency is 20 bytes in. The index
       // has only 18 tokens, so no type can occur this often.
       platform::PutInt32At(bytes.data(), static_cast<std::size_t>(firstType) + 20, INT32_MAX);
       WriteBytes(types, bytes);
     },
     false},
    {"TokensNotCountedBeyondTheTokens",
     [](const std::string& tokens, const std::string&) {
       std::vector<uint8_t> bytes = FileBytes(tokens);
       const int32_t n = platform::GetInt32At(bytes.data(), 57);
       // The block's position depends on the token count: with 18 tokens it starts at 61 + 288 =
       // 349, and the changed field is at 3589.
       platform::PutInt32At(bytes.data(), 61 + 16 * static_cast<std::size_t>(n) + 3240, INT32_MIN);
       WriteBytes(tokens, bytes);
     },
     true},
    {"TypesFileMissing", [](const std::string&, const std::string& types) { std::filesystem::remove(types); },
     false},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the struct's bytes.
void PrintTo(const TDamage& damage, std::ostream* os) { *os << damage.name; }

class DamagedIndex : public IndexTest, public ::testing::WithParamInterface<TDamage> {};

// The order matters: the index is built whole, a new handler supplies the file names, and the
// damage is done before that handler loads anything.
TEST_P(DamagedIndex, IsRefused) {
  BuiltAndReopened(kThreeTexts);
  auto handler = Handler(TIndexHandler::kReadIndex);
  GetParam().damage(handler->TokenOrderFilename, handler->TypeOrderFilename);
  if (GetParam().throws) {
    EXPECT_THROW(handler->LoadedTheFiles(), EIndexError);
    // A load that ends in an exception must not leave the handler marked as usable.
    EXPECT_FALSE(handler->fOk);
  } else {
    EXPECT_FALSE(handler->LoadedTheFiles());
  }
}

INSTANTIATE_TEST_SUITE_P(Index, DamagedIndex, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Links normally lead forward to a higher token place. A walk that followed one backward would go
// round 0, 6 and 10 without end, so it has to stop there and keep the places already found.
TEST_F(IndexFiles, AChainThatLoopsBackEndsTheWalk) {
  BuiltAndReopened(kThreeTexts);
  const std::string tokens = Handler(TIndexHandler::kReadIndex)->TokenOrderFilename;
  std::vector<uint8_t> bytes = FileBytes(tokens);
  // "the" is at tokens 0, 6, 10 and 16; the link out of 10 is bent back to 0.
  ASSERT_EQ(platform::GetInt32At(bytes.data(), 61 + 16 * 10 + 4), 16);
  // The link is the second field of record 10, at byte 61 + 160 + 4 = 225.
  platform::PutInt32At(bytes.data(), 61 + 16 * 10 + 4, 0);
  WriteBytes(tokens, bytes);
  auto reader = Handler(TIndexHandler::kReadIndex);
  ASSERT_TRUE(reader->LoadedTheFiles());
  std::vector<int32_t> places;
  for (const TTokenAndPlaceRec& item : reader->ListOfAllContextsToAWord(u"the")) places.push_back(item.index_place);
  EXPECT_EQ(places, (std::vector<int32_t>{0, 6, 10}));
}

// A crash while the types are read is reported as happening there.
TEST_F(IndexFiles, ReadingTheTypesIsTheStepACrashReportNames) {
  BuiltAndReopened(kThreeTexts);
  // Building the fixture may leave a step set, and a leftover must not be taken for one set by
  // this load.
  platform::ClearBugReportStep();
  std::vector<std::u16string> steps;
  // The hook runs whenever the loading code yields, so it samples the current step in the middle
  // of the work.
  auto old_hook = platform::SetYieldHook([&steps] {
    const platform::TBugReportStep& step = platform::BugReportStep();
    steps.push_back(step.caption + u" : " + step.routine);
  });
  const bool loaded = Handler(TIndexHandler::kReadIndex)->LoadedTheFiles();
  // The hook refers to the local steps, and a failed ASSERT returns at once, so the old hook is
  // put back before anything is asserted.
  platform::SetYieldHook(std::move(old_hook));
  ASSERT_TRUE(loaded);
  EXPECT_NE(std::find(steps.begin(), steps.end(), u"reading type file : ReadAllData"), steps.end());
}

TEST_F(IndexFiles, HalfPresentSetIsReportedAndRefused) {
  BuiltAndReopened(kThreeTexts);
  auto handler = Handler(TIndexHandler::kReadIndex);
  std::filesystem::remove(handler->TokenOrderFilename);
  // Messages from building the index would otherwise be counted with the one expected below.
  messages.clear();
  EXPECT_FALSE(handler->LoadedTheFiles());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, u"Error");
  // The message names the file that is still there, not the one removed.
  EXPECT_NE(messages[0].text.find(u"fixture.types"), std::u16string::npos);
}

}  // namespace
}  // namespace qm::wordlists
