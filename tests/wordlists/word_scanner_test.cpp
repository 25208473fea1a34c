// The word scanner and the tree, fed hand-classified chunks: which words
// are counted and how, the statistics of units and of the type/token ratio,
// and unit marks that carry over from one chunk to the next.
#include <gtest/gtest.h>

#include "platform/text/char_kinds.h"
#include "tests/wordlists/wordlist_test_support.h"
#include "textinput/kinds_marks.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists::testing {
namespace {

using namespace qm::platform;
using textinput::TChunkText;

// The kind of one character by a mask letter: a letter, d digit, ' ' space,
// p punctuation, t a kept tag's character, m blanked markup, S the first
// character of a sentence end, s of a sentence start, r the rest of a
// marker. Without a mask, letters, digits, spaces and punctuation are
// told apart from the text itself.
uint16_t KindOf(char mask, char16_t c) {
  constexpr uint16_t kLetter = kCharAlpha | kCharDefined;
  switch (mask) {
    case 'a': return kLetter | kCharUpper;
    case 'd': return kCharDigit | kCharDefined;
    case ' ': return kCharSpace | kCharBlank | kCharDefined;
    case 'p': return kCharPunct | kCharDefined;
    case 't': return textinput::kKeptTagKind;
    case 'm': return textinput::kMarkupKind;
    case 'S': return textinput::kTextMarkerKind + 15;
    case 's': return textinput::kTextMarkerKind + 14;
    case 'r': return textinput::kTextMarkerKind;
    default: break;
  }
  // These calls come back in with a mask letter that has its own case, so the recursion ends after
  // one step.
  if (c >= u'0' && c <= u'9') return KindOf('d', c);
  if (c == u' ') return KindOf(' ', c);
  // From 0xC0 upwards a character counts as a letter, so an unmasked É (0xC9) gets the letter
  // kind, in eight-bit text as in UTF-16.
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0) return KindOf('a', c);
  return KindOf('p', c);
}

// The mask may be shorter than the text: positions past its end get '?', which has no case in
// KindOf, so the character itself decides. The text has to be in place before ResetKinds, because
// the loop then writes the kinds by index.
TChunkText Chunk(const std::u16string& text, const std::string& mask = "") {
  TChunkText chunk;
  chunk.unicode = true;
  chunk.text16 = text;
  chunk.ResetKinds();
  for (std::size_t i = 0; i < text.size(); ++i) chunk.kinds[i] = KindOf(i < mask.size() ? mask[i] : '?', text[i]);
  return chunk;
}

class WordScannerTest : public WordlistTest {
protected:
  void SetUp() override {
    WordlistTest::SetUp();
    StartAgain();
  }
  // A new holder and a tree reading its first text.
  void StartAgain() {
    // The old tree was built on the old holder and its overall statistics, so it goes before the
    // holder is replaced.
    tree.reset();
    holder = NewHolder();
    tree = std::make_unique<TWordlistTree>(*holder, holder->Stats().Overall_stats);
    tree->Seed_Tree();
    tree->Clearables.file_number = 1;
  }
  // The chunks go through one tree in order, so a word or sentence count left open by one is met
  // by the next. Taking them by value leaves the caller's list alone, whatever Processed_Buffer
  // does to its chunk.
  void Scan(const std::vector<TChunkText>& chunks) {
    for (TChunkText chunk : chunks) tree->Processed_Buffer(chunk);
  }
  // Words stay in the tree until it is walked; the walk is what puts them in the holder's list as
  // rows.
  std::vector<TRow> Flushed() {
    tree->WalkInKeyOrder();
    return RowsOf(holder->Words());
  }

  // Declared before the tree so that it is destroyed after it: members go in reverse order, and
  // the tree was built on this holder.
  std::unique_ptr<T_WholeWordlistHolder> holder;
  std::unique_ptr<TWordlistTree> tree;
};

