// Lists of search words: order, duplicates, limits, files and streams.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rt/files.h"
#include "platform/rt/strings.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"
#include "textinput/text_input_error.h"

namespace qm::textinput {
namespace {

// Checks lists of search words: how typed entries become records, in which order they stand, which
// ones are refused, and whether they survive a stream or a file. Most tests add entries to a fresh
// list and compare the typed forms, which this helper collects in list order. An entry with
// slashes gives one record per part unless the list takes entries literally, so indexes count
// records, not entries. The file tests work in a folder that is made before and removed after each
// test.
std::vector<std::u16string> TypedWords(const TBaseSearchItems& items) {
  std::vector<std::u16string> typed;
  for (int32_t i = 0; i < items.Count(); ++i) typed.push_back(items.GetSearchWordRec(i).typed_in_widestr);
  return typed;
}

TEST(SearchWordItemsTest, InsertingKeepsTypedOrderAtTheIndex) {
  TBaseSearchItems items({}, 1033, true);
  ASSERT_TRUE(items.AddASearchWord(u"first"));
  ASSERT_TRUE(items.AddASearchWord(u"last"));
  // One entry becomes two records, which push "last" from 1 to 3 and keep their typed order.
  ASSERT_TRUE(items.InsertSearchWordAt(1, u"cat/dog"));
  ASSERT_TRUE(items.InsertASearchWordAtTop(u"top", false));
  EXPECT_EQ(TypedWords(items), (std::vector<std::u16string>{u"top", u"first", u"cat", u"dog", u"last"}));
  // Moves "dog" from 3 to the front and the three records before it down by one, so "cat" goes
  // from 2 to 3.
  items.MoveToTop(3);
  EXPECT_EQ(items.GetSearchWordRec(0).typed_in_widestr, u"dog");
  EXPECT_EQ(items.TypeInIndexOf(u"cat"), 3);
  EXPECT_EQ(items.TypeInIndexOf(u"cow"), -1);
}

TEST(SearchWordItemsTest, OutOfRangeAnswersAreEmpty) {
  TBaseSearchItems items;
  ASSERT_TRUE(items.AddASearchWord(u"cat"));
  // With one record in the list, these are the nearest indexes outside it on either side. Reading
  // gives null, zero or empty, and writing is ignored, as the check after the loop shows.
  for (int32_t i : {-1, 1}) {
    EXPECT_EQ(items.SearchWordRecPtr(i), nullptr);
    EXPECT_TRUE(items.GetSearchWordRec(i).search_text.empty());
    EXPECT_EQ(items.HitsFound(i), 0);
    EXPECT_EQ(items.SpacesInSearchWord(i), 0);
    EXPECT_TRUE(items.PlainSearchWord(i).empty());
    new_search_word_format_rec rec;
    rec.search_text = u"changed";
    items.SetSearchWordRec(i, rec);
  }
  EXPECT_EQ(items.GetSearchWordRec(0).search_text, u"cat");
}

TEST(SearchWordItemsTest, LimitAndLemmaMarksGoToTheNewRecord) {
  TBaseSearchItems items({}, 1033, true);
  // The type of the second argument picks the overload: a number sets the limit, a bool sets the
  // lemma mark.
  ASSERT_TRUE(items.AddASearchWord(u"cat", 3));
  ASSERT_TRUE(items.AddASearchWord(u"a/b", 5));
  ASSERT_TRUE(items.AddASearchWord(u"dog", true));
  // Succeeds without adding a record. The mark must then not fall on the last record already
  // there: "dog", at index 3 behind "cat", "a" and "b", keeps its own.
  ASSERT_TRUE(items.AddASearchWord(u"*", false));  // parses to nothing
  EXPECT_EQ(items.GetSearchWordRec(0).n_to_find, 3);
  EXPECT_EQ(items.GetSearchWordRec(1).n_to_find, 0);  // two records: no limit set
  EXPECT_EQ(items.GetSearchWordRec(2).n_to_find, 0);
  EXPECT_TRUE(items.GetSearchWordRec(3).auto_lemma_added);
}

TEST(SearchWordItemsTest, PlainWordsAndHits) {
  TBaseSearchItems items({}, 1033, true);
  ASSERT_TRUE(items.AddASearchWord(u"==Cat/walk*/dog"));
  // The plain form drops the signs for exact case and open end but keeps the capital, and the
  // parts are joined with slashes again.
  EXPECT_EQ(items.AllTypedSearchWordsAsOne(), u"Cat/walk/dog");
  // Fewer counts than records: the third record, which gets none, answers 0.
  const int32_t hits[] = {4, 5};
  items.SetHits(hits);
  EXPECT_EQ(items.HitsFound(0), 4);
  EXPECT_EQ(items.HitsFound(1), 5);
  EXPECT_EQ(items.HitsFound(2), 0);
  items.ClearHits();
  EXPECT_EQ(items.HitsFound(1), 0);
}

TEST(SearchWordItemsTest, SearchWordsRefuseAnEntryTypedAlike) {
  TSearchWordItems items({}, 1033, false);
  EXPECT_TRUE(items.AddASearchWord(u"cat"));
  EXPECT_FALSE(items.AddASearchWord(u"cat"));
  // The comparison minds case, so "Cat" is a new entry although the first "cat" would find it too.
  EXPECT_TRUE(items.AddASearchWord(u"Cat"));
  EXPECT_EQ(items.Count(), 2);
  // The list makes an engine of its own only once an entry has a context word, as the next test
  // shows.
  EXPECT_EQ(items.TempEngine(), nullptr);
}

TEST(SearchWordItemsTest, ContextWordBringsItsOwnListAndEngine) {
  TSearchWordItems items({}, 1033, false);
  ASSERT_TRUE(items.AddASearchWord(u"house context:=big"));
  EXPECT_TRUE(items.HasAnyContextWords);
  ASSERT_NE(items.TempContextWordItems(), nullptr);
  ASSERT_NE(items.TempEngine(), nullptr);
  // The list's engine takes over the 8-bit setting given as the list's third argument.
  EXPECT_FALSE(items.TempEngine()->fBufferInUnicode);
}

TEST(SearchWordItemsTest, LiteralModeTakesEachEntryAsOneWord) {
  TSearchWordItems items({}, 1033, true);
  items.SetTakingEntriesLiterally(true);
  ASSERT_TRUE(items.AddASearchWord(u"a/b*"));
  ASSERT_TRUE(items.AddASearchWord(u"#1"));
  // Entries typed alike are refused in literal mode too.
  EXPECT_FALSE(items.AddASearchWord(u"#1"));
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.GetSearchWordRec(0).search_text, u"a/b*");
  EXPECT_EQ(items.PlainSearchWord(1), u"#1");
}

TEST(SearchWordItemsTest, StreamRoundTrip) {
  TBaseSearchItems written({}, 1033, true);
  ASSERT_TRUE(written.AddASearchWord(u"cat/dog"));
  ASSERT_TRUE(written.AddASearchWord(u"==Straße*"));
  platform::TMemoryStream stream;
  ASSERT_TRUE(written.SaveToStream(stream));
  // Writing leaves the position at the end, so the stream has to be rewound before reading.
  ASSERT_TRUE(stream.Seek(0));
  TBaseSearchItems read({}, 1033, true);
  ASSERT_TRUE(read.ReadFromStream(stream));
  EXPECT_EQ(TypedWords(read), TypedWords(written));
  EXPECT_EQ(read.GetSearchWordRec(2).search_text, u"Straße");
  // The reader takes exactly what was written, so other data could follow the list in the same
  // stream.
  EXPECT_TRUE(stream.AtEnd());
}

TEST(SearchWordItemsTest, DamagedStreamsFailWithoutThrowing) {
  // Counts are four bytes, lowest first. In the last case one record is announced, and its string
  // claims 9 characters where only one follows.
  const std::vector<std::vector<uint8_t>> damaged = {
      {},                                            // no count
      {0xFF, 0xFF, 0xFF, 0x7F},                      // count beyond the bytes left
      {0xFF, 0xFF, 0xFF, 0xFF},                      // negative count
      {1, 0, 0, 0, 9, 0, 0, 0, 'a', 0},              // string shorter than its count
  };
  for (const auto& bytes : damaged) {
    platform::TMemoryStream stream(bytes);
    TBaseSearchItems items;
    EXPECT_FALSE(items.ReadFromStream(stream));
    EXPECT_EQ(items.Count(), 0);
  }
}

class SearchWordFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // One folder per process: tests run side by side must not remove each
    // other's files.
    fFolder = std::filesystem::path(::testing::TempDir()) / ("search_word_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }
  std::string Path(const char* name) const { return (fFolder / name).string(); }
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // test reads it. Binary mode keeps the line ends as given.
  void WriteBytes(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::filesystem::path fFolder;
};

TEST_F(SearchWordFileTest, SavedAsUTF16LinesAndLoadedBack) {
  TBaseSearchItems written({}, 1033, true);
  ASSERT_TRUE(written.AddASearchWord(u"café/dog"));
  ASSERT_TRUE(written.SaveToFile(Path("words.txt")));
  std::ifstream in(Path("words.txt"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  // The byte order mark, then "c" with its low byte first. The literal is split because "c" is a
  // hexadecimal digit, and the length of 4 keeps the NUL.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE" "c\0", 4));

  // Made with false where the writer had true, and the accented word still comes back whole.
  TBaseSearchItems read({}, 1033, false);
  ASSERT_TRUE(read.LoadFromFile(Path("words.txt")));
  EXPECT_TRUE(read.FromAFile());
  EXPECT_EQ(TypedWords(read), (std::vector<std::u16string>{u"café", u"dog"}));
}

TEST_F(SearchWordFileTest, EightBitAndUTF8LinesWithBlankLines) {
  // The two files differ in encoding and in line ends, with CR LF, a lone LF and a lone CR among
  // them, and must give the same two words. The blank line adds no record.
  WriteBytes("ansi.txt", "caf\xE9\r\n\r\ndog\n");
  WriteBytes("utf8.txt", "\xEF\xBB\xBF" "caf\xC3\xA9\rdog");
  for (const char* name : {"ansi.txt", "utf8.txt"}) {
    TBaseSearchItems items;
    ASSERT_TRUE(items.LoadFromFile(Path(name))) << name;
    EXPECT_EQ(TypedWords(items), (std::vector<std::u16string>{u"café", u"dog"})) << name;
  }
}

TEST_F(SearchWordFileTest, EmptyFileAddsNothingAndMissingFileThrows) {
  // A file of blank lines can be read but adds nothing, so loading answers false and the list does
  // not count as read from a file. Only the missing file throws.
  WriteBytes("empty.txt", "\n\n");
  TBaseSearchItems items;
  EXPECT_FALSE(items.LoadFromFile(Path("empty.txt")));
  EXPECT_FALSE(items.FromAFile());
  EXPECT_THROW(items.LoadFromFile(Path("missing.txt")), TTextInputError);
}

}  // namespace
}  // namespace qm::textinput
