// Making an index from texts with the word-list holder: the reader hands
// every word to the index handler, the holder saves the index, and the
// index opened again shows the words of the word list of the same texts.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "datamodel/stats_entry.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "tests/wordlists/index_test_support.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/file_details.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/index_handler.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {
namespace {

using platform::list_type;
using testing::kThreeTexts;
using testing::WordlistRows;

// Runs real text files through a holder and an index handler and compares the outcome with a plain
// word list of the same files. A test writes its texts to the fixture's folder, makes an index at
// Base(), saves it, then opens it in a second holder, so what is checked has been through the
// disk. The order matters: start the handler, let it open its files, make the word list, save.
// Expected numbers rest on kThreeTexts, three texts of six words each, 18 running words of 8
// types.
class IndexMaking : public testing::IndexTest {
protected:
  static std::unique_ptr<T_WholeWordlistHolder> NewHolder(list_type t) {
    return std::make_unique<T_WholeWordlistHolder>(nullptr, nullptr, nullptr, t, false, false, nullptr);
  }

  // The texts written as files text1.txt, text2.txt ...; their paths.
  std::vector<std::string> TextFiles(const std::vector<std::string>& texts) const {
    // Paths keep the order of texts, and that order decides the text numbers checked later:
    // texts[0] becomes text1.txt and is the first text of the index.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      paths.push_back((folder / ("text" + std::to_string(i + 1) + ".txt")).string());
      // Binary mode writes the bytes unchanged, which the byte positions checked later depend on.
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before a reader opens it.
      std::ofstream(paths.back(), std::ios::binary) << texts[i];
    }
    return paths;
  }

  // Feeds files to h in the order given and returns what MakeWordlist reports. A file that cannot
  // be added fails the test but does not stop the loop. The converted count is required by the
  // call and dropped here. For an index, h needs its handler started and its files opened first.
  static bool Make(T_WholeWordlistHolder& h, const std::vector<std::string>& files, list_type t) {
    textinput::TQMFileDetails details(false, platform::current_tool_var, nullptr);
    for (const std::string& f : files) EXPECT_TRUE(details.ToolAddAFile(f)) << f;
    int32_t converted = 0;
    return h.MakeWordlist(details, platform::TBatchMode::NotInBatch, t, converted);
  }

  // A holder that made a new index at Base() from files; not saved yet.
  std::unique_ptr<T_WholeWordlistHolder> MadeIndex(const std::vector<std::string>& files) {
    // The handler has to exist before LoadedTheFiles() can be asked, and that must succeed before
    // words arrive. The checks are EXPECT because ASSERT can only be used in a function returning
    // void.
    auto h = NewHolder(list_type::WordListIndex);
    h->StartAnIndexHandler(Base(), TIndexHandler::kMakeNewIndex);
    EXPECT_TRUE(h->IndexHandler()->LoadedTheFiles());
    EXPECT_TRUE(Make(*h, files, list_type::WordListIndex));
    return h;
  }

  // Makes a fresh word list from the files and gives its rows, the yardstick for an index of the
  // same files. The rows are collected while the holder h still exists.
  std::vector<testing::TRow> WordlistRowsOf(const std::vector<std::string>& files) {
    auto h = NewHolder(list_type::WordList);
    EXPECT_TRUE(Make(*h, files, list_type::WordList));
    return WordlistRows::RowsOf(h->Words());
  }

  // Opens the index at Base() in a new holder, so nothing held in memory by the maker can reach
  // the checks. The index must have been saved before this call.
  std::unique_ptr<T_WholeWordlistHolder> Reopened() {
    auto h = NewHolder(list_type::WordListIndex);
    EXPECT_TRUE(h->OpenAnIndexAndLoadWords(Base()));
    return h;
  }
};

