// Key-word plots of fixture texts: one row per key word at the word numbers
// of its hits counted by hand, key words holding search symbols found as
// they stand, every hit plotted whatever the concordance tool's settings,
// and the plot list read back as written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "keywords/kw_plot_compute.h"
#include "keywords/kw_plot_list.h"
#include "kw_test_support.h"
#include "platform/rt/messages.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"

namespace qm::keywords {
namespace {

// Key words of a given keyness; their frequencies play no part in plots.
using testing::KW;
using testing::Positions;

class KWPlotTest : public testing::KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    platform::TRulerAndPlotColoursRec ruler;
    platform::GetRulerAndPlotColours(ruler);
    ruler.SetPlotDivisions(4);
    platform::SetRulerAndPlotColours(ruler);
    kws_ = NewList();
  }

  void WriteSource(const std::string& name, const std::string& text) {
    std::ofstream(PathOf(name), std::ios::binary) << text;
    kws_->Settings.SetTextName(platform::Utf8ToUtf16(PathOf(name)));
  }

  bool Compute() { return ComputePlots({*kws_, plots_, failed_, using_stop_, nullptr}); }
  // The plot list saved and read into read, every byte of it.
  void ReadBack(TKWPlotList& read) {
    platform::TMemoryStream stream;
    ASSERT_TRUE(plots_.SaveToStream(stream));
    stream.Seek(0);
    ASSERT_TRUE(read.ReadFromStream(stream));
    EXPECT_EQ(stream.Position(), stream.Size());
  }

  // The plot row of a key word.
  const TKWPlotEntry* RowOf(const std::u16string& word) const {
    for (int32_t i = 0; i < plots_.Count(); ++i)
      if (plots_.WordOfRow(i) == word) return plots_.Entry(i);
    return nullptr;
  }

  std::unique_ptr<TKeyWordList> kws_;
  TKWPlotList plots_{nullptr, 0, 1252, 1033};
  bool failed_ = false;
  bool using_stop_ = false;
};

// 22 words: "fox" at 2, 11, 17; "dog" at 7 and 21.
constexpr const char* kFoxText =
    "The fox ran far. A big dog saw it. The fox hid in a box. The fox slept and the dog woke.";

TEST_F(KWPlotTest, EachKeyWordIsPlottedAtItsWordNumbers) {
  WriteSource("fox.txt", kFoxText);
  Fill(*kws_, {KW(u"fox", 40.0f), KW(u"dog", 20.0f), KW(u"the", -3.0f)});
  ASSERT_TRUE(Compute());
  EXPECT_TRUE(kws_->Settings.PlotsComputed());
  // The negative key word has no row.
  ASSERT_EQ(plots_.Count(), 2);
  EXPECT_EQ(plots_.words_in_file, 22);
  const TKWPlotEntry* fox = RowOf(u"fox");
  ASSERT_NE(fox, nullptr);
  EXPECT_EQ(Positions(*fox->plot_positions), (std::vector<int32_t>{2, 11, 17}));
  EXPECT_EQ(fox->data.hits, 3);
  EXPECT_EQ(fox->data.words_in_file, 22);
  EXPECT_EQ(fox->data.divisions, 4);
  EXPECT_FLOAT_EQ(fox->data.keyness, 40.0f);
  // Quarters of 5.5 words (word offsets 1, 10, 16): counts 1,1,1,0.
  EXPECT_NEAR(fox->data.dispersion, 1.0 - (std::sqrt(0.1875) / 0.75) / std::sqrt(3.0), 1e-6);
  const TKWPlotEntry* dog = RowOf(u"dog");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(Positions(*dog->plot_positions), (std::vector<int32_t>{7, 21}));

  // The overall row: hits summed, positions the sorted union.
  EXPECT_TRUE(plots_.overall_row_wanted);
  const TKWPlotEntry& overall = *plots_.OverallPlotEntry;
  EXPECT_TRUE(overall.data.IsOverallEntry);
  EXPECT_EQ(overall.ThisListsMainWordAsString(), u"Overall");
  EXPECT_EQ(overall.data.hits, 5);
  EXPECT_EQ(Positions(*overall.plot_positions), (std::vector<int32_t>{2, 7, 11, 17, 21}));
  // Offsets 1, 6, 10, 16, 20: counts 1,2,1,1.
  EXPECT_NEAR(overall.data.dispersion, 1.0 - (std::sqrt(0.1875) / 1.25) / std::sqrt(3.0), 1e-6);
  // Grid row 0 is the overall row; the numbers read by entry are the key
  // words' alone.
  EXPECT_EQ(plots_.PlotData(0).hits, 5);
  EXPECT_FLOAT_EQ(plots_.ShownRowNumber(TKWPlotList::kHitsColumn, 0), 5.0f);
  EXPECT_FLOAT_EQ(plots_.NumericalData(TKWPlotList::kHitsColumn, 0), static_cast<float>(plots_.Entry(0)->data.hits));
}

