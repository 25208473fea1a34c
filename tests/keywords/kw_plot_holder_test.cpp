// A key-words holder's plots and links: made over the source text its key
// words came from, and kept by the key-word file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "keywords/kw_plot_holder.h"
#include "platform/rt/utf.h"
#include "tests/keywords/kw_test_support.h"

namespace qm::keywords::testing {
namespace {

class KWPlotHolderTest : public KeywordsTest {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    platform::QM_keywords_settings_type32 shared;
    platform::GetKeywordsSettings(shared);
    shared.SetMinClusterPhraseFrequency(1);
    shared.SetMinLinkPartners(1);
    shared.SetLinkHitsLimit(500);
    shared.SetMinCoOccurrences(1);
    shared.SetMinLinkSpan(1);
    shared.SetMaxLinkSpan(5);
    platform::SetKeywordsSettings(shared);
    holder_ = std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false,
                                                      false, nullptr);
    // 15 words: fox at 2 and 12, dog at 4 and 14.
    std::ofstream(PathOf("fox.txt"), std::ios::binary) << "A fox and dog ran far away from home. Then the fox and dog met.";
    holder_->KWs()->Settings.SetTextName(platform::Utf8ToUtf16(PathOf("fox.txt")));
    Fill(*holder_->KWs(), {KW(u"fox", 30.0f), KW(u"dog", 20.0f)});
  }

  std::unique_ptr<T_WholeKeywordsHolder> holder_;
};

TEST_F(KWPlotHolderTest, PlotsAndLinksOfTheSourceText) {
  InstallKeyWordPlotComputer();
  ASSERT_TRUE(KWPlotComputer(*holder_));
  ASSERT_TRUE(ComputeAllLinks(*holder_));
  EXPECT_EQ(holder_->fmax_link_span, 5);
  TKWPlotList& plots = holder_->KWPlots();
  ASSERT_EQ(plots.Count(), 2);
  EXPECT_EQ(Positions(*plots.Entry(0)->plot_positions), (std::vector<int32_t>{2, 12}));
  EXPECT_EQ(Positions(*plots.Entry(1)->plot_positions), (std::vector<int32_t>{4, 14}));
  // fox 2 / dog 4 and fox 12 / dog 14: two co-occurrences, one phrase.
  EXPECT_EQ(plots.Entry(0)->data.links, 2);
  ASSERT_EQ(holder_->ClusterList().Count(), 1);
  EXPECT_EQ(holder_->ClusterList().ClusterData(0).cluster, u"fox [.] dog");
  EXPECT_EQ(holder_->ClusterList().ClusterData(0).freq, 2);
  KWPlotComputer = nullptr;
}

// A plot keeps no text around its hits, unless the plot settings ask for
// it: then each hit, of its row and of the overall row, has the characters
// asked for, centred on its start.
TEST_F(KWPlotHolderTest, HitsKeepTheirContextsWhenThePlotSettingsAskForThem) {
  const auto contexts = [](const datamodel::TGeneralPlotDataList& points) {
    std::vector<std::u16string> texts;
    for (int32_t i = 0; i < points.Count(); ++i) texts.push_back(points.GetPlotData(i).context);
    return texts;
  };
  holder_->plot_settings.SetHitContextCharacters(12);
  ASSERT_TRUE(ComputePlots(*holder_));
  EXPECT_EQ(contexts(*holder_->KWPlots().Entry(0)->plot_positions), (std::vector<std::u16string>{u"", u""}));

  holder_->plot_settings.SetKeepsHitContexts(true);
  holder_->KWs()->Settings.SetPlotsComputed(false);
  ASSERT_TRUE(ComputePlots(*holder_));
  TKWPlotList& plots = holder_->KWPlots();
  ASSERT_EQ(plots.Count(), 2);
  EXPECT_EQ(contexts(*plots.Entry(0)->plot_positions), (std::vector<std::u16string>{u"A fox and do", u"n the fox an"}));
  EXPECT_EQ(contexts(*plots.Entry(1)->plot_positions), (std::vector<std::u16string>{u"x and dog ra", u"x and dog me"}));
  EXPECT_EQ(contexts(*plots.OverallPlotEntry->plot_positions),
            (std::vector<std::u16string>{u"A fox and do", u"x and dog ra", u"n the fox an", u"x and dog me"}));
}