TEST_F(WordScannerTest, WordsAreCountedPerKeyAndSeedsStayOut) {
  Scan({Chunk(u"THE CAT THE")});
  EXPECT_EQ(tree->DistinctWords(), 2);
  EXPECT_EQ(tree->fOverall_Stats.types, 2);
  // A row is word, frequency and number of texts: THE occurs twice but in one text, hence 2 and 1.
  EXPECT_EQ(Flushed(), (std::vector<TRow>{{u"CAT", 1, 1}, {u"THE", 2, 1}}));
  EXPECT_EQ(holder->WordlistSettings.running_words, 3);
  EXPECT_EQ(tree->Clearables.wd_contagems[0], 3);
}

TEST_F(WordScannerTest, WaitingWordsAreCountedAndWalkedInKeyOrderWhetherPutInOrNot) {
  // A tree in the chunks' width from the start, whose index knows every
  // word; words that begin alike are ordered by their full comparison.
  for (const bool put_in_first : {false, true}) {
    SCOPED_TRACE(put_in_first ? "put in, then walked" : "walked waiting");
    StartAgain();
    tree->SetUnicode(true);
    // StartAgain seeded the tree before its width was set, so it is emptied and seeded again in
    // the new width before the first word arrives.
    tree->EmptyAndReseed();
    tree->fWordsWaitForTheWalk = true;
    Scan({Chunk(u"ZEBRA APPLESAUCE THE"), Chunk(u"APPLESAUCY APPLE THE ZEBRA AB")});
    // Eight words are read, and THE and ZEBRA come twice, which leaves six. The total has to be
    // right while the words still wait outside the tree.
    EXPECT_EQ(tree->DistinctWords(), 6);
    EXPECT_EQ(tree->fOverall_Stats.types, 6);
    EXPECT_EQ(tree->Counter(), TWordlistTree::kSeedKeys);  // the words wait
    if (put_in_first) {
      // Putting the words in raises Counter by six above the seeds but must not change
      // DistinctWords, nor the rows that the walk gives.
      tree->PlaceUnplacedRecords();
      EXPECT_EQ(tree->Counter(), TWordlistTree::kSeedKeys + 6);
    }
    EXPECT_EQ(tree->DistinctWords(), 6);
    EXPECT_EQ(Flushed(), (std::vector<TRow>{{u"AB", 1, 1},
                                            {u"APPLE", 1, 1},
                                            {u"APPLESAUCE", 1, 1},
                                            {u"APPLESAUCY", 1, 1},
                                            {u"THE", 2, 1},
                                            {u"ZEBRA", 2, 1}}));
  }
}

TEST_F(WordScannerTest, WordsAreShapedByTheSettings) {
  struct TCase {
    const char* what;
    std::u16string text;
    std::string mask;
    // With 0 a tag becomes the prefix of its word; with 2 the tag itself is the row and the
    // untagged DOG gives none, though both words still count as running words.
    uint8_t tags_treatment;
    uint8_t max_length;
    uint8_t min_length;
    std::vector<TRow> rows;
    // The two totals part at numbers: IN 1999 gives 2 running words but 1 word of the text. A word
    // under the minimum length is in neither, so A CAT gives 1 and 1.
    int32_t running_words;
    int32_t text_words;
  };
  // The mask, not the character, decides: the three spaces in "CA   T" are masked as markup and so
  // join the word. A maximum length of 5 includes the plus sign, so WONDERFUL keeps four letters
  // and becomes WOND+.
  const std::vector<TCase> cases = {
      {"a tag inside a word is its prefix", u"CAT<N> DOG", "aaattt aaa", 0, 50, 1,
       {{u"CAT", 1, 1, u"<N>"}, {u"DOG", 1, 1}}, 2, 2},
      {"a tag before a word", u"<N>CAT", "tttaaa", 0, 50, 1, {{u"CAT", 1, 1, u"<N>"}}, 1, 1},
      {"a list of tags keeps only tagged words", u"CAT<N> DOG", "aaattt aaa", 2, 50, 1, {{u"<N>", 1, 1}}, 2, 2},
      {"blanked markup inside a word joins it", u"CA   T", "aammma", 0, 50, 1, {{u"CAT", 1, 1}}, 1, 1},
      {"a number is kept as #", u"IN 1999", "", 0, 50, 1, {{u"#", 1, 1}, {u"IN", 1, 1}}, 2, 1},
      {"a long word is cut", u"WONDERFUL", "", 0, 5, 1, {{u"WOND+", 1, 1}}, 1, 1},
      {"a short word is not counted", u"A CAT", "", 0, 50, 2, {{u"CAT", 1, 1}}, 1, 1},
      {"sentence markers end words", u"CAT.DOG", "aaaSaaa", 0, 50, 1, {{u"CAT", 1, 1}, {u"DOG", 1, 1}}, 2, 2},
  };
  for (const TCase& c : cases) {
    // A fresh holder and tree for each case, since rows and running words would otherwise add up
    // from one case to the next.
    auto h = NewHolder();
    h->WordlistSettings.max_word_length = c.max_length;
    h->WordlistSettings.min_word_length = c.min_length;
    TWordlistTree t(*h, h->Stats().Overall_stats);
    t.tags_treatment = c.tags_treatment;
    t.Seed_Tree();
    t.Clearables.file_number = 1;
    TChunkText chunk = Chunk(c.text, c.mask);
    t.Processed_Buffer(chunk);
    t.Traverse();
    EXPECT_EQ(RowsOf(h->Words()), c.rows) << c.what;
    EXPECT_EQ(h->WordlistSettings.running_words, c.running_words) << c.what;
    EXPECT_EQ(t.Clearables.wd_contagems[0], c.text_words) << c.what;
  }
}

