// Links of a text's key words, found by the real program when the plot page
// is shown: the page's Links column, exported as text, against the
// co-occurrences counted here from the words of the text itself. A key word
// with more hits than the settings' hits limit takes no part (its Links
// stay 0, its partners do not count it) and the user is told so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

constexpr int kMinSpan = 1;
constexpr int kMaxSpan = 5;
constexpr const char* kMostFrequent = "THE";

// 2,000 running words of eight words, THE four times as frequent as any
// other, in a fixed order: each word lies within the span of the others
// hundreds of times.
std::vector<std::string> WordsOfTheText() {
  const std::pair<const char*, uint32_t> weighted[] = {{"THE", 40},  {"OF", 10},    {"ALPHA", 10}, {"BETA", 10},
                                                       {"GAMMA", 10}, {"DELTA", 8}, {"OMEGA", 7},  {"SIGMA", 5}};
  std::vector<std::string> words;
  uint32_t x = 12345;
  for (int i = 0; i < 2000; ++i) {
    x = x * 1103515245u + 12345u;
    uint32_t r = (x >> 16) % 100;
    for (const auto& [word, weight] : weighted) {
      if (r < weight) {
        words.push_back(word);
        break;
      }
      r -= weight;
    }
  }
  return words;
}

// Each word taking part: its hits within the span of a hit of another word
// taking part.
std::map<std::string, int64_t> LinksCountedHere(const std::vector<std::string>& words,
                                                const std::set<std::string>& taking_part) {
  std::map<std::string, int64_t> links;
  const auto n = static_cast<int64_t>(words.size());
  for (int64_t p = 0; p < n; ++p) {
    const std::string& word = words[static_cast<std::size_t>(p)];
    if (!taking_part.contains(word)) continue;
    int64_t& count = links[word];
    for (int64_t q = std::max<int64_t>(0, p - kMaxSpan); q <= std::min(n - 1, p + kMaxSpan); ++q) {
      const std::string& other = words[static_cast<std::size_t>(q)];
      if (std::abs(q - p) >= kMinSpan && other != word && taking_part.contains(other)) ++count;
    }
  }
  return links;
}

// The key words of an exported plot page (its overall row left out) and
// the numbers of a column, its thousands separators taken out.
std::map<std::string, int64_t> ColumnOfExport(const std::string& exported, const std::string& heading) {
  std::istringstream lines(exported);
  std::string line;
  std::getline(lines, line);
  const auto cells = [](const std::string& text) {
    std::vector<std::string> split;
    std::istringstream row(text);
    for (std::string cell; std::getline(row, cell, '\t');) split.push_back(cell);
    return split;
  };
  const std::vector<std::string> headings = cells(line);
  std::size_t column = 0, word_column = 0;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    if (headings[c] == heading) column = c;
    if (headings[c] == "Key word") word_column = c;
  }
  std::map<std::string, int64_t> values;
  while (std::getline(lines, line)) {
    const std::vector<std::string> row = cells(line);
    if (row.size() <= std::max(column, word_column) || row[word_column] == "Overall") continue;
    std::string digits;
    for (char c : row[column])
      if (c != ',' && c != '\r') digits += c;
    values[row[word_column]] = std::stoll(digits);
  }
  return values;
}

TEST_F(ProgramScriptTest, ThePlotPagesLinksAreTheCoOccurrencesWithinTheSpanUpToTheHitsLimit) {
  const std::vector<std::string> words = WordsOfTheText();
  {
    std::ofstream text(PathOf("text.txt"));
    for (std::size_t i = 0; i < words.size(); ++i) text << words[i] << (i % 10 == 9 ? " .\n" : " ");
  }
  int64_t most_hits = 0;
  for (const std::string& word : words) most_hits += word == kMostFrequent ? 1 : 0;
  struct TCase {
    const char* limit_is;
    int64_t hits_limit;
    bool most_frequent_takes_part;
  };
  const TCase cases[] = {
      {"every word's hits or more", most_hits, true},
      {"below the most frequent word's hits", most_hits - 1, false},
  };
  std::filesystem::create_directories(fFolder / "home");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.limit_is);
    // Each run exports anew, with no question about the last run's file.
    std::filesystem::remove(fFolder / "plot.txt");
    std::ofstream(PathOf("home/keywords_settings.txt"))
        << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\nlink_hits_limit = " << c.hits_limit
        << "\nmin_link_span = " << kMinSpan << "\nmax_link_span = " << kMaxSpan << "\n";
    ASSERT_EQ(ExportPlotPageOf("text.txt", 2, "plot.txt"), 0) << ProgramSaid();
    const std::string exported = Utf16FileAsUtf8(fFolder / "plot.txt");
    const std::map<std::string, int64_t> shown = ColumnOfExport(exported, "Links");
    ASSERT_EQ(shown.size(), 8u) << "every word of the text is key: " << exported;
    std::set<std::string> taking_part;
    for (const auto& [word, links] : shown)
      if (word != kMostFrequent || c.most_frequent_takes_part) taking_part.insert(word);
    std::map<std::string, int64_t> expected = LinksCountedHere(words, taking_part);
    if (!c.most_frequent_takes_part) expected[kMostFrequent] = 0;
    EXPECT_EQ(shown, expected) << exported;
    const std::string transcript = ReadFile(fFolder / "transcript.txt");
    const std::size_t told_at = transcript.find("dialog _QMLimitOfKeywordLinksReached");
    EXPECT_EQ(told_at != std::string::npos, !c.most_frequent_takes_part) << transcript;
    if (told_at == std::string::npos) continue;
    // Told over the page's list: the entries and row the status bar gives
    // it, not the per cents of the work just ended.
    for (const char* panel : {"panel 0: \"", "panel 1: \""}) {
      const std::size_t said = transcript.rfind(std::string("status REzuzOdeZadaz ") + panel, told_at);
      ASSERT_NE(said, std::string::npos) << transcript;
      const std::string line = transcript.substr(said, transcript.find('\n', said) - said);
      EXPECT_EQ(line.find("%\""), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace qm::app::testing