// Words holding characters of the search syntax are found as they stand,
// never as patterns: "c*t" is not "cat", "a?" not "an", "x/y" not "x" or "y".
TEST_F(KWPlotTest, KeyWordsWithSearchSymbolsAreFoundLiterally) {
  WriteSource("symbols.txt", "cat c*t an a? x y x/y #1 #1 end cot");
  Fill(*kws_, {KW(u"c*t", 10.0f), KW(u"a?", 9.0f), KW(u"x/y", 8.0f), KW(u"#1", 7.0f)});
  ASSERT_TRUE(Compute());
  for (const std::u16string word : {u"c*t", u"a?", u"x/y", u"#1"}) {
    const TKWPlotEntry* row = RowOf(word);
    ASSERT_NE(row, nullptr) << platform::Utf16ToUtf8(word);
    EXPECT_EQ(row->data.hits, word == u"#1" ? 2 : 1) << platform::Utf16ToUtf8(word);
  }
  EXPECT_EQ(plots_.OverallPlotEntry->data.hits, 5);
}

TEST_F(KWPlotTest, SamplingSpacingAndLimitsOfTheConcordanceDropNoHit) {
  WriteSource("fox.txt", kFoxText);
  Fill(*kws_, {KW(u"fox", 40.0f), KW(u"dog", 20.0f)});
  platform::TConcSettingsRec32 conc;
  platform::GetConcSaveRec(conc);
  conc.SetEntriesWantedPerSw(1);
  conc.SetAvoidDistance(10);
  platform::SetConcSaveRec(conc);
  platform::SetRandomising(true);
  platform::SetRandomRange(1000);
  platform::SetUseUserFilter(1, true);

  ASSERT_TRUE(Compute());
  EXPECT_EQ(Positions(*RowOf(u"fox")->plot_positions), (std::vector<int32_t>{2, 11, 17}));
  EXPECT_EQ(Positions(*RowOf(u"dog")->plot_positions), (std::vector<int32_t>{7, 21}));
  EXPECT_FALSE(plots_.sw_limit_reached);

  // The user's concordance settings are as they were.
  platform::TConcSettingsRec32 after;
  platform::GetConcSaveRec(after);
  EXPECT_EQ(after.EntriesWantedPerSw(), 1);
  EXPECT_EQ(after.AvoidDistance(), 10);
  EXPECT_TRUE(platform::GetRandomising());
  EXPECT_TRUE(platform::GetUseUserFilter(1));
}

TEST_F(KWPlotTest, NoPlotsWithoutASingleSourceOrAKeyWordToPlot) {
  Fill(*kws_, {KW(u"fox", 40.0f)});
  kws_->Settings.SetTextName(platform::Utf8ToUtf16(PathOf("missing.txt")));
  EXPECT_FALSE(Compute());
  EXPECT_TRUE(failed_);
  EXPECT_EQ(platform::Global_FailureMessage, u"Could not find the file " + kws_->Settings.TextName());

  WriteSource("fox.txt", kFoxText);
  kws_->Settings.SetSeveralTexts(true);
  EXPECT_FALSE(Compute());
  kws_->Settings.SetSeveralTexts(false);

  auto negative_only = NewList();
  Fill(*negative_only, {KW(u"the", -3.0f)});
  negative_only->Settings.SetTextName(kws_->Settings.TextName());
  negative_only->Settings.SetPlotsComputed(true);
  EXPECT_FALSE(ComputePlots({*negative_only, plots_, failed_, using_stop_, nullptr}));
  EXPECT_FALSE(negative_only->Settings.PlotsComputed());
  EXPECT_EQ(plots_.Count(), 0);

  plots_.SetListBusy(true);
  EXPECT_FALSE(Compute());
  plots_.SetListBusy(false);
}