TEST_F(IndexMaking, ASavedIndexReopensWithTheWordsOfTheWordListOfItsTexts) {
  const std::vector<std::string> files = TextFiles(kThreeTexts);
  auto maker = MadeIndex(files);
  // The words went to the index, not into the word list.
  EXPECT_EQ(maker->Words().Count(), 0);
  // Six words in each of the three texts: 3 * 6 = 18 tokens, numbered 0 to 17.
  EXPECT_EQ(maker->IndexHandler()->CurrentTokenIndexSize(), 18);
  ASSERT_TRUE(maker->SaveToFile(Base(), 0, 0));

  auto reader = Reopened();
  EXPECT_EQ(WordlistRows::RowsOf(reader->Words()), WordlistRowsOf(files));
  ASSERT_EQ(reader->Stats().Count(), 3);
  // The running words of all the texts, the last one's included.
  EXPECT_EQ(reader->IndexHandler()->IndexSettings.IndexWordlistSettings().GetInt32(4), 18);

  // Each token knows its text and byte position; each text's last token
  // ends its text and a word before a full stop is followed by punctuation.
  TIndexHandler& index = *reader->IndexHandler();
  // Tokens count from 0, so 2 is the third word of "the cat sat.". It begins after "the cat ",
  // which is 8 bytes. The type number also carries text markers, so these are stripped before the
  // word is looked up.
  const TTokensFileRec sat = index.IndexTokenRecFromN(2);
  EXPECT_EQ(*index.WordFromWordType(TypeRecWithoutTextMarker(sat.word_type_number)), u"SAT");
  EXPECT_TRUE(TypeRecIsPunctEnd(sat.word_type_number));
  EXPECT_EQ(sat.file_byte_position, 8);
  // The last tokens of the three texts. Token records number texts from 1: 5 / 6 + 1 = 1, 11 / 6 +
  // 1 = 2 and 17 / 6 + 1 = 3.
  for (const int32_t last : {5, 11, 17}) {
    const TTokensFileRec end = index.IndexTokenRecFromN(last);
    EXPECT_EQ(TextFeatureOf(end.word_type_number), kEndsText) << last;
    EXPECT_EQ(end.file_number, last / 6 + 1) << last;
  }
  // Only the first and third texts have "cat sat". Contexts number texts from 0, unlike the token
  // records above, and give the position of the phrase's first word: 4 after "the ", 2 after "a ".
  const platform::TConcordJumpToList contexts = index.AllContextsOf(u"CAT SAT");
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts[0].file_number, 0);
  EXPECT_EQ(contexts[0].byte_position, 4);
  EXPECT_EQ(contexts[1].file_number, 2);
  EXPECT_EQ(contexts[1].byte_position, 2);
}

// Mixes a one-byte text with a UTF-16 one. The index as a whole has to be Unicode, and the words
// of both texts must still match the word list.
TEST_F(IndexMaking, WordsOfAUTF16TextMakeAUTF16Index) {
  std::vector<std::string> files = TextFiles({kThreeTexts[0]});
  files.push_back((folder / "wide.txt").string());
  ASSERT_TRUE(platform::WriteUTF16TextFile(files.back(), u"The caf\u00E9 is open. \u0391\u03B8\u03AE\u03BD\u03B1 cat."));
  ASSERT_TRUE(MadeIndex(files)->SaveToFile(Base(), 0, 0));
  auto reader = Reopened();
  EXPECT_TRUE(reader->IndexHandler()->IndexSettings.IndexUnicode());
  EXPECT_EQ(WordlistRows::RowsOf(reader->Words()), WordlistRowsOf(files));
  // Past the byte-order mark, two bytes a character.
  const TTokensFileRec cafe = reader->IndexHandler()->IndexTokenRecFromN(7);
  EXPECT_EQ(*reader->IndexHandler()->WordFromWordType(TypeRecWithoutTextMarker(cafe.word_type_number)),
            u"CAF\u00C9");
  EXPECT_EQ(cafe.file_byte_position, 2 + 2 * 4);
}

