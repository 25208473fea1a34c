// Finds: the halving search against a plain scan over random lists of both
// string widths, part-word finds, and the case mode of a find.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "fixture_list.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureList;

// Words have one to seven letters. The two accented letters take the 8-bit lists through their
// code page as well. The generator is passed by reference so that each call carries the sequence
// on.
std::u16string RandomWord(std::mt19937& random) {
  static const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz\u00e9\u00e8";
  // Both bounds of the distribution are inclusive, hence the size less 1.
  std::uniform_int_distribution<int> length(1, 7), letter(0, static_cast<int>(letters.size()) - 1);
  std::u16string w;
  for (int n = length(random); n > 0; --n) w += letters[letter(random)];
  return w;
}

// A list of `size` distinct random words in collation order.
void FillSorted(TFixtureList& list, int size, std::mt19937& random, std::set<std::u16string>& used) {
  std::vector<TStoredWord> words;
  // The loop runs on the size of the set, not on a number of tries, so a repeated word is simply
  // drawn again. Distinct words matter: with duplicates, a scan and a halving search could each
  // answer a different, equally right row.
  while (static_cast<int>(used.size()) < size) {
    const std::u16string w = RandomWord(random);
    if (used.insert(w).second) words.push_back(MakeStoredWord(w, list.OperatingInUnicode(), list.Codepage));
  }
  // The order comes from the list's own comparison and language. The set's order is by code unit,
  // which can differ from collation, and halving only works on rows in the order it compares by.
  std::sort(words.begin(), words.end(), [&](const TStoredWord& a, const TStoredWord& b) {
    return list.comparefunct(list.LCID(), a, b) < 0;
  });
  for (const TStoredWord& w : words) list.AddRow(w.ToWide(list.Codepage));
}

class HalvingFindTest : public ::testing::TestWithParam<bool> {};

