// Plot hits are the occurrences the word list counted: a text is counted
// into a word list by the word-list maker, every word of it becomes a key
// word, and each key word's plot row must hold as many hits as the list
// counted of it, at the word numbers where it stands. The text mixes what
// the word list splits on (braces, full stops inside abbreviations), case
// forms the language folds (Greek final sigma, Turkish dotless i) and
// numbers, which the word list counts as one word, "#", whose row stands
// wherever a word holds a digit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "keywords/kw_plot_compute.h"
#include "keywords/kw_plot_list.h"
#include "kw_counted_words.h"
#include "kw_test_support.h"
#include "platform/rt/utf.h"

namespace qm::keywords {
namespace {

using testing::KW;

class KWPlotCountsTest : public testing::KeywordsTest {
protected:
  // The word list of the text, as the word-list maker counts it: each
  // word with its frequency.
  std::map<std::u16string, int32_t> WordListOf(const std::string& file, int32_t lcid) {
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    settings.SetLCID(lcid);
    platform::SetTextSettings(settings);
    return testing::CountedByTheWordList(file);
  }

  // Every counted word a key word of the text; the plot rows by word.
  std::map<std::u16string, int32_t> PlotHits(const std::string& file, const std::map<std::u16string, int32_t>& counted,
                                             int32_t lcid) {
    auto kws = NewList();
    std::vector<testing::TKeyWordRow> rows;
    for (const auto& [word, freq] : counted) rows.push_back(KW(word, 10.0f));
    Fill(*kws, rows);
    kws->Settings.SetTextName(platform::Utf8ToUtf16(file));
    kws->SetLCID(static_cast<uint32_t>(lcid));
    TKWPlotList plots{nullptr, 0, 1252, static_cast<uint32_t>(lcid)};
    bool failed = false;
    bool using_stop = false;
    EXPECT_TRUE(ComputePlots({*kws, plots, failed, using_stop, nullptr}));
    std::map<std::u16string, int32_t> hits;
    for (int32_t i = 0; i < plots.Count(); ++i) {
      hits[plots.WordOfRow(i)] = plots.Entry(i)->data.hits;
      positions_[plots.WordOfRow(i)] = testing::Positions(*plots.Entry(i)->plot_positions);
    }
    return hits;
  }

  // The rows' hit positions by word, of the last plot.
  std::map<std::u16string, std::vector<int32_t>> positions_;
};

struct TCountsCase {
  const char* name;
  const char* text;
  int32_t lcid;
};

TEST_F(KWPlotCountsTest, EachKeyWordHasAsManyHitsAsTheWordListCounted) {
  const TCountsCase cases[] = {
      {"braces and abbreviations", "the {cracker}s and crackers , a cracker . The U.K. and the UK , uk.", 1033},
      {"hyphens and apostrophes", "a well-known well , the well . don't don t , students' students", 1033},
      {"Greek final sigma", "\xce\x9f \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 \xce\xba\xce\xb1\xce\xb9 \xce\x9f "
                            "\xce\x9b\xce\x8c\xce\x93\xce\x9f\xce\xa3 \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82.",
       1032},
      {"Turkish dotless i", "\xc4\xb1s\xc4\xb1k I\xc5\x9eIK \xc4\xb0stanbul istanbul kap\xc4\xb1 KAPI.", 1055},
      {"numbers", "in 1999 and 2001 the 3 ships , 12 men and 1999 more # signs", 1033},
      {"words holding digits", "the 12th of May , A4 paper and 3.5 or 1,000 men in 1999", 1033},
  };
  for (const TCountsCase& c : cases) {
    const std::string file = PathOf(std::string(c.name) + ".txt");
    std::ofstream(file, std::ios::binary) << c.text;
    const std::map<std::u16string, int32_t> counted = WordListOf(file, c.lcid);
    ASSERT_FALSE(counted.empty()) << c.name;
    const std::map<std::u16string, int32_t> hits = PlotHits(file, counted, c.lcid);
    for (const auto& [word, freq] : counted) {
      const auto row = hits.find(word);
      ASSERT_NE(row, hits.end()) << c.name << ": no plot row for " << platform::Utf16ToUtf8(word);
      EXPECT_EQ(row->second, freq) << c.name << ": " << platform::Utf16ToUtf8(word);
    }
  }
}

// The numbers' row stands at the words the word list counted as numbers:
// every word holding a digit, wherever the digit is.
TEST_F(KWPlotCountsTest, TheNumbersRowStandsAtTheNumbers) {
  const std::string file = PathOf("numbers.txt");
  // Words 2, 4, 6, 8, 11 and 12 hold digits ("1,5" is two words); "#"
  // and "," are none.
  std::ofstream(file, std::ios::binary) << "in 1999 and A4 the 3rd ships , 12 men and 1,5 more # signs";
  const std::map<std::u16string, int32_t> counted = WordListOf(file, 1033);
  ASSERT_TRUE(counted.contains(u"#"));
  PlotHits(file, counted, 1033);
  EXPECT_EQ(positions_[u"#"], (std::vector<int32_t>{2, 4, 6, 8, 11, 12}));
}

}  // namespace
}  // namespace qm::keywords