// A source without words, or without the key words, gives no rows and no
// overall points, and nothing is divided by its zero words or hits.
TEST_F(KWPlotTest, ASourceWithoutHitsGivesNoPlots) {
  Fill(*kws_, {KW(u"fox", 40.0f)});
  for (const char* text : {"", "   ", "no such animal here"}) {
    WriteSource("plain.txt", text);
    EXPECT_FALSE(Compute()) << '"' << text << '"';
    EXPECT_FALSE(kws_->Settings.PlotsComputed());
    EXPECT_EQ(plots_.Count(), 0);
    EXPECT_EQ(plots_.OverallPlotEntry->plot_positions->Count(), 0);
  }
}

// Counts the messages shown to the user.
class TMessageCounter : public platform::TMessageResponder {
public:
  explicit TMessageCounter(std::vector<std::u16string>& texts) : fTexts(texts) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    fTexts.push_back(request.text);
    return request.default_answer;
  }

private:
  std::vector<std::u16string>& fTexts;
};

TEST_F(KWPlotTest, AMissingSourceIsReportedToTheUserOnce) {
  Fill(*kws_, {KW(u"fox", 40.0f)});
  kws_->Settings.SetTextName(platform::Utf8ToUtf16(PathOf("missing.txt")));
  platform::Global_run_without_error_messages = false;
  std::vector<std::u16string> shown;
  auto previous = platform::SetMessageResponder(std::make_unique<TMessageCounter>(shown));
  EXPECT_FALSE(Compute());
  EXPECT_FALSE(Compute());
  platform::SetMessageResponder(std::move(previous));
  EXPECT_TRUE(failed_);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(kws_->Settings.TextName()), std::u16string::npos);
}

TEST_F(KWPlotTest, TheListReadsBackWhatItWrote) {
  WriteSource("fox.txt", kFoxText);
  Fill(*kws_, {KW(u"fox", 40.0f), KW(u"dog", 20.0f)});
  ASSERT_TRUE(Compute());
  plots_.Entry(0)->data.links = 7;
  TKWPlotList read(nullptr, 0, 1252, 1033);
  ReadBack(read);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_TRUE(read.overall_row_wanted);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.WordOfRow(i), plots_.WordOfRow(i));
    EXPECT_EQ(read.Entry(i)->data.hits, plots_.Entry(i)->data.hits);
    EXPECT_EQ(read.Entry(i)->data.links, plots_.Entry(i)->data.links);
    EXPECT_FLOAT_EQ(read.Entry(i)->data.dispersion, plots_.Entry(i)->data.dispersion);
    EXPECT_EQ(Positions(*read.Entry(i)->plot_positions), Positions(*plots_.Entry(i)->plot_positions));
  }
  EXPECT_EQ(Positions(*read.OverallPlotEntry->plot_positions), (std::vector<int32_t>{2, 7, 11, 17, 21}));
  // Made or read, the list's highest frequency is its most hits.
  EXPECT_EQ(plots_.highest_frequency, 3);
  EXPECT_EQ(read.highest_frequency, 3);
}

// Key words of several texts have no plot: the list saved without rows
// reads back without rows, and without an empty overall row above them.
TEST_F(KWPlotTest, AListWithoutRowsReadsBackWithoutAnOverallRow) {
  Fill(*kws_, {KW(u"fox", 40.0f)});
  kws_->Settings.SetSeveralTexts(true);
  EXPECT_FALSE(Compute());
  ASSERT_EQ(plots_.Count(), 0);
  const bool shown_before = plots_.overall_row_wanted;
  TKWPlotList read(nullptr, 0, 1252, 1033);
  ReadBack(read);
  EXPECT_EQ(read.Count(), 0);
  EXPECT_FALSE(shown_before);
  EXPECT_EQ(read.overall_row_wanted, shown_before);
}

// A word cloud of the plot: each key word once, weighed by its hits, its
// source the grid row it stands at below the overall row, which is no word.
TEST_F(KWPlotTest, TheCloudOfThePlotWeighsItsKeyWordsByTheirHits) {
  WriteSource("fox.txt", kFoxText);
  Fill(*kws_, {KW(u"fox", 40.0f), KW(u"dog", 20.0f)});
  ASSERT_TRUE(Compute());
  plots_.nextWordCloudNum = 0;
  std::vector<std::pair<std::u16string, int32_t>> words;
  for (datamodel::TWordFreqAndSourceNum datum = plots_.GetNextCloudDatum(); datum.weight != 0;
       datum = plots_.GetNextCloudDatum()) {
    EXPECT_EQ(datum.source_num, static_cast<int32_t>(words.size()) + 2) << "row of " << platform::Utf16ToUtf8(datum.word);
    words.emplace_back(datum.word, datum.weight);
  }
  EXPECT_EQ(words, (std::vector<std::pair<std::u16string, int32_t>>{{u"fox", 3}, {u"dog", 2}}));
}