TEST_P(HalvingFindTest, AgreesWithAScanOnRandomSortedLists) {
  // The fixed seed repeats the same words on every run, so a failure can be reproduced.
  std::mt19937 random(20261212);
  // Every size from 0 to 70 is tried, because halving tends to go wrong at the ends and at
  // particular odd or even lengths.
  for (int size = 0; size <= 70; ++size) {
    SCOPED_TRACE(size);
    TFixtureList list(GetParam());
    std::set<std::u16string> used;
    FillSorted(list, size, random, used);
    std::vector<std::u16string> probes(used.begin(), used.end());
    // Twenty further random words are mostly absent from the list; should one be present, `used`
    // still gives the right expectation.
    for (int n = 0; n < 20; ++n) probes.push_back(RandomWord(random));
    for (const std::u16string& probe : probes) {
      const TStoredWord w = MakeStoredWord(probe, GetParam(), list.Codepage);
      // With the ascending flag off, Find_Word scans; with it on, it halves. The rows stay the
      // same, so a difference in the answers can only come from the search.
      list.SortSettings.sort_is_alph_ascending = false;
      const int32_t scanned = list.Find_Word(w);
      list.SortSettings.sort_is_alph_ascending = true;
      const int32_t halved = list.Find_Word(w);
      EXPECT_EQ(halved, scanned) << "probe of length " << probe.size();
      // The set is an independent witness: without it, two searches that were wrong in the same
      // way would pass.
      EXPECT_EQ(scanned >= 0, used.count(probe) == 1);
      if (scanned >= 0) {
        EXPECT_EQ(list.MainWordAsString(scanned), probe);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothWidths, HalvingFindTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Utf16" : "EightBit"; });

TEST(FindTest, EmptyListAnswersWithoutComparing) {
  TFixtureList list(true);
  list.SortSettings.sort_is_alph_ascending = true;
  EXPECT_EQ(list.Find_Word(TStoredWord(std::u16string(u"a"))), -1);
  // The fixture list counts its comparisons, and 0 shows that the search did not touch a row that
  // isn't there.
  EXPECT_EQ(list.compare_calls, 0);
  EXPECT_EQ(list.Find_WordStr(u"", true), -1);
}

TEST(FindTest, OnlyTheSignOfALargeComparisonCounts) {
  TFixtureList list(true);
  for (int i = 0; i < 9; ++i) list.AddRow(std::u16string(1, static_cast<char16_t>(u'a' + i)));
  // Differences that are multiples of 65536 have zero low 16 bits.
  list.CompareWordsFunct = [&](TQMBaseListObject* item) {
    // The callback gets only the row's entry; the word sought is read from base_compare_pointer,
    // which the find fills beforehand. For row 'a' against 'b' the result is -65536, which would
    // look like equality if it were cut to 16 bits.
    const int diff = static_cast<testing::TFixtureEntry*>(item)->word.Wide()[0] - list.base_compare_pointer.Wide()[0];
    return diff * 65536;
  };
  list.SortSettings.sort_is_alph_ascending = true;
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(list.Find_Word(TStoredWord(std::u16string(1, static_cast<char16_t>(u'a' + i)))), i);
  // "z" sorts after the last row, "i", so the search has to run off the upper end and still answer
  // -1.
  EXPECT_EQ(list.Find_Word(TStoredWord(std::u16string(u"z"))), -1);
}

TEST(FindTest, WholeWordFindsFollowTheCaseChoice) {
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode);
    TFixtureList list(unicode);
    list.AddRow(u"Apple");
    list.AddRow(u"caf\u00e9");
    EXPECT_EQ(list.Find_WordStr(u"apple", true), -1);
    EXPECT_EQ(list.Find_WordStr(u"apple", false), 0);
    EXPECT_EQ(list.Find_WordStr(u"caf\u00e9", true), 1);
    // The text of the last find stays readable in its wide form, even when the list itself stores
    // 8-bit words.
    EXPECT_EQ(list.base_compare_widestring, u"caf\u00e9");
  }
}

TEST(FindTest, NonAsciiFindsUseTheListsCodePage) {
  // The arguments are 8-bit storage, code page 1251 and language 1049. These Cyrillic letters have
  // no place in a Western code page, so a find converted with anything but the list's own page
  // would miss.
  TFixtureList list(false, 1251, 1049);
  list.AddRow(u"\u0434\u043e\u043c");
  EXPECT_EQ(list.Find_WordStr(u"\u0434\u043e\u043c", true), 0);
  EXPECT_EQ(list.Find_PosWordStr(u"\u043e", true, false, false, false, 0), 0);
}

// The fields up to from_row follow the argument order of Find_PosWordStr; `expected` is the first
// matching row, or -1.
struct TPosCase {
  const char16_t* find;
  bool case_sensitive, at_start, at_end, is_number;
  int32_t from_row;
  int32_t expected;
};

class PosFindTest : public ::testing::TestWithParam<bool> {};

TEST_P(PosFindTest, FindsPartWords) {
  TFixtureList list(GetParam());
  for (const char16_t* w : {u"Running", u"unrun", u"run", u"b4", u"Sprint"}) list.AddRow(w);
  // The rows are 0 Running, 1 unrun, 2 run, 3 b4 and 4 Sprint. A case-sensitive "run" passes over
  // "Running" for its capital, so anywhere in the word it first hits row 1, and at the start row
  // 2. In the digit case the find text "x" plays no part. A negative start row acts as 0.
  const TPosCase cases[] = {
      {u"run", true, true, false, false, 0, 2},     // begins with, case-sensitive
      {u"run", false, true, false, false, 0, 0},    // begins with, any case
      {u"run", true, false, true, false, 0, 1},     // ends with
      {u"run", true, false, false, false, 0, 1},    // anywhere
      {u"RUN", false, false, false, false, 2, 2},   // anywhere from row 2
      {u"int", true, false, true, false, 0, 4},
      {u"x", true, false, false, true, 0, 3},       // any digit
      {u"run", true, false, false, false, 5, -1},   // from past the end
      {u"run", true, false, false, false, -9, 1},   // negative start
      {u"zzz", false, false, false, false, 0, -1},
      {u"", false, false, false, false, 0, -1},
      {u"longer than any", true, false, true, false, 0, -1},
  };
  for (const TPosCase& c : cases) {
    // Copying each UTF-16 unit into a char is enough here because the find texts are plain ASCII.
    SCOPED_TRACE(std::string(c.find, c.find + std::char_traits<char16_t>::length(c.find)));
    EXPECT_EQ(list.Find_PosWordStr(c.find, c.case_sensitive, c.at_start, c.at_end, c.is_number, c.from_row),
              c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(BothWidths, PosFindTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Utf16" : "EightBit"; });

// 8-bit text is in the list's code page (1251 here): "\xe4\xee\xec" is
// the Cyrillic word for house in both list widths.
TEST(FindTest, EightBitFindsReadTheTextInTheListsCodePage) {
  // `whole` is the row expected from the whole-word find and `part` the one from the part-word
  // find. A fragment such as "\xe4\xee" therefore has -1 and 1.
  struct Case {
    const char* find;
    bool case_sensitive, at_start, at_end;
    int32_t whole, part;
  };
  const Case cases[] = {
      {"\xe4\xee\xec", true, false, false, 1, 1},
      {"\xc4\xce\xcc", true, false, false, -1, -1},  // upper case, case-sensitive
      {"\xc4\xce\xcc", false, false, false, 1, 1},
      {"\xe4\xee", true, true, false, -1, 1},
      {"\xee\xec", true, false, true, -1, 1},
      {"", true, false, false, -1, -1},
  };
  for (bool unicode : {true, false}) {
    TFixtureList list(unicode, 1251, 1049);
    // A different word takes row 0, so a correct hit is row 1 and cannot be confused with a
    // default of 0.
    list.AddRow(u"\u043a\u043e\u0442");
    list.AddRow(u"\u0434\u043e\u043c");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.find) + (unicode ? " utf16" : " 8-bit"));
      EXPECT_EQ(list.Find_WordStr(std::string(c.find), c.case_sensitive), c.whole);
      // The 8-bit text is kept byte for byte as it was passed in, whatever width the list has.
      EXPECT_EQ(list.base_compare_ansistring, c.find);
      EXPECT_EQ(list.Find_PosWordStr(std::string(c.find), c.case_sensitive, c.at_start, c.at_end, false, 0),
                c.part);
    }
  }
}

TEST(FindTest, PartWordTestsRefuseMissingWords) {
  TFixtureList list(true);
  // No find has run, so the state that PosWordComparison reads is set by hand. First the word
  // sought is missing, then the row's word; both must answer 1.
  list.base_compare_pointer = TStoredWord();
  list.comparing_case_sensitively = true;
  EXPECT_EQ(list.PosWordComparison(TStoredWord(std::u16string(u"a")), false, false, false), 1);
  list.base_compare_pointer = TStoredWord(std::u16string(u"a"));
  EXPECT_EQ(list.PosWordComparison(TStoredWord(), false, false, false), 1);
}

}  // namespace
}  // namespace qm::datamodel
