// The plot read in one pass gives the figures a concordance of the key
// words gives: each key word is also sought as a literal search word by the
// concordance engine over the same text, every hit kept, and its plot rows
// (hits, word numbers, dispersion, running words) must be those of the
// key-word plot. The texts hold what a one-pass look-up could get wrong:
// markup inside and around words, apostrophes and hyphens inside and at the
// ends of words, the same word in several cases and as several key words,
// case forms of Greek and Turkish, numbers, key words with symbols, and a
// text of several chunks. The links and clusters of the plot are compared
// with every pair of hits counted one by one.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "concordance/conc_holder.h"
#include "concordance/conc_plot_compute.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_compute.h"
#include "keywords/kw_plot_list.h"
#include "kw_concordance_of_text.h"
#include "kw_counted_words.h"
#include "kw_test_support.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "textinput/reading_settings.h"
#include "textinput/search_engine.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords {
namespace {

using testing::KW;
using testing::TConcordanceOfText;
using testing::Positions;

// What a plot row shows.
struct TRowFigures {
  int32_t hits = 0;
  int32_t words_in_file = 0;
  float dispersion = 0;
  std::vector<int32_t> positions;
  bool operator==(const TRowFigures&) const = default;
};

void PrintTo(const TRowFigures& f, std::ostream* os) {
  *os << "hits " << f.hits << ", words " << f.words_in_file << ", dispersion " << f.dispersion << ", at";
  for (int32_t p : f.positions) *os << ' ' << p;
}

class KWPlotOnePassTest : public testing::KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    platform::TRulerAndPlotColoursRec ruler;
    platform::GetRulerAndPlotColours(ruler);
    ruler.SetPlotDivisions(5);
    platform::SetRulerAndPlotColours(ruler);
  }

  void UseLanguage(int32_t lcid) {
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    settings.SetLCID(lcid);
    platform::SetTextSettings(settings);
  }

  // The key-word plot of the words in file, by word; the overall row as "".
  std::map<std::u16string, TRowFigures> OnePass(const std::string& file, const std::vector<std::u16string>& words,
                                                int32_t lcid) {
    kws_ = NewList();
    std::vector<testing::TKeyWordRow> rows;
    for (const std::u16string& word : words) rows.push_back(KW(word, 10.0f));
    Fill(*kws_, rows);
    kws_->Settings.SetTextName(platform::Utf8ToUtf16(file));
    kws_->SetLCID(static_cast<uint32_t>(lcid));
    plots_ = std::make_unique<TKWPlotList>(nullptr, 0, 1252, static_cast<uint32_t>(lcid));
    bool failed = false;
    bool using_stop = false;
    EXPECT_TRUE(ComputePlots({*kws_, *plots_, failed, using_stop, nullptr}));
    std::map<std::u16string, TRowFigures> figures;
    for (int32_t i = 0; i < plots_->Count(); ++i) {
      const TKWPlotEntry& row = *plots_->Entry(i);
      figures[plots_->WordOfRow(i)] = {row.data.hits, row.data.words_in_file, row.data.dispersion,
                                       Positions(*row.plot_positions)};
    }
    const TKWPlotEntry& overall = *plots_->OverallPlotEntry;
    figures[u""] = {overall.data.hits, overall.data.words_in_file, overall.data.dispersion,
                    Positions(*overall.plot_positions)};
    return figures;
  }

  // The same figures from a concordance of every key word, every hit kept.
  std::map<std::u16string, TRowFigures> ByConcordance(const std::string& file,
                                                      const std::vector<std::u16string>& words, int32_t lcid) {
    TConcordanceOfText of_text(file, words, lcid);
    concordance::T_WholeConcordHolder& conc = of_text.Holder();
    const int32_t words_in_text = of_text.WordsInText();
    EXPECT_TRUE(concordance::ComputePlot(conc, false));
    std::map<std::u16string, TRowFigures> figures;
    TRowFigures overall;
    datamodel::TGeneralPlotDataList all(words_in_text, 5);
    for (int32_t i = 0; i < conc.ConcPlotList().Count(); ++i) {
      const concordance::TConcordancePlotEntry& row = *conc.ConcPlotList().Entry(i);
      const std::u16string word = conc.SWs().GetSearchWordRec(row.data.plot_search_word_number).typed_in_widestr;
      figures[word] = {row.data.hits, row.data.words_in_file, row.data.dispersion_value,
                       Positions(*row.general_PlotEntryList)};
      overall.hits += row.data.hits;
      for (int32_t p = 0; p < row.general_PlotEntryList->Count(); ++p) all.Add(row.general_PlotEntryList->GetPlotData(p));
    }
    all.SortByPosition();
    overall.words_in_file = words_in_text;
    overall.dispersion = concordance::DispersionOfWordNumbers(all);
    overall.positions = Positions(all);
    figures[u""] = overall;
    return figures;
  }

  // Key words: every word the word list counted (but the numbers' word),
  // and more_key_words; only these when counted_too is false.
  void ExpectSameFigures(const std::string& name, const std::string& text, int32_t lcid,
                         const std::vector<std::u16string>& more_key_words = {}, bool counted_too = true) {
    UseLanguage(lcid);
    const std::string file = PathOf(name + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::u16string> words;
    if (counted_too) {
      for (const auto& [word, freq] : testing::CountedByTheWordList(file)) words.push_back(word);
      ASSERT_FALSE(words.empty()) << name;
      std::erase(words, u"#");
    }
    words.insert(words.end(), more_key_words.begin(), more_key_words.end());
    const auto expected = ByConcordance(file, words, lcid);
    const auto made = OnePass(file, words, lcid);
    EXPECT_GT(expected.size(), 2u) << name;
    for (const auto& [word, figures] : expected) {
      const auto row = made.find(word);
      ASSERT_NE(row, made.end()) << name << ": no row for \"" << platform::Utf16ToUtf8(word) << '"';
      EXPECT_EQ(row->second, figures) << name << ": \"" << platform::Utf16ToUtf8(word) << '"';
    }
    EXPECT_EQ(made.size(), expected.size()) << name;
  }

  std::unique_ptr<TKeyWordList> kws_;
  std::unique_ptr<TKWPlotList> plots_;
};