// A text read in chunks of 2 MB: each hit's context is the text centred on
// it, also for the hits near the chunks' edges, as the text read whole has
// it. Near the 2 MB and 4 MB marks, where the chunks end, each line begins
// with a key word, and only there do the key words stand.
TEST_F(KWPlotHolderTest, HitsNearTheEdgesOfTheReadingsChunksKeepTheTextCentredOnThem) {
  const auto near_a_mark = [](std::size_t at) {
    constexpr std::size_t kNear = 8192;
    return (at + kNear > (2u << 20) && at < (2u << 20) + kNear) || (at + kNear > (4u << 20) && at < (4u << 20) + kNear);
  };
  std::string text;
  for (int line = 0; text.size() < 4'300'000; ++line) {
    const bool near = near_a_mark(text.size());
    text += (near ? "fox " : "cat ") + std::to_string(line) + " and the hare ran far away from the " +
            (near ? "dog" : "rat") + " in the woods.\n";
  }
  // No context reaches the text's end, where the reading adds a space.
  text += "And that was all that there was to tell of them.\n";
  const std::string path = PathOf("long.txt");
  std::ofstream(path, std::ios::binary) << text;
  holder_->KWs()->Settings.SetTextName(platform::Utf8ToUtf16(path));
  constexpr int32_t kCharacters = 60;
  holder_->plot_settings.SetKeepsHitContexts(true);
  holder_->plot_settings.SetHitContextCharacters(kCharacters);
  ASSERT_TRUE(ComputePlots(*holder_));

  // The characters from half the width before each place of word on, a
  // line end shown as a space.
  const auto centred = [&](const std::string& word) {
    std::vector<std::u16string> contexts;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      const std::size_t from = at - std::min<std::size_t>(at, kCharacters / 2);
      std::string context = text.substr(from, kCharacters);
      std::replace(context.begin(), context.end(), '\n', ' ');
      contexts.push_back(platform::Utf8ToUtf16(context));
    }
    return contexts;
  };
  const TKWPlotList& plots = holder_->KWPlots();
  ASSERT_EQ(plots.Count(), 2);
  for (int32_t row = 0; row < plots.Count(); ++row) {
    const datamodel::TGeneralPlotDataList& points = *plots.Entry(row)->plot_positions;
    std::string word = platform::Utf16ToUtf8(plots.WordOfRow(row)) + " ";
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::vector<std::u16string> expected = centred(word);
    ASSERT_EQ(points.Count(), static_cast<int32_t>(expected.size())) << word;
    for (int32_t i = 0; i < points.Count(); ++i)
      ASSERT_EQ(points.GetPlotData(i).context, expected[static_cast<std::size_t>(i)]) << word << "hit " << i;
  }
}

