// The reference's rows found by their words' bytes: every lookup gives the
// row the list's own halving search gives, also where words equal by
// collation alone sit side by side, and once the list changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keywords/kw_row_index.h"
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

TEST(KWRowIndexTest, FindsWhatTheHalvingSearchFinds) {
  for (const TIndexCase& c : IndexCases()) {
    TWordListFixture fixture;
    fixture.unicode = c.unicode;
    for (const std::u16string& w : c.words) fixture.words.push_back({w, 1, 1});
    auto holder = MakeWordList(fixture);
    wordlists::TQMWordList& list = holder->Words();
    const TKWRowIndex index(list);
    const auto expect_same = [&](const char* when) {
      for (const std::u16string& w : c.looked_up) {
        wordlists::TWordlist_entry_rec rec;
        rec.w = datamodel::MakeStoredWord(w, list.OperatingInUnicode(), list.Codepage);
        rec.prefix = datamodel::MakeStoredWord(u"", list.OperatingInUnicode(), list.Codepage);
        rec.suffix = rec.prefix;
        EXPECT_EQ(index.Find(list, rec), list.FindWordShared(rec.w, rec.suffix, rec.prefix))
            << c.name << ", " << when << ": word " << w.size() << " long, starting " << static_cast<int>(w.empty() ? 0 : w[0]);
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

}  // namespace
}  // namespace qm::keywords