struct TTextCase {
  const char* name;
  const char* text;
  int32_t lcid;
  std::vector<std::u16string> more_key_words;
};

TEST_F(KWPlotOnePassTest, EveryFigureIsTheConcordancesOne) {
  const TTextCase cases[] = {
      {"markup",
       "<p>The <b>fox</b> ran.</p> A fo<i>x</i> and a <a href=\"fox\">fox</a>? The FOX,\nthe Fox <!-- fox --> "
       "and<br>fox <fox> foxes.",
       1033, {u"FOX", u"Fox"}},
      {"apostrophes and hyphens",
       "a well-known well , the well - known -- well- -known . don't don t 'don't' , students' students "
       "\xe2\x80\x99" "tis O\xe2\x80\x99" "Brien o'brien rock-'n'-roll ' - '' --",
       1033, {u"don't", u"STUDENTS'"}},
      {"case", "Cat cat CAT cAt caT . Dog dog\nDOG dOg . Emu", 1033, {u"cat", u"Cat", u"dog"}},
      {"symbols and numbers", "cat c*t an a? x y x/y #1 #1 end cot 1999 and 2001 , 3 ships x/y/z a#1", 1033,
       {u"c*t", u"a?", u"x/y", u"#1"}},
      {"Greek", "\xce\x9f \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 \xce\xba\xce\xb1\xce\xb9 \xce\x9f "
                "\xce\x9b\xce\x8c\xce\x93\xce\x9f\xce\xa3 \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82.",
       1032, {}},
      {"Turkish", "\xc4\xb1s\xc4\xb1k I\xc5\x9eIK \xc4\xb0stanbul istanbul kap\xc4\xb1 KAPI Istanbul.", 1055, {}},
  };
  for (const TTextCase& c : cases) ExpectSameFigures(c.name, c.text, c.lcid, c.more_key_words);
}

// Chunks of 2 MB: word numbers go on across them. (A few key words: the
// concordance takes the text once for each.)
TEST_F(KWPlotOnePassTest, WordNumbersGoOnAcrossChunks) {
  std::string text;
  const char* lines[] = {"The <b>ark</b> of the covenant went before them.\n", "And Noah's ark rested; the dove.\n",
                         "rest-day\n", "\n"};
  for (int i = 0; text.size() < 2'200'000; ++i) text += lines[i % 4];
  ExpectSameFigures("long", text, 1033, {u"ARK", u"REST-DAY"}, false);
}