// A section tag kept by the tag handler leaves its byte position in the index. In the first text
// the tags are at 0 and, after "<div> one two ", at 14; in the second "four " puts one at 5.
// Positions restart with each text.
TEST_F(IndexMaking, TheIndexKeepsWhereMarkedSectionsBegin) {
  textinput::TTextTagHandler tags(platform::current_tool_var, 1033, 1252);
  textinput::TStoredTagRec section;
  section.tag = u"<div*>";
  section.description = u"section";
  tags.Add(section);
  tags.PrepareKeepTags();
  const std::vector<std::string> files = TextFiles({"<div> one two <div> three", "four <div> five"});
  {
    // Built directly because NewHolder passes no tag handler. The holder gets the address of tags,
    // which is declared outside this block and so outlives it; the block ends the maker before the
    // index is reopened.
    T_WholeWordlistHolder maker(nullptr, nullptr, nullptr, list_type::WordListIndex, false, false, &tags);
    maker.StartAnIndexHandler(Base(), TIndexHandler::kMakeNewIndex);
    ASSERT_TRUE(maker.IndexHandler()->LoadedTheFiles());
    ASSERT_TRUE(Make(maker, files, list_type::WordListIndex));
    ASSERT_TRUE(maker.SaveToFile(Base(), 0, 0));
  }
  auto reader = Reopened();
  const textinput::TSectionStartsList& starts = reader->IndexHandler()->fMarkupSectionStarts;
  ASSERT_EQ(starts.Count(), 3);
  EXPECT_EQ(starts.Item(0).byte_position, 0);
  EXPECT_EQ(starts.Item(1).byte_position, 14);
  EXPECT_EQ(starts.Item(2).byte_position, 5);
}

TEST_F(IndexMaking, TextsAddedToAnIndexFollowItsTexts) {
  const std::vector<std::string> files = TextFiles(kThreeTexts);
  // The holder is a temporary, destroyed within this statement, so it is gone before the adder
  // opens the same index.
  ASSERT_TRUE(MadeIndex({files[0], files[1]})->SaveToFile(Base(), 0, 0));
  {
    auto adder = NewHolder(list_type::WordListIndex);
    adder->StartAnIndexHandler(Base(), TIndexHandler::kAddToIndex);
    ASSERT_TRUE(adder->IndexHandler()->LoadedTheFiles());
    ASSERT_TRUE(Make(*adder, {files[2]}, list_type::WordListIndex));
    ASSERT_TRUE(adder->SaveToFile(Base(), 0, 0));
  }
  auto reader = Reopened();
  EXPECT_EQ(WordlistRows::RowsOf(reader->Words()), WordlistRowsOf(files));
  ASSERT_EQ(reader->Stats().Count(), 3);
  const platform::TConcordJumpToList contexts = reader->IndexHandler()->AllContextsOf(u"CAT SAT");
  ASSERT_EQ(contexts.size(), 2u);
  EXPECT_EQ(contexts[0].file_number, 0);
  // The third text came in the second step, yet it is number 2 counted from 0: numbering goes on
  // from the two texts already there.
  EXPECT_EQ(contexts[1].file_number, 2);
}

TEST_F(IndexMaking, EachTextsStatisticsAreThoseOfTheWordList) {
  const std::vector<std::string> files = TextFiles(kThreeTexts);
  auto index = MadeIndex(files);
  auto list = NewHolder(list_type::WordList);
  ASSERT_TRUE(Make(*list, files, list_type::WordList));
  ASSERT_EQ(index->Stats().Count(), 3);
  ASSERT_EQ(list->Stats().Count(), 3);
  // Both holders read the same files in the same order, so entry i is the same text in each. The
  // counts were asserted first, which keeps the indexing in range.
  for (int32_t i = 0; i < 3; ++i) {
    const datamodel::one_text_stats_rec& got = index->Stats().Entry(i)->fdata;
    const datamodel::one_text_stats_rec& want = list->Stats().Entry(i)->fdata;
    EXPECT_EQ(got.tokens, want.tokens) << i;
    EXPECT_EQ(got.tokens_used.count, want.tokens_used.count) << i;
    EXPECT_EQ(got.types, want.types) << i;
    EXPECT_EQ(got.sentences.count, want.sentences.count) << i;
    EXPECT_EQ(got.filename, want.filename) << i;
  }
  // Types are counted once across all texts: the, cat, sat, a, dog, ran, on and mat make 8,
  // although there are 18 tokens.
  EXPECT_EQ(index->Stats().Overall_stats.types, 8);
  EXPECT_EQ(index->Stats().Overall_stats.tokens, list->Stats().Overall_stats.tokens);
  EXPECT_EQ(index->WordlistSettings.running_words, 18);
}