TEST_F(WordScannerTest, TypeTokenChunksCloseBeforeTheWordThatFillsThem) {
  holder->WordlistSettings.type_token_basis = 3;
  Scan({Chunk(u"A B A C")});
  // With a basis of 3, the second A closes the chunk that began with A and B. Its mean is the
  // plain number of types, 2, not a percentage. The words left over do not fill another chunk, so
  // the count stays at 1.
  EXPECT_EQ(tree->ftemp_stats.sttr.count, 1);
  EXPECT_FLOAT_EQ(tree->ftemp_stats.sttr.mean, 2);
  EXPECT_EQ(tree->fOverall_Stats.sttr.count, 1);
}

TEST_F(WordScannerTest, UnitLengthsKeepARunningMeanAndSumOfSquares) {
  // Sentences of 2, 3 and 1 words, the marks carried from chunk to chunk.
  tree->ArrayOfTagsFound[1] = 3;
  // CC has no end mark in its own chunk, so its sentence stays open and closes after DD EE with 1
  // + 2 = 3 words.
  Scan({Chunk(u"AA BB. CC", "aa aaS aa"), Chunk(u"DD EE.", "aa aaS"), Chunk(u"FF.", "aaS")});
  const TCountMeanSD& sentences = tree->ftemp_stats.sentences;
  EXPECT_EQ(sentences.count, 3);
  EXPECT_FLOAT_EQ(sentences.mean, 2);
  // Word by word of the lengths 2, 3 and 1, the mean goes 2, 2.5, 2 and the sum of squares 0, 0.5,
  // 2.
  EXPECT_FLOAT_EQ(sentences.sd, 2);  // sum of squared deviations before completion
  EXPECT_EQ(tree->fOverall_Stats.sentences.count, 3);
}

TEST_F(WordScannerTest, ASentenceStartDoesNotCloseASentenceWhenTheTextHasEnds) {
  struct TCase {
    int32_t ends_in_text;
    int32_t sentences;
  };
  // The full stop is masked as a sentence start. With no ends in the text it closes AA BB, giving
  // 1; with two ends it closes nothing, giving 0. CC has no mark after it and is not counted as a
  // sentence either way.
  for (const TCase& c : {TCase{0, 1}, TCase{2, 0}}) {
    auto h = NewHolder();
    TWordlistTree t(*h, h->Stats().Overall_stats);
    t.ArrayOfTagsFound[1] = c.ends_in_text;
    TChunkText chunk = Chunk(u"AA BB.CC", "aa aasaa");
    t.Processed_Buffer(chunk);
    EXPECT_EQ(t.ftemp_stats.sentences.count, c.sentences) << c.ends_in_text;
  }
}

