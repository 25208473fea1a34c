// The collocate script over a whole word list: one file per word within
// the script's limits, its rows and six scores checked against scores
// worked out independently for a small text; and the collocate list's
// cells.
#include "concordance/collocate_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "datamodel/stats_entry.h"
#include "platform/rt/utf.h"
#include "derived_fixture.h"

namespace qm::concordance {
namespace {

using testing::DerivedListsTest;
namespace fs = std::filesystem;

// 18 running words; CAT, SAT and DOOR occur twice, THE four times.
constexpr const char* kStory = "the cat sat on a mat. a dog sat by the door. the cat ran to the door.";

std::u16string ReadUtf16(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
  return bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0 ? text : u"(no byte-order mark)";
}

std::vector<std::string> LinesOf(const std::u16string& text) {
  std::vector<std::string> lines;
  std::istringstream in(platform::Utf16ToUtf8(text));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class CollocateScriptTest : public DerivedListsTest {
protected:
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    s.SetCollocateHorizonLeft(2);
    s.SetCollocateHorizonRight(2);
    s.SetAssociationMeasure(1);  // specific mutual information
  }

  void SetUp() override {
    DerivedListsTest::SetUp();
    platform::TCollocateScriptSettingsRec script;
    script.SetMinWordLength(3);
    script.SetMaxWordLength(10);
    script.SetMinWordFrequency(2);
    script.SetMaxWordFrequency(2);
    script.SetMinTexts(1);
    script.SetMaxTexts(1);
    script.SetMinCollocateFrequency(1);
    script.SetMaxCollocateFrequency(100);
    script.SetMinCollocates(1);
    script.SetMaxCollocates(100);
    platform::SetCollocateScriptSettings(script);
    platform::TMutual_info_settings32 checks;
    for (int m = 0; m < platform::kMutualInfoProcCount; ++m) checks.SetThreshold(m, -1000.0f);
    platform::SetConcgramMutualChecks(checks);

    datamodel::one_text_stats_rec text;
    text.filename = platform::Utf8ToUtf16(WriteFile("story.txt", kStory));
    stats_.Add(std::make_unique<datamodel::TStatsEntry>(text, stats_, false));
    stats_.Overall_stats.tokens = 18;
    for (const auto& [word, freq] : std::vector<std::pair<std::u16string, int32_t>>{
             {u"THE", 4}, {u"CAT", 2}, {u"SAT", 2}, {u"ON", 1}, {u"A", 2}, {u"MAT", 1}, {u"DOG", 1}, {u"BY", 1},
             {u"DOOR", 2}, {u"RAN", 1}, {u"TO", 1}}) {
      wordlists::TWordlist_entry_rec d;
      d.f = freq;
      d.n_files = 1;
      d.w = datamodel::MakeStoredWord(word, true, 1252);
      words_.AddEntry(std::move(d));
    }
    MakeHolder({});
  }

  wordlists::TQMWordList words_{datamodel::EntriesClassOf<wordlists::TWordlistEntry>(), nullptr, 0,
                                platform::list_type::WordList};
  datamodel::TQMStatsList stats_;
};

TEST_F(CollocateScriptTest, EachWordWithinTheLimitsGetsItsCollocatesAndTheirSixScores) {
  std::vector<std::u16string> progress;
  holder_->ShowProgressNOutOfandMessageProc = [&](int32_t n, int32_t out_of, const std::u16string& message) {
    progress.push_back(platform::Utf8ToUtf16(std::to_string(n) + "/" + std::to_string(out_of) + " ") + message);
  };
  const fs::path out = folder_ / "collocates" / "new";
  EXPECT_EQ(ComputeAndSaveCollocatesForWholeWordList(*holder_, out.string(), words_, stats_), 3);
  // THE is too frequent, A too short, the rest occur once.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"CAT.txt", "DOOR.txt", "SAT.txt"}));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress.front(), u"1/11 CAT saved OK");

  // Strongest first by mutual information, then by word. The six scores
  // were worked out apart from the program, with N = 18, CAT's frequency 2
  // and 4 positions looked at: Dice 2j/(2+f), MI log2(18j/2f), MI3
  // log2(18j^3/2f), Z (j-E)/sqrt(E) with E = 2f4/18, log-likelihood G2 of
  // (j, 2-j / f-j, 18-2-f+j), T (j-2f/18)/sqrt(j).
  EXPECT_EQ(LinesOf(ReadUtf16(out / "CAT.txt")),
            (std::vector<std::string>{
                "specific mutual information",
                "Word\tSet\tTexts\tTotal\tTotal Left\tTotal Right\tL2\tL1\tCentre\tR1\tR2\tDice coefficient\t"
                "specific mutual information\tMI3\tZ score\tlog-likelihood\tT score",
                "cat\t\t1\t2\t0\t0\t0\t0\t2\t0\t0\t1.000\t3.170\t5.170\t1.179\t12.558\t1.257",
                "on\t\t1\t1\t0\t1\t0\t0\t0\t0\t1\t0.667\t3.170\t3.170\t0.833\t4.952\t0.889",
                "ran\t\t1\t1\t0\t1\t0\t0\t0\t1\t0\t0.667\t3.170\t3.170\t0.833\t4.952\t0.889",
                "to\t\t1\t1\t0\t1\t0\t0\t0\t0\t1\t0.667\t3.170\t3.170\t0.833\t4.952\t0.889",
                "door\t\t1\t1\t1\t0\t1\t0\t0\t0\t0\t0.500\t2.170\t2.170\t0.118\t2.304\t0.778",
                "sat\t\t1\t1\t0\t1\t0\t0\t0\t1\t0\t0.500\t2.170\t2.170\t0.118\t2.304\t0.778",
                "the\t\t1\t2\t2\t0\t0\t2\t0\t0\t0\t0.667\t2.170\t4.170\t0.167\t7.013\t1.100",
            }));
}

// One passing score is enough here: only rows with a Dice coefficient of
// 0.9 and a total of 2 are written. CAT keeps only itself, so it gets no
// file; DOOR's "the" (three times beside two DOORs) has no score but its
// Dice coefficient.
TEST_F(CollocateScriptTest, RowsOutsideTheRangesAreLeftOutAndAWordWithOnlyItselfGetsNoFile) {
  platform::TCollocateScriptSettingsRec script;
  platform::GetCollocateScriptSettings(script);
  script.SetMinCollocateFrequency(2);
  platform::SetCollocateScriptSettings(script);
  platform::TMutual_info_settings32 checks;
  for (int m = 0; m < platform::kMutualInfoProcCount; ++m) checks.SetThreshold(m, m == 0 ? 0.9f : 1000.0f);
  checks.SetAnyScoreMode(true);
  platform::SetConcgramMutualChecks(checks);

  const fs::path out = folder_ / "collocates";
  EXPECT_EQ(ComputeAndSaveCollocatesForWholeWordList(*holder_, out.string(), words_, stats_), 2);
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"DOOR.txt", "SAT.txt"}));
  const std::vector<std::string> door = LinesOf(ReadUtf16(out / "DOOR.txt"));
  ASSERT_EQ(door.size(), 4u);
  EXPECT_EQ(door[3], "the\t\t1\t3\t2\t1\t0\t2\t0\t1\t0\t1.000\t\t\t\t\t");

  EXPECT_EQ(ComputeAndSaveCollocatesForWholeWordList(*holder_, (folder_ / "story.txt" / "x").string(), words_, stats_),
            0)
      << "a folder that cannot be made";
}

}  // namespace
}  // namespace qm::concordance