// Each case leaves out one thing that making an index needs. Make must then return false, leave a
// failure message and add neither statistics nor tokens.
TEST_F(IndexMaking, WithoutTextsOrAnIndexReadyForWordsNothingIsMade) {
  struct Case {
    const char* what;
    bool with_texts;
    // Returns void so that ASSERT can be used inside. A failed ASSERT leaves only the lambda, not
    // the test around it.
    std::function<void(T_WholeWordlistHolder&)> prepare;
  };
  const Case cases[] = {
      {"no texts", false,
       [this](T_WholeWordlistHolder& h) {
         h.StartAnIndexHandler(Base(), TIndexHandler::kMakeNewIndex);
         ASSERT_TRUE(h.IndexHandler()->LoadedTheFiles());
       }},
      {"no index handler", true, [](T_WholeWordlistHolder&) {}},
      {"files never opened", true,
       [this](T_WholeWordlistHolder& h) { h.StartAnIndexHandler(Base(), TIndexHandler::kMakeNewIndex); }},
      {"no name", true,
       [](T_WholeWordlistHolder& h) { h.StartAnIndexHandler("", TIndexHandler::kMakeNewIndex); }},
  };
  for (const Case& c : cases) {
    // Every case starts with an empty folder, so files left by an earlier case cannot influence
    // how a new index starts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::string> files = c.with_texts ? TextFiles(kThreeTexts) : std::vector<std::string>{};
    auto h = NewHolder(list_type::WordListIndex);
    c.prepare(*h);
    // Failure is expected here, so messages are held back for this one call. The flag is global
    // and is reset before the checks, so that it does not carry over to later code.
    platform::Global_run_without_error_messages = true;
    const bool made = Make(*h, files, list_type::WordListIndex);
    platform::Global_run_without_error_messages = false;
    EXPECT_FALSE(made) << c.what;
    EXPECT_NE(platform::Global_FailureMessage.find(u"Problem making"), std::u16string::npos) << c.what;
    EXPECT_EQ(h->Stats().Count(), 0) << c.what;
    // One case starts no handler at all, so there may be nothing to ask.
    if (h->IndexHandler()) {
      EXPECT_EQ(h->IndexHandler()->CurrentTokenIndexSize(), 0) << c.what;
    }
  }
}

TEST_F(IndexMaking, ANewIndexOverAnOldOneReplacesItOrLeavesItAlone) {
  const std::vector<std::string> files = TextFiles(kThreeTexts);
  ASSERT_TRUE(MadeIndex(files)->SaveToFile(Base(), 0, 0));
  const std::vector<testing::TRow> old_rows = WordlistRows::RowsOf(Reopened()->Words());

  // Refused: the old index stays as it was.
  Answer(platform::mrNo);
  // The handler is started, but with the answer No it does not open its files, and Make on that
  // holder must fail too. The holder is released before the old index is read again.
  auto refused = NewHolder(list_type::WordListIndex);
  refused->StartAnIndexHandler(Base(), TIndexHandler::kMakeNewIndex);
  EXPECT_FALSE(refused->IndexHandler()->LoadedTheFiles());
  platform::Global_run_without_error_messages = true;
  EXPECT_FALSE(Make(*refused, {files[0]}, list_type::WordListIndex));
  platform::Global_run_without_error_messages = false;
  refused.reset();
  EXPECT_EQ(WordlistRows::RowsOf(Reopened()->Words()), old_rows);

  // Agreed: the new index holds the new text alone, nothing of the old one.
  Answer(platform::mrYes);
  // Yes was set as the answer beforehand, because the question arises while MadeIndex opens the
  // files. One text of six words remains, so the reopened index has 1 text and 6 tokens, not 18 or
  // 24.
  auto replacing = MadeIndex({files[0]});
  ASSERT_TRUE(replacing->SaveToFile(Base(), 0, 0));
  replacing.reset();
  auto reader = Reopened();
  EXPECT_EQ(WordlistRows::RowsOf(reader->Words()), WordlistRowsOf({files[0]}));
  EXPECT_EQ(reader->Stats().Count(), 1);
  EXPECT_EQ(reader->IndexHandler()->CurrentTokenIndexSize(), 6);
}

}  // namespace
}  // namespace qm::wordlists