TEST_F(WordScannerTest, AnEightBitTreeTurnsUTF16WhenTheTextDoes) {
  TChunkText eight;
  // The space after \xC9 also ends the escape: a B directly after it would be read as another hex
  // digit.
  eight.text8 = "CAF\xC9 BAR";
  eight.ResetKinds();
  for (std::size_t i = 0; i < eight.text8.size(); ++i)
    eight.kinds[i] = KindOf('?', static_cast<unsigned char>(eight.text8[i]));
  tree->Processed_Buffer(eight);
  EXPECT_FALSE(tree->IsUnicode());
  TChunkText wide = Chunk(u"CAF\u00C9");
  tree->Processed_Buffer(wide);
  EXPECT_TRUE(tree->IsUnicode());
  // The word read as the byte 0xC9 and the one read as U+00C9 must meet in one row of frequency 2,
  // so words already held have to survive the change of width.
  EXPECT_EQ(Flushed(), (std::vector<TRow>{{u"BAR", 1, 1}, {u"CAF\u00C9", 2, 1}}));
}

TEST_F(WordScannerTest, WordsInSortedOrderDoNotUnbalanceTheTree) {
  std::u16string text;
  // Words rise from AAAQ, AABQ onwards, the worst order for a plain binary tree, whose depth would
  // grow by one per word. There are 26 * 26 * 26 = 17576 of them; from i = 17576 the series starts
  // again at AAAQ, so the last 2424 words are repeats.
  for (int i = 0; i < 20000; ++i) {
    const std::u16string word = {static_cast<char16_t>(u'A' + i / 676 % 26), static_cast<char16_t>(u'A' + i / 26 % 26),
                                 static_cast<char16_t>(u'A' + i % 26), u'Q', u' '};
    text += word;
  }
  Scan({Chunk(text)});
  EXPECT_EQ(tree->DistinctWords(), 17576);
  EXPECT_EQ(static_cast<int32_t>(Flushed().size()), 17576);
}

TEST_F(WordScannerTest, TheUsersFilterDropsChangesAndMergesWords) {
  // The filter is set up before the trees are built, and the loop then runs it on both widths of
  // text.
  SetUseUserFilter(static_cast<int32_t>(tool_type::WordListTool), true);
  SetUserDLLFileName(QM_TEST_WORD_FILTER);
  for (bool unicode : {true, false}) {
    auto h = NewHolder();
    TWordlistTree t(*h, h->Stats().Overall_stats);
    t.Seed_Tree();
    t.Clearables.file_number = 1;
    TChunkText chunk = Chunk(u"CAT THE CATS DOG CATS");
    // The kinds made for the UTF-16 text still fit, because this ASCII text has one byte for each
    // of its characters.
    if (!unicode) {
      chunk.unicode = false;
      chunk.text8.assign(chunk.text16.begin(), chunk.text16.end());
      chunk.text16.clear();
    }
    t.Processed_Buffer(chunk);
    t.Traverse();
    EXPECT_EQ(RowsOf(h->Words()).size(), 2u) << unicode;
    ASSERT_EQ(h->Words().Count(), 2) << unicode;
    EXPECT_EQ(h->Words().Entry(0)->GetAWordAsString(0, 1, unicode), u"CAT") << unicode;
    // THE is dropped and both CATS become CAT, so CAT has 1 + 2 = 3.
    EXPECT_EQ(h->Words().Entry(0)->data.f, 3) << unicode;
    EXPECT_EQ(h->Words().Entry(1)->GetAWordAsString(0, 1, unicode), u"DOG") << unicode;
  }
}

TEST_F(WordScannerTest, AFilterLibraryWithoutTheFunctionIsNotUsed) {
  EXPECT_EQ(TUserWordFilter::FromLibrary("/no/such/library.so"), nullptr);
  // A library name in the settings is not enough: with the switch off, FromSettings gives no
  // filter.
  SetUseUserFilter(static_cast<int32_t>(tool_type::WordListTool), false);
  SetUserDLLFileName(QM_TEST_WORD_FILTER);
  EXPECT_EQ(TUserWordFilter::FromSettings(), nullptr);
}

}  // namespace
}  // namespace qm::wordlists::testing