// Rows of older lists: 20 bytes and 8 divisions before version 15.
TEST_F(KWPlotTest, RowsOfOldListsTakeEightDivisions) {
  plots_.SetVersionNumber(14);
  platform::TMemoryStream s;
  platform::WriteFloat(s, 12.5f);   // keyness
  platform::WriteFloat(s, 0.25f);   // dispersion
  platform::WriteInt32(s, 3);       // links
  platform::WriteInt32(s, 100);     // words
  platform::WriteInt32(s, 1);       // hits
  platform::WriteUnknownLengthPointer(s, std::u16string(u"fox"));
  datamodel::TGeneralPlotDataList points(100, 8);
  points.Add({42, u""});
  points.SaveToStream(s);
  s.Seek(0);
  TKWPlotEntry row(&plots_, true);
  ASSERT_TRUE(row.ReadFromStream(s, true));
  EXPECT_EQ(row.data.divisions, 8);
  EXPECT_EQ(row.data.links, 3);
  EXPECT_EQ(row.data.words_in_file, 100);
  EXPECT_EQ(row.ThisListsMainWordAsString(), u"fox");
  EXPECT_EQ(Positions(*row.plot_positions), std::vector<int32_t>{42});

  // A row cut anywhere is refused.
  const int64_t whole = s.Size();
  for (int64_t cut : {int64_t{8}, int64_t{20}, whole - 1}) {
    s.Seek(0);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(cut));
    s.Read(bytes.data(), bytes.size());
    platform::TMemoryStream part;
    part.Write(bytes.data(), bytes.size());
    part.Seek(0);
    TKWPlotEntry cut_row(&plots_, true);
    EXPECT_FALSE(cut_row.ReadFromStream(part, true)) << cut;
  }
}

TEST_F(KWPlotTest, SortingByHitsOrdersEqualHitsAlphabetically) {
  WriteSource("fox.txt", "dog fox cat dog fox cat emu");
  Fill(*kws_, {KW(u"fox", 30.0f), KW(u"emu", 20.0f), KW(u"dog", 10.0f), KW(u"cat", 5.0f)});
  ASSERT_TRUE(Compute());
  plots_.SetSort(by_hits);
  plots_.SetASortAscends(0, false);
  plots_.DoASort(-1, 0, plots_.Count() - 1, false);
  std::vector<std::u16string> words;
  for (int32_t i = 0; i < plots_.Count(); ++i) words.push_back(plots_.WordOfRow(i));
  EXPECT_EQ(words, (std::vector<std::u16string>{u"cat", u"dog", u"fox", u"emu"}));
}

// A search in the plot list finds the key word the key-word list finds,
// whichever column the plots are sorted by and whether the key words are
// 8-bit or UTF-16.
TEST_F(KWPlotTest, FindingAKeyWordFindsItsPlotRowInEverySort) {
  struct Case {
    keyword_plot_sort_system sort;
    bool unicode_key_words;
  };
  const Case cases[] = {{by_KWKeyness, true}, {by_KWKeyness, false}, {by_hits, true},
                        {by_KWdispersion, false}, {by_KW, true}, {by_KW, false}};
  for (const Case& c : cases) {
    kws_ = NewList(c.unicode_key_words);
    WriteSource("library.txt", "the LIBRARY opened; a book in the LIBRARY; a BOOK read; the reader left");
    Fill(*kws_, {KW(u"READER", 9.0f), KW(u"LIBRARY", 30.0f), KW(u"BOOK", 20.0f)});
    ASSERT_TRUE(Compute());
    plots_.SetSort(c.sort);
    plots_.DoASort(-1, 0, plots_.Count() - 1, false);
    const int32_t key_word_row = kws_->Find_WordStr(u"LIBRARY", false);
    ASSERT_GE(key_word_row, 0);
    const int32_t plot_row = plots_.Find_Word(kws_->KeywordData(key_word_row).word);
    ASSERT_GE(plot_row, 0) << "sort " << int(c.sort) << (c.unicode_key_words ? " UTF-16" : " 8-bit");
    EXPECT_EQ(plots_.WordOfRow(plot_row), u"LIBRARY");
    EXPECT_EQ(plots_.Find_WordStr(u"library", false), plot_row);
    EXPECT_EQ(plots_.Find_WordStr(u"LIBRARIES", false), -1);
  }
}

}  // namespace
}  // namespace qm::keywords
