// Every reader of a text reads it as it reads it whole, wherever its chunks
// end: a key-word plot's hits with the text around each, the source-text
// page's text and the words it counted (which the Details viewer shows
// too), and a concordance's lines, their word numbers and byte places. The
// texts are those whose reading a chunk's end could change: UTF-8 with a
// byte that is not UTF-8 in a line of its own or inside a run of words, a
// line of words parted by commas alone, HTML whose only blanks are inside
// its tags, Chinese without a blank, entities, and sentences. (The word
// list's own reading, also on several threads, is tested over the same
// texts in tests/wordlists/chunk_boundary_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_plot_hits.h"
#include "kw_concordance_of_text.h"
#include "kw_test_support.h"
#include "platform/rt/utf.h"
#include "textinput/kinds_marks.h"
#include "wordlists/text_as_counted.h"

namespace qm::keywords {
namespace {

// A text: its bytes, the words its readers look for, and the bytes in it
// that are not UTF-8 in a UTF-8 text, each read as one U+FFFD.
struct TReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::u16string> words;
  std::size_t stray_bytes = 0;
};

void PrintTo(const TReaderCase& c, std::ostream* os) { *os << c.name; }

std::string Repeated(const std::u16string& piece, int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += piece;
  return platform::Utf16ToUtf8(text);
}

// The plot's hits, as its rows show them.
struct TPlotFigures {
  int32_t words_in_text = 0;
  std::vector<std::vector<int32_t>> positions;
  std::vector<std::vector<std::u16string>> contexts;
  bool operator==(const TPlotFigures&) const = default;
};

struct TConcordanceLine {
  uint32_t byte_position = 0;
  int32_t word_num = 0;
  int32_t hit_characters = 0;
  auto operator<=>(const TConcordanceLine&) const = default;
};

void PrintTo(const TConcordanceLine& l, std::ostream* os) {
  *os << "word " << l.word_num << " at byte " << l.byte_position << " (" << l.hit_characters << ")";
}

struct TCountedPlaceSeen {
  int32_t start = 0;
  int32_t length = 0;
  std::u16string word;
  bool operator==(const TCountedPlaceSeen&) const = default;
};

void PrintTo(const TCountedPlaceSeen& p, std::ostream* os) {
  *os << platform::Utf16ToUtf8(p.word) << " at " << p.start << "+" << p.length;
}

class EveryReaderTest : public testing::KeywordsTest, public ::testing::WithParamInterface<TReaderCase> {
protected:
  void SetUp() override {
    KeywordsTest::SetUp();
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    settings.SetMarkerAutomatic(textinput::kSentenceMarker, true);
    platform::SetTextSettings(settings);
    fPath = PathOf("text.txt");
    std::ofstream(fPath, std::ios::binary) << GetParam().bytes;
  }

  TPlotFigures Plot(int64_t chunk_bytes) {
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    TPlotReading reading = PlotReadingNow(static_cast<uint32_t>(settings.LCID()), settings);
    reading.SetText(fPath);
    reading.context_characters = 24;
    reading.chunk_bytes = chunk_bytes;
    TPlotHits hits;
    EXPECT_TRUE(FindPlotHits(PlotSearchWords(GetParam().words), reading, hits));
    return {hits.words_in_text, hits.positions, hits.contexts};
  }

  std::pair<std::u16string, std::vector<TCountedPlaceSeen>> SourceText(int64_t chunk_bytes) {
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    const auto read = wordlists::TextAsCounted(fPath, settings, {}, chunk_bytes);
    EXPECT_TRUE(read.has_value());
    if (!read) return {};
    std::vector<TCountedPlaceSeen> places;
    for (const wordlists::TCountedPlace& p : read->places)
      places.push_back({p.start, p.length, read->words[static_cast<std::size_t>(p.word)]});
    return {read->text, places};
  }