// Texts without a blank for more than a chunk of the reading, their words
// parted by punctuation alone: each word is a hit once, and the running
// words are those the text holds.
TEST_F(KWPlotHolderTest, WordsOfTextsWithoutBlanksAreEachHitOnceAcrossTheChunks) {
  struct TRun {
    const char* what;
    std::string repeated;  // a word and the punctuation after it
    int32_t times;
    std::u16string key_word;
  };
  const TRun runs[] = {{"commas", "a,", 1'050'000, u"a"},
                       {"Chinese", "\xE6\xBC\xA2\xE3\x80\x81", 350'000, u"\u6F22"}};
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.what);
    std::string text = "start ";
    for (int32_t i = 0; i < run.times; ++i) text += run.repeated;
    const std::string path = PathOf("run.txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text + " end\n";
    holder_->KWs()->Clear();
    holder_->KWs()->SetUnicode(true);
    holder_->KWs()->Settings.SetTextName(platform::Utf8ToUtf16(path));
    holder_->KWs()->Settings.SetPlotsComputed(false);
    Fill(*holder_->KWs(), {KW(run.key_word, 30.0f)});
    ASSERT_TRUE(ComputePlots(*holder_));
    ASSERT_EQ(holder_->KWPlots().Count(), 1);
    EXPECT_EQ(holder_->KWPlots().Entry(0)->data.hits, run.times);
    EXPECT_EQ(holder_->KWPlots().Entry(0)->data.words_in_file, run.times + 2);
  }
}

// The notes, written when the key words were made, count the plots, links
// and clusters made later.
TEST_F(KWPlotHolderTest, TheNotesCountThePlotsAndLinksOnceMade) {
  holder_->DescribeSettings(holder_->MainNotes());
  const auto notes = [&] { return platform::Utf16ToUtf8(holder_->MainNotes().Text()); };
  EXPECT_NE(notes().find("plots: 0 found"), std::string::npos) << notes();
  ASSERT_TRUE(ComputePlots(*holder_));
  ASSERT_TRUE(ComputeAllLinks(*holder_));
  EXPECT_NE(notes().find("key-word links: 2 found"), std::string::npos) << notes();
  EXPECT_NE(notes().find("clusters: 1 found"), std::string::npos) << notes();
  EXPECT_NE(notes().find("plots: 2 found"), std::string::npos) << notes();
  EXPECT_EQ(notes().find("0 found"), std::string::npos) << notes();
}

TEST_F(KWPlotHolderTest, TheKeyWordFileKeepsPlotsAndLinks) {
  ASSERT_TRUE(ComputePlots(*holder_));
  ASSERT_TRUE(ComputeAllLinks(*holder_));
  const std::string path = PathOf("fox.kws");
  ASSERT_TRUE(holder_->SaveToFile(path, 0, 0));

  T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false, nullptr);
  ASSERT_TRUE(back.ReadWholeFromFile(holder_->SavedFilename(), platform::tool_type::KeyWordsTool));
  TKWPlotList& plots = back.KWPlots();
  ASSERT_EQ(plots.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(plots.WordOfRow(i), holder_->KWPlots().WordOfRow(i));
    EXPECT_EQ(Positions(*plots.Entry(i)->plot_positions),
              Positions(*holder_->KWPlots().Entry(i)->plot_positions));
    EXPECT_EQ(plots.Entry(i)->data.links, holder_->KWPlots().Entry(i)->data.links);
    EXPECT_FLOAT_EQ(plots.Entry(i)->data.dispersion, holder_->KWPlots().Entry(i)->data.dispersion);
  }
  EXPECT_EQ(Positions(*plots.OverallPlotEntry->plot_positions), (std::vector<int32_t>{2, 4, 12, 14}));
  EXPECT_EQ(plots.words_in_file, 15);
  ASSERT_EQ(back.KWLinks().Count(), 2);
  EXPECT_EQ(back.KWLinks().Entry(0)->data.integer_strengths, std::vector<int32_t>{2});
  EXPECT_EQ(back.KWLinks().PartnerWord(back.KWLinks().Entry(0)->data.integer_links[0]),
            back.KWLinks().Entry(0)->data.w.Wide() == u"fox" ? u"dog" : u"fox");
  ASSERT_EQ(back.ClusterList().Count(), 1);
  EXPECT_EQ(back.ClusterList().ClusterData(0).cluster, u"fox [.] dog");
  EXPECT_TRUE(back.KWs()->Settings.PlotsComputed());
  EXPECT_TRUE(back.KWs()->Settings.LinksComputed());
}

}  // namespace
}  // namespace qm::keywords::testing