// The links and clusters of the plot: every pair of hits of two key words
// counted one by one.
struct TLinkFigures {
  std::map<std::pair<int32_t, int32_t>, int32_t> pairs;  // by plot rows, the lower first
  std::map<std::u16string, int32_t> phrases;
  std::vector<int32_t> links;  // by plot row
};

TLinkFigures CountedOneByOne(const TKWPlotList& plots, int32_t min_span, int32_t max_span) {
  TLinkFigures f;
  f.links.assign(static_cast<std::size_t>(plots.Count()), 0);
  for (int32_t i = 0; i < plots.Count(); ++i)
    for (int32_t j = i + 1; j < plots.Count(); ++j)
      for (int32_t p : Positions(*plots.Entry(i)->plot_positions))
        for (int32_t q : Positions(*plots.Entry(j)->plot_positions)) {
          const int32_t d = q - p;
          if (std::abs(d) < min_span || std::abs(d) > max_span) continue;
          ++f.pairs[{i, j}];
          ++f.links[static_cast<std::size_t>(i)];
          ++f.links[static_cast<std::size_t>(j)];
          const std::u16string wi = plots.WordOfRow(i);
          const std::u16string wj = plots.WordOfRow(j);
          ++f.phrases[d > 0 ? ClusterFormattedByDistance(wi, wj, d) : ClusterFormattedByDistance(wj, wi, -d)];
        }
  return f;
}

TEST_F(KWPlotOnePassTest, LinksAndClustersAreThoseOfEveryPairOfHits) {
  const std::string file = PathOf("links.txt");
  std::ofstream(file, std::ios::binary)
      << "the ark and the dove . the ark rested and the dove went forth , and the raven . "
         "ark dove raven ark ark dove the the and raven forth went ark";
  const std::vector<std::u16string> words = {u"ark", u"dove", u"raven", u"the", u"and", u"forth", u"Ark"};
  for (const auto& [min_span, max_span] : {std::pair{1, 5}, std::pair{0, 3}, std::pair{2, 2}}) {
    OnePass(file, words, 1033);
    platform::QM_keywords_settings_type32 shared;
    platform::GetKeywordsSettings(shared);
    shared.SetMinClusterPhraseFrequency(1);
    shared.SetMinLinkPartners(1);
    shared.SetMinCoOccurrences(1);
    shared.SetMinLinkSpan(min_span);
    shared.SetMaxLinkSpan(max_span);
    platform::SetKeywordsSettings(shared);
    TKWLinkList links(0, 1252, 1033, *plots_);
    TKWClusterList clusters(0, 1252, 1033);
    ASSERT_TRUE(ComputeAllLinks(*plots_, links, clusters, kws_->Settings));
    const TLinkFigures expected = CountedOneByOne(*plots_, min_span, max_span);

    for (int32_t r = 0; r < plots_->Count(); ++r)
      EXPECT_EQ(plots_->Entry(r)->data.links, expected.links[static_cast<std::size_t>(r)]) << "row " << r;
    std::map<std::pair<int32_t, int32_t>, int32_t> linked;
    for (int32_t r = 0; r < links.Count(); ++r) {
      const TKWLink_entry_rec& link = links.Entry(r)->data;
      // Key words that differ in case alone are rows of their own.
      int32_t row = 0;
      while (row < plots_->Count() && plots_->WordOfRow(row) != link.w.ToWide(1252)) ++row;
      ASSERT_LT(row, plots_->Count());
      for (std::size_t k = 0; k < link.integer_links.size(); ++k) {
        const int32_t partner = link.integer_links[k];
        linked[{std::min(row, partner), std::max(row, partner)}] = link.integer_strengths[k];
        // Strongest first.
        if (k > 0) {
          EXPECT_GE(link.integer_strengths[k - 1], link.integer_strengths[k]);
        }
      }
    }
    EXPECT_EQ(linked, expected.pairs) << "span " << min_span << ".." << max_span;
    std::map<std::u16string, int32_t> phrases;
    for (int32_t r = 0; r < clusters.Count(); ++r)
      phrases[clusters.ClusterData(r).cluster] = clusters.ClusterData(r).freq;
    EXPECT_EQ(phrases, expected.phrases) << "span " << min_span << ".." << max_span;
  }
}

}  // namespace
}  // namespace qm::keywords
