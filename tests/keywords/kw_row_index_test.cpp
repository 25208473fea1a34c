// The reference's rows found by their words' bytes: every lookup gives the
// row the list's own halving search gives, also where words equal by
// collation alone sit side by side (their comparisons kept or not), and
// once the list changed; and the words of a text in the reference's order,
// each not found alone searched between its neighbours' rows, give the key
// words of lookups over the whole list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keywords/kw_comparison.h"
#include "keywords/kw_row_index.h"
#include "platform/toolhub/toolhub.h"
#include "tests/keywords/kw_wordlist_fixture.h"

namespace qm::keywords {
namespace {

using testing::MakeWordList;
using testing::TWordListFixture;

struct TIndexCase {
  const char* name;
  bool unicode;
  std::vector<std::u16string> words;  // of the list
  std::vector<std::u16string> looked_up;
};

std::vector<TIndexCase> IndexCases() {
  // A soft hyphen is ignored by collation, and an accent composed or not
  // is one letter to it: such rows sort side by side as equals.
  const std::vector<std::u16string> words = {u"apple", u"banana", u"coop", u"co\u00ADop", u"dog", u"zebra", u"Zebra"};
  const std::vector<std::u16string> absent = {u"aardvark", u"cat", u"coops", u"zzz", u""};
  std::vector<std::u16string> all = words;
  all.insert(all.end(), absent.begin(), absent.end());
  std::vector<std::u16string> wide = words;
  wide.insert(wide.end(), {u"caf\u00E9", u"cafe\u0301"});
  std::vector<std::u16string> wide_all = wide;
  wide_all.insert(wide_all.end(), absent.begin(), absent.end());
  return {
      {"8-bit", false, words, all},
      {"UTF-16", true, wide, wide_all},
      {"one row", true, {u"alone"}, {u"alone", u"other"}},
  };
}

// Rows made are given empty affixes; rows changed later may lose them,
// and then leave them out of comparisons.
void DropAffixes(wordlists::TQMWordList& list) {
  for (int32_t r = 0; r < list.Count(); ++r) {
    wordlists::TWordlist_entry_rec& d = list.Entry(r)->data;
    d.prefix = datamodel::TStoredWord();
    d.suffix = datamodel::TStoredWord();
  }
}

TEST(KWRowIndexTest, FindsWhatTheHalvingSearchFinds) {
  // Rows with all their words have their neighbours' comparisons kept.
  for (const bool with_affixes : {true, false}) {
    for (const TIndexCase& c : IndexCases()) {
      TWordListFixture fixture;
      fixture.unicode = c.unicode;
      for (const std::u16string& w : c.words) fixture.words.push_back({w, 1, 1});
      auto holder = MakeWordList(fixture);
      wordlists::TQMWordList& list = holder->Words();
      if (!with_affixes) DropAffixes(list);
      const TKWRowIndex index(list);
      const auto expect_same = [&](const char* when) {
        for (const std::u16string& w : c.looked_up) {
          wordlists::TWordlist_entry_rec rec;
          rec.w = datamodel::MakeStoredWord(w, list.OperatingInUnicode(), list.Codepage);
          rec.prefix = datamodel::MakeStoredWord(u"", list.OperatingInUnicode(), list.Codepage);
          rec.suffix = rec.prefix;
          EXPECT_EQ(index.Find(list, rec), list.FindWordShared(rec.w, rec.suffix, rec.prefix))
              << c.name << (with_affixes ? "" : " without affixes") << ", " << when << ": word " << w.size()
              << " long, starting " << static_cast<int>(w.empty() ? 0 : w[0]);
        }
      };
      expect_same("as indexed");
      // Rows found only by collation, and those of another width, are found
      // by the search once the list changed under the index.
      list.ConvertToUnicode();
      list.DoAlphabeticalAscendingSort();
      expect_same("converted");
    }
  }
}

struct TOrderedCase {
  const char* name;
  bool unicode;
  std::vector<std::u16string> reference;
  std::vector<std::u16string> text;
};

std::vector<TOrderedCase> OrderedCases() {
  // Words of the text absent from the reference between present ones, at
  // either end, equal to a reference word by collation alone (a soft
  // hyphen), also to one found alone, present but beside an equal, and a list long enough to be
  // shared out among the helper threads.
  std::vector<TOrderedCase> cases = {
      {"absent between present", false, {u"APPLE", u"CHERRY", u"PLUM"}, {u"APPLE", u"BANANA", u"CHERRY", u"DATE", u"PLUM"}},
      {"absent at the ends", false, {u"BANANA", u"CHERRY"}, {u"AARDVARK", u"BANANA", u"CHERRY", u"ZEBRA"}},
      {"equal by collation alone", true, {u"APPLE", u"CO\u00ADOP", u"DOG"}, {u"APPLE", u"COOP", u"DOG", u"EEL"}},
      {"equal to a word found alone", true, {u"APPLE", u"COOP", u"DOG"}, {u"APPLE", u"\u00ADCOOP", u"COOP", u"COOP\u00AD", u"DOG"}},
      {"present beside an equal", true, {u"APPLE", u"COOP", u"CO\u00ADOP", u"DOG"}, {u"APPLE", u"BEE", u"COOP", u"DOG"}},
      {"nothing found alone", false, {u"B", u"D"}, {u"A", u"C", u"E"}},
      {"long", false, {}, {}},
  };
  TOrderedCase& long_case = cases.back();
  for (int i = 0; i < 2000; ++i) {
    std::u16string w = u"W";
    for (int n = i; n > 0; n /= 26) w += static_cast<char16_t>(u'A' + n % 26);
    // Every third word of the text is absent, and runs of them.
    if (i % 3 != 0 && i % 100 < 90) long_case.reference.push_back(w);
    long_case.text.push_back(w);
  }
  return cases;
}

// A list of these words (its rows' affixes dropped when asked), each row's
// frequency its place, so that a row found wrongly shows.
std::unique_ptr<wordlists::T_WholeWordlistHolder> OrderedList(const std::vector<std::u16string>& words, bool unicode,
                                                              int32_t& tokens, bool with_affixes = true) {
  TWordListFixture fixture;
  fixture.unicode = unicode;
  tokens = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    fixture.words.push_back({words[i], static_cast<int32_t>(10 + i), 1});
    tokens += static_cast<int32_t>(10 + i);
  }
  auto holder = MakeWordList(fixture);
  if (!with_affixes) DropAffixes(holder->Words());
  return holder;
}

// On one thread with whole searches, as the passes always were; on several
// with the index, the helpers taking runs of rows; one pass and two; and a
// text whose rows lack their affixes, whose words are not searched between
// their neighbours.
TEST(KWRowIndexTest, WordsInTheListsOrderGiveTheKeyWordsOfWholeSearches) {
  for (const bool text_affixes : {true, false}) {
    for (const bool two_passes : {false, true}) {
      for (const TOrderedCase& c : OrderedCases()) {
        const std::string name = std::string(c.name) + (two_passes ? ", two passes" : "") +
                                 (text_affixes ? "" : ", no affixes in the text");
        int32_t tokens[2] = {0, 0};
        auto text = OrderedList(c.text, c.unicode, tokens[0], text_affixes);
        auto reference = OrderedList(c.reference, c.unicode, tokens[1]);
        wordlists::TQMWordList& words = text->Words();
        wordlists::TQMWordList& ref = reference->Words();
        const TKWRowIndex index(ref);
        ASSERT_EQ(index.OrdersAlike(ref, words), text_affixes) << name;
        TKWPassInputs inputs;
        inputs.two_passes = two_passes;
        inputs.procedure = 1;
        inputs.max_p = 1.0f;
        inputs.min_frequency = 1;
        inputs.unicode = c.unicode;
        inputs.codepage = words.Codepage;
        inputs.tokens[0] = tokens[0];
        inputs.tokens[1] = tokens[1] + 1;  // no key word of keyness 0 for lack of words
        inputs.n_texts[0] = inputs.n_texts[1] = 1;
        platform::SetReadingThreads(1);
        const TKWPasses searched = TKWComparison::Passes(inputs, {&words, 1}, {&ref, 1});
        platform::SetReadingThreads(4);
        const TKWPasses indexed = TKWComparison::Passes(inputs, {&words, 1}, {&ref, 1, &index});
        platform::SetReadingThreads(0);
        EXPECT_EQ(indexed.found_pass1, searched.found_pass1) << name;
        EXPECT_EQ(indexed.considered_pass2, searched.considered_pass2) << name;
        EXPECT_EQ(indexed.found, searched.found) << name;
        EXPECT_EQ(indexed.not_found, searched.not_found) << name;
        ASSERT_EQ(indexed.kept.size(), searched.kept.size()) << name;
        for (std::size_t i = 0; i < searched.kept.size(); ++i) {
          EXPECT_EQ(indexed.kept[i].word, searched.kept[i].word) << name << ", key word " << i;
          EXPECT_EQ(indexed.kept[i].freq_text, searched.kept[i].freq_text) << name << ", key word " << i;
          EXPECT_EQ(indexed.kept[i].freq_ref, searched.kept[i].freq_ref) << name << ", key word " << i;
          EXPECT_EQ(indexed.kept[i].keyness, searched.kept[i].keyness) << name << ", key word " << i;
        }
        // Every word of the text considered in the first pass, and kept in
        // the order of its rows (words equal by collation find one row).
        EXPECT_EQ(indexed.considered_pass1, words.Count()) << name;
        if (two_passes) continue;
        int32_t row_before = -1;
        for (const TKeyword_entry_rec& kept : indexed.kept) {
          const int32_t row = words.FindWordShared(kept.word, kept.suffix, kept.prefix);
          EXPECT_GE(row, row_before) << name;
          row_before = row;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qm::keywords