  std::pair<int32_t, std::vector<TConcordanceLine>> Concordance(int64_t chunk_bytes) {
    platform::textsett_rec32 text_settings;
    platform::GetTextSettings(text_settings);
    testing::TConcordanceOfText of_text(fPath, GetParam().words, text_settings.LCID(), chunk_bytes);
    concordance::TConcordanceList& list = of_text.Holder().ConcordanceList();
    std::vector<TConcordanceLine> lines;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const concordance::TConcordEntryRec& d = list.ConcordData(i);
      lines.push_back({d.byte_position, d.word_num, d.hit_characters});
    }
    // In text order: a list holds the lines of each chunk together, which
    // its sorts then order.
    std::sort(lines.begin(), lines.end());
    return {of_text.WordsInText(), lines};
  }

  std::string fPath;
};

// Chunk sizes a byte apart end chunks at every place of a character, a
// word, an entity or a tag; the larger ones end them after many.
constexpr int64_t kChunkSizes[] = {61, 62, 63, 64, 257, 1000, 4099};
constexpr int64_t kWhole = int64_t{1} << 30;

TEST_P(EveryReaderTest, PlotHitsAreTheWholeReadings) {
  const TPlotFigures whole = Plot(kWhole);
  std::size_t hits = 0;
  for (const std::vector<int32_t>& p : whole.positions) hits += p.size();
  EXPECT_GT(hits, 0U);
  for (const int64_t chunk_bytes : kChunkSizes) EXPECT_EQ(Plot(chunk_bytes), whole) << chunk_bytes << " bytes";
}

TEST_P(EveryReaderTest, SourceTextAndItsCountedWordsAreTheWholeReadings) {
  const auto whole = SourceText(kWhole);
  EXPECT_FALSE(whole.second.empty());
  EXPECT_EQ(static_cast<std::size_t>(std::count(whole.first.begin(), whole.first.end(), u'\uFFFD')),
            GetParam().stray_bytes);
  for (const int64_t chunk_bytes : kChunkSizes) {
    const auto chunked = SourceText(chunk_bytes);
    EXPECT_EQ(chunked.first, whole.first) << chunk_bytes << " bytes";
    EXPECT_EQ(chunked.second, whole.second) << chunk_bytes << " bytes";
  }
}

TEST_P(EveryReaderTest, ConcordanceLinesAreTheWholeReadings) {
  const auto whole = Concordance(kWhole);
  EXPECT_FALSE(whole.second.empty());
  for (const int64_t chunk_bytes : kChunkSizes) EXPECT_EQ(Concordance(chunk_bytes), whole) << chunk_bytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EveryReaderTest,
    ::testing::Values(
        TReaderCase{"Utf8WithAStrayByteLine",
                    Repeated(u"f\u00FCr gr\u00F6\u00DFe. Ja\n", 150) + "\xFF\n" + Repeated(u"f\u00FCr gr\u00F6\u00DFe\n", 150),
                    {u"f\u00FCr", u"ja"},
                    1},
        TReaderCase{"Utf8WithAStrayByteInARun",
                    "start " + Repeated(u"f\u00FCr,gr\u00F6\u00DFe;", 120) + "\xFF" +
                        Repeated(u"f\u00FCr,gr\u00F6\u00DFe;", 120) + " end",
                    {u"f\u00FCr", u"end"},
                    1},
        TReaderCase{"LineOfWordsPartedByCommas", "start " + Repeated(u"ab,", 1500) + " end start end\n",
                    {u"ab", u"end"}},
        TReaderCase{"HtmlWhoseBlanksAreInItsTags",
                    "<html><body>" + Repeated(u"<a href=\"#\">ab</a>,<i>Cd</i>.", 300) + "</body></html>",
                    {u"ab", u"cd"}},
        TReaderCase{"ChineseWithoutBlanks", Repeated(u"\u6F22\u5B57\u3001\u6587\u3002", 500), {u"\u6F22\u5B57"}},
        TReaderCase{"HtmlEntities",
                    "<html><body>\n" + Repeated(u"x&lt;b&gt;y&#233;z&#32;w&#10;v&amp;", 200) + "</body></html>",
                    {u"y\u00E9z", u"v"}},
        TReaderCase{"SentencesOverLinesAndTags",
                    Repeated(u"Go on. <b>Then</b> stop! etc. and 3.5 more?\r\nYes. ", 200), {u"then", u"yes"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::keywords
