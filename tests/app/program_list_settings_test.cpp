// What the real program shows of a text against what its word list
// counted, when the word list was made with other text settings than the
// program has now: made with hyphens separating words and numbers counted
// as words, read by a program whose settings join hyphenated words and
// count numbers as "#". The plot's Hits of each key word, the source-text
// page's count and the Details window's count are the list's frequencies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/app/program_script_support.h"
#include "tests/keywords/kw_counted_words.h"
#include "wordlists/wordlist_holder.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ProgramListSettingsTest : public ProgramScriptTest {
protected:
  // The text's word list, saved with hyphens separating words and numbers
  // counted as words; the list's name.
  std::string WordListMadeWithOtherSettings() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "the of alpha low gamma the of\n";
    for (int i = 0; i < 30; ++i) text += "big-endian and little-endian data of 1999 , endian in 2001\n";
    std::ofstream(PathOf("text.txt"), std::ios::binary) << text;
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    settings.SetHyphensSeparateWords(true);
    settings.SetNumbersIncluded(true);
    platform::SetTextSettings(settings);
    return keywords::testing::SavedWordListOfText(PathOf("text.txt"), PathOf("text.lst"));
  }

  // Each word's frequency in the saved list.
  std::map<std::string, int32_t> Frequencies(const std::string& list_name) {
    wordlists::T_WholeWordlistHolder list(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                          nullptr);
    EXPECT_TRUE(list.ReadWholeFromFile(list_name, platform::tool_type::WordListTool));
    std::map<std::string, int32_t> freq;
    const wordlists::TQMWordList& words = list.Words();
    for (int32_t row = 0; row < words.Count(); ++row)
      freq[platform::Utf16ToUtf8(words.Entry(row)->data.w.ToWide(words.Codepage))] = words.CorrectFreq(row, false);
    return freq;
  }

  // The Hits of each key word of the exported plot page.
  std::map<std::string, int32_t> PlotHits() {
    std::istringstream lines(Utf16FileAsUtf8(fFolder / "plot.txt"));
    const auto cells = [](const std::string& text) {
      std::vector<std::string> split;
      std::istringstream row(text);
      for (std::string cell; std::getline(row, cell, '\t');) split.push_back(cell);
      return split;
    };
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> headings = cells(line);
    std::size_t word_column = 0, hits_column = 0;
    for (std::size_t c = 0; c < headings.size(); ++c) {
      if (headings[c] == "Key word") word_column = c;
      if (headings[c] == "Hits") hits_column = c;
    }
    std::map<std::string, int32_t> hits;
    while (std::getline(lines, line)) {
      const std::vector<std::string> row = cells(line);
      if (row.size() <= std::max(word_column, hits_column)) continue;
      std::string digits;
      for (char c : row[hits_column])
        if (c != ',' && c != '\r') digits += c;
      hits[row[word_column]] = std::stoi(digits);
    }
    return hits;
  }

  // The counts found that panel 1 of a window's status bar said, in order.
  std::vector<std::string> FoundSaid(const std::string& form) {
    std::ifstream transcript(PathOf("transcript.txt"));
    std::vector<std::string> said;
    const std::regex panel("status " + form + " panel 1: \"(.* found)\"");
    std::smatch m;
    for (std::string line; std::getline(transcript, line);)
      if (std::regex_search(line, m, panel)) said.push_back(m[1]);
    return said;
  }
};

TEST_F(ProgramListSettingsTest, PlotSourceTextAndDetailsCountAsTheWordListCounted) {
  const std::string list_name = WordListMadeWithOtherSettings();
  const std::map<std::string, int32_t> freq = Frequencies(list_name);
  ASSERT_EQ(freq.at("ENDIAN"), 90);
  ASSERT_EQ(freq.at("1999"), 30);
  fs::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/text_settings.txt")) << "hyphens_separate_words = false\nnumbers_included = false\n";
  ASSERT_EQ(RunProgram(MakeKeyWordsOf(fs::path(list_name).filename().string()) + R"(page plot
wait-idle
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/plot.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
page KWs
set REzuzOdeZadaz.ElComboBoxTyping endian
command 40
set REzuzOdeZadaz.ElComboBoxTyping 1999
command 40
set REzuzOdeZadaz.ElComboBoxTyping endian
command 6
choose 1
quit
)",
                       "_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::map<std::string, int32_t> hits = PlotHits();
  for (const char* word : {"ENDIAN", "BIG", "LITTLE", "1999", "2001", "DATA"}) {
    ASSERT_TRUE(hits.contains(word)) << word << " has no plot row: " << Utf16FileAsUtf8(fFolder / "plot.txt");
    EXPECT_EQ(hits.at(word), freq.at(word)) << word;
  }
  EXPECT_EQ(FoundSaid("REzuzOdeZadaz"), (std::vector<std::string>{"90 found", "30 found"}))
      << ReadFile(PathOf("transcript.txt"));
  EXPECT_EQ(FoundSaid("TFormRichTextShowing"), (std::vector<std::string>{"90 found"}))
      << ReadFile(PathOf("transcript.txt"));
}

}  // namespace
}  // namespace qm::app::testing
