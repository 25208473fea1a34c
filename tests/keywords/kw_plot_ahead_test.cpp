// The hits found ahead of a plot are handed to it in the plot's own order
// of key words, and only when they answer for it: the same text read the
// same way, every key word of the plot sought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keywords/kw_plot_ahead.h"

namespace qm::keywords {
namespace {

// Hits found ahead for words, word i at positions {i + 1, 10 * (i + 1)},
// in a text of 500 words read as reading reads it.
TKWPlotHitsAhead Ahead(const std::vector<std::u16string>& words, const TPlotReading& reading) {
  TKWPlotHitsAhead ahead;
  ahead.reading = reading;
  ahead.hits.words_in_text = 500;
  for (std::size_t i = 0; i < words.size(); ++i) {
    ahead.numbers[words[i]] = i;
    const auto n = static_cast<int32_t>(i + 1);
    ahead.hits.positions.push_back({n, 10 * n});
  }
  return ahead;
}

TPlotReading ReadingOf(const std::string& folder, const std::string& name, int64_t size, uint32_t lcid) {
  TPlotReading reading;
  reading.details.folder = folder;
  reading.details.short_name = name;
  reading.details.size = size;
  reading.lcid = lcid;
  return reading;
}

TEST(KWPlotAheadTest, HitsComeInThePlotsOrderOfKeyWords) {
  const TPlotReading reading = ReadingOf("/texts", "a.txt", 1234, 0x409);
  TKWPlotHitsAhead ahead = Ahead({u"ALPHA", u"BETA", u"GAMMA", u"DELTA"}, reading);
  TPlotHits hits;
  // A plot keeps fewer key words than the passes, in its order by keyness.
  ASSERT_TRUE(TakeHitsAhead(ahead, PlotSearchWords({u"GAMMA", u"ALPHA", u"DELTA"}), reading, hits));
  EXPECT_EQ(hits.words_in_text, 500);
  const std::vector<std::vector<int32_t>> expected = {{3, 30}, {1, 10}, {4, 40}};
  EXPECT_EQ(hits.positions, expected);
}

TEST(KWPlotAheadTest, HitsThatDoNotAnswerForThePlotAreRefused) {
  const TPlotReading reading = ReadingOf("/texts", "a.txt", 1234, 0x409);
  TPlotReading changed_text_settings = reading;
  changed_text_settings.text_settings.SetHyphensSeparateWords(!reading.text_settings.HyphensSeparateWords());
  TPlotReading precomposed = reading;
  precomposed.requiring_precomposed = true;
  struct TCase {
    const char* what;
    std::vector<std::u16string> key_words;
    TPlotReading now;
  };
  for (const TCase& c : {TCase{"a key word not sought ahead", {u"ALPHA", u"OMEGA"}, reading},
                         TCase{"another text", {u"ALPHA"}, ReadingOf("/texts", "b.txt", 1234, 0x409)},
                         TCase{"another folder", {u"ALPHA"}, ReadingOf("/other", "a.txt", 1234, 0x409)},
                         TCase{"the text grew since", {u"ALPHA"}, ReadingOf("/texts", "a.txt", 1300, 0x409)},
                         TCase{"another language", {u"ALPHA"}, ReadingOf("/texts", "a.txt", 1234, 0x40c)},
                         TCase{"other text settings", {u"ALPHA"}, changed_text_settings},
                         TCase{"precomposed characters asked for", {u"ALPHA"}, precomposed}}) {
    SCOPED_TRACE(c.what);
    TKWPlotHitsAhead ahead = Ahead({u"ALPHA", u"BETA"}, reading);
    TPlotHits hits;
    EXPECT_FALSE(TakeHitsAhead(ahead, PlotSearchWords(c.key_words), c.now, hits));
  }
}

}  // namespace
}  // namespace qm::keywords
