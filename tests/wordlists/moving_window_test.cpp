// The moving-window analysis of an index: where windows start and end, what
// a window keeps, the overlaps and sections, the report, and the plot data
// with its stream.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/wordlists/index_test_support.h"
#include "wordlists/moving_window.h"
#include "wordlists/moving_window_save.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {
namespace {

using testing::IndexTest;
using testing::ReadUTF16File;

// count tokens cycling through `kinds` words named prefix0, prefix1...
std::string Cycled(const std::string& prefix, int kinds, int count) {
  // The number restarts at 0 after `kinds` words, so Cycled("w", 3, 5) gives "w0 w1 w2 w0 w1 ".
  // The space after the last word lets results be joined directly. kinds must not be 0 when count
  // is positive.
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i % kinds) + " ";
  return text;
}

// Fixture for analyses of an index built from cycled words, where each window's word counts can be
// worked out by hand.
class MovingWindow : public IndexTest {
protected:
  // The base SetUp must come first: it switches to settings in memory, which this then changes. A
  // minimum frequency of 1 keeps words that occur once in a window; a test wanting another limit
  // sets it before computing.
  void SetUp() override {
    IndexTest::SetUp();
    platform::TMovingWindowSettingsRec settings;
    platform::GetMovingWindowSettings(settings);
    settings.SetMinFrequencyInWindow(1);
    platform::SetMovingWindowSettings(settings);
  }

  // Gives the first and last token of each window in one run. Runs count from 0 and both ends are
  // inclusive, so a full window of 100 reads {0, 99}.
  static std::vector<std::pair<int32_t, int32_t>> Spans(const TMovingWindow& analysis, int run) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const TMovingWindowRec& w : analysis.PlotDataHolder.Windows[static_cast<std::size_t>(run)])
      spans.emplace_back(w.Window_started, w.window_ended);
    return spans;
  }
};

// With windows of 100 and 2 runs, the second run starts 100 / 2 = 50 tokens later. Windows do not
// pass the end of the 300 tokens, so the second run closes with 250 to 299, only 50 long.
TEST_F(MovingWindow, RunsStartStaggeredAndTheLastWindowIsShort) {
  auto index = BuiltAndReopened({Cycled("w", 10, 300)});
  auto analysis = index->ComputeMovingWindow(100, 2);
  using TSpans = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Spans(*analysis, 0), (TSpans{{0, 99}, {100, 199}, {200, 299}}));
  EXPECT_EQ(Spans(*analysis, 1), (TSpans{{50, 149}, {150, 249}, {250, 299}}));
  EXPECT_EQ(analysis->GetTotalTokens(), 300);
  EXPECT_EQ(analysis->NumberOfWindows(), 2) << "one window array per run";
  EXPECT_EQ(analysis->WindowsOfFirstRun(), 3);
}

// The windows are 0-99 and 100-199, all "a" words, then 200-249, all "b" words. The first pair
// shares all ten types and scores 1. The second shares none, but its value repeats the 1 before it
// instead of being 0, so the mean stays 1.
TEST_F(MovingWindow, ALastWindowSharingNothingRepeatsTheOverlapBefore) {
  auto index = BuiltAndReopened({Cycled("a", 10, 200) + Cycled("b", 10, 50)});
  auto analysis = index->ComputeMovingWindow(100, 1);
  const std::vector<float>& values = analysis->PlotDataHolder.OverlapValues[0];
  ASSERT_EQ(values.size(), 2u);  // the spare slot is dropped
  EXPECT_FLOAT_EQ(values[0], 1.0f);
  EXPECT_FLOAT_EQ(values[1], 1.0f);
  EXPECT_FLOAT_EQ(analysis->PlotDataHolder.OverlapMean[0], 1.0f);
  // Shared words are kept with the later window of a pair: window 1 holds the ten it has in common
  // with window 0. IsOverlapWord takes the window first, then the run, both from 0.
  EXPECT_EQ(analysis->PlotDataHolder.Windows[0][1].overlap_wordnumbers.size(), 10u);
  EXPECT_TRUE(analysis->IsOverlapWord(1, 0, index->WordNumberFromWord(u"a3")));
  EXPECT_FALSE(analysis->IsOverlapWord(2, 0, index->WordNumberFromWord(u"a3")));
}

TEST_F(MovingWindow, RareAndVeryCommonTypesLeaveTheWindow) {
  platform::TMovingWindowSettingsRec settings;
  platform::GetMovingWindowSettings(settings);
  settings.SetMinFrequencyInWindow(2);
  platform::SetMovingWindowSettings(settings);
  // Exactly 20 words, so one window holds them all: w0 five times, w1 and w2 four, w3 and w4
  // three, "once" a single time.
  auto index = BuiltAndReopened({Cycled("w", 5, 18) + "once " + Cycled("w", 5, 1)});
  // Listed words are left out of the window however often they occur, so w0 goes although it is
  // the most frequent. The list has to be set before the analysis is computed.
  index->GrammarWordList = {u"w0"};
  auto analysis = index->ComputeMovingWindow(20, 1);
  const auto& wordnums = analysis->PlotDataHolder.Windows[0][0].wordnums;
  EXPECT_FALSE(wordnums.contains(index->WordNumberFromWord(u"once")));
  EXPECT_FALSE(wordnums.contains(index->WordNumberFromWord(u"w0")));
  EXPECT_EQ(wordnums.at(index->WordNumberFromWord(u"w1")), 4);
  // The opening words follow the running text, not the filtered counts, so w0 still appears here.
  EXPECT_EQ(analysis->PlotDataHolder.Windows[0][0].first_few_words, u"w0 w1 w2 w3 w4 w0 w1 w2 w3 w4 w0");
}

TEST_F(MovingWindow, SectionsAreNamedWhereTheyBegin) {
  auto index = BuiltAndReopened({Cycled("w", 10, 300)});
  // Every word is two letters and a space: token t is at byte 3t.
  index->fMarkupSectionStarts.Add({0});
  // Token 150 at 3 bytes a token is byte 450. The starts are added before computing, since the
  // analysis turns these byte positions into token numbers.
  index->fMarkupSectionStarts.Add({3 * 150});
  auto analysis = index->ComputeMovingWindow(100, 2);
  using TSections = std::vector<std::pair<std::u16string, int32_t>>;
  EXPECT_EQ(analysis->PlotDataHolder.Sections_Info, (TSections{{u"1", 0}, {u"2", 150}}));
  // Section 2 starts at token 150, inside window 100-199. In the second run, window 50-149 is
  // labelled 1 although that section began at token 0, before the window; window 250-299 has no
  // label, even though section 2 started earlier.
  EXPECT_EQ(analysis->PlotDataHolder.Windows[0][1].sections, u"2");
  EXPECT_EQ(analysis->PlotDataHolder.Windows[1][0].sections, u"1");
  EXPECT_EQ(analysis->PlotDataHolder.Windows[1][2].sections, u"");
}

TEST_F(MovingWindow, ASingleRunAnalysisIsSavedWithItsReport) {
  auto index = BuiltAndReopened({Cycled("w", 10, 250)});
  auto analysis = index->ComputeMovingWindow(100, 1);
  // NumberOfWindows() counts runs, here 1. The windows themselves are 0-99, 100-199 and 200-249,
  // so there are 3 and two overlap values between them.
  ASSERT_EQ(analysis->NumberOfWindows(), 1);
  ASSERT_EQ(analysis->WindowsOfFirstRun(), 3);
  const TMovingWindowFNamesRec names{(folder / "mw.txt").string(), (folder / "mw.plotdata").string()};
  ASSERT_TRUE(analysis->SaveToFiles(names));
  const std::u16string report = ReadUTF16File(names.TXTFName);
  // The report counts from 1, so tokens 100 to 199 appear as words 101-200. Ten words cycling
  // through 100 tokens occur 10 times each, which gives w0(10).
  for (const char16_t* part : {u"FOR EXCEL\r\n1\t1.000\r\n2\t1.000\r\n", u"DETAILS", u"********** Run 1 *****************",
                               u"run 1, window 2, words 101-200", u"Dice coefficient of overlap: 1.000",
                               u"OVERLAPS: w0(10),w1(10)", u"********** END OF Run 1 *****************"})
    EXPECT_NE(report.find(part), std::u16string::npos) << platform::Utf16ToUtf8(part);

  platform::TMemoryStream plot;
  ASSERT_TRUE(plot.LoadFromFile(names.PlotFName));
  // Starts with zero runs and size zero, so the values checked below must have come from the
  // stream.
  TMovingWindowPlotDataHolder read(0, 0);
  ASSERT_TRUE(read.ReadPlotDataFromStream(plot));
  EXPECT_EQ(read.PlannedRuns, 1);
  EXPECT_EQ(read.window_size, 100);
  EXPECT_EQ(read.Total_Tokens, 250);
  EXPECT_EQ(read.OverlapValues, analysis->PlotDataHolder.OverlapValues);
  EXPECT_EQ(read.OverlapMax, analysis->PlotDataHolder.OverlapMax);
}

TEST_F(MovingWindow, TheSpreadsheetTableStopsAtTheShortestRunAndSkipsZeroRows) {
  // No index is needed: the overlap values are filled in by hand, and the function given stands in
  // for looking up a word by its number.
  TMovingWindow analysis(10, 2, [](uint32_t) { return std::u16string(u"w"); });
  // The runs have 4 and 3 values, so the table ends after row 3 and 0.75 is not shown. Row 2 is
  // zero in both runs and is left out, but the next row keeps its number 3.
  analysis.PlotDataHolder.OverlapValues = {{0.5f, 0.0f, 0.25f, 0.75f}, {0.5f, 0.0f, 0.125f}};
  const TMovingWindowFNamesRec names{(folder / "t.txt").string(), (folder / "t.plotdata").string()};
  ASSERT_TRUE(analysis.SaveToFiles(names));
  const std::u16string report = ReadUTF16File(names.TXTFName);
  EXPECT_NE(report.find(u"FOR EXCEL\r\n1\t0.500\t0.500\r\n3\t0.250\t0.125\r\n\r\n"), std::u16string::npos);
}

TEST_F(MovingWindow, OverlapsNearASectionStartAreSetApartFromTheOthers) {
  // Windows of 100 tokens; a pair is near when a section starts within 10
  // tokens of the window's first or last token.
  TMovingWindow analysis(100, 1, [](uint32_t) { return std::u16string(u"w"); });
  // Makes windows 0-99, 100-199, 200-299 and 300-399; overlap value i belongs to window i.
  for (int32_t start : {0, 100, 200, 300}) {
    TMovingWindowRec window;
    window.Window_started = start;
    window.window_ended = start + 99;
    analysis.PlotDataHolder.Windows[0].push_back(window);
  }
  analysis.PlotDataHolder.OverlapValues = {{0.2f, 0.4f, 0.6f, 0.8f}};
  // Token 0 is the start of window 0. Token 295 is 4 from the end of window 2 and 5 from the start
  // of window 3. Window 1 has no section start within 10, so 0.4 is the only far value.
  analysis.PlotDataHolder.Sections_Info = {{u"1", 0}, {u"2", 295}};
  analysis.ComputeTTest();
  const TMovingWindowPlotDataHolder& data = analysis.PlotDataHolder;
  EXPECT_NEAR(data.mean_section_near_overlaps, (0.2 + 0.6 + 0.8) / 3, 1e-6);
  // The squared differences from the mean add up to 0.1867, divided by 3 and not by 2, giving a
  // deviation of about 0.249. A single far value has a deviation of 0.
  EXPECT_NEAR(data.sd_section_near_overlaps, std::sqrt(1.68 / 27), 1e-6);  // of the three values about their mean
  EXPECT_NEAR(data.mean_section_far_overlaps, 0.4, 1e-6);
  EXPECT_EQ(data.sd_section_far_overlaps, 0.0f);

  const TMovingWindowFNamesRec names{(folder / "s.txt").string(), (folder / "s.plotdata").string()};
  ASSERT_TRUE(analysis.SaveToFiles(names));
  const std::u16string report = ReadUTF16File(names.TXTFName);
  // Word numbers are printed from 0 but windows from 1, so token 295 in window 200-299 is shown
  // with window 3.
  for (const char16_t* part : {u"SECTION\tWord #\tWindow #\r\n1\t0\t1\r\n2\t295\t3\r\n",
                               u"Mean near overlaps 0.533 (sd 0.249)\r\nMean far overlaps 0.400 (sd 0.000)"})
    EXPECT_NE(report.find(part), std::u16string::npos) << platform::Utf16ToUtf8(part);
}

TEST_F(MovingWindow, TheHolderSavesAnyAnalysisOfMoreThanOneWindow) {
  TQMWordList words(datamodel::EntriesClassOf<TWordlistEntry>(), nullptr, 0, platform::list_type::WordList);
  words.SetUnicode(true);
  // The first element names std::pair so that the list's element type can be deduced; the others
  // are converted to it.
  for (const auto& [word, f] : {std::pair{u"w1", 25}, {u"w0", 30}, {u"w2", 25}})
    words.AddEntry({1, f, datamodel::TStoredWord(std::u16string(word)), datamodel::TStoredWord(std::u16string()),
                    datamodel::TStoredWord(std::u16string())});
  words.DoAlphabeticalAscendingSort();
  platform::TMovingWindowSettingsRec settings;
  platform::GetMovingWindowSettings(settings);
  // One commonest word is asked for. w0 with 30 beats the two words with 25, so it alone becomes
  // the index's GrammarWordList in the call further down.
  settings.SetCommonestWords(1);
  platform::SetMovingWindowSettings(settings);
  // Only the name is used: this file is not written here. The output names drop its extension and
  // add _moving_window.
  const std::string saved = (folder / "list.lst").string();

  // Without an index there is nothing to analyse, and empty names tell the caller that no files
  // were saved.
  EXPECT_TRUE(MakeAndSaveMovingWindow(nullptr, words, saved, 100, 1).TXTFName.empty());

  auto index = BuiltAndReopened({Cycled("w", 10, 250)});
  const TMovingWindowFNamesRec names = MakeAndSaveMovingWindow(index.get(), words, saved, 100, 1);
  EXPECT_EQ(index->GrammarWordList, (std::vector<std::u16string>{u"w0"}));
  EXPECT_EQ(names.TXTFName, (folder / "list_moving_window.txt").string());
  EXPECT_EQ(names.PlotFName, (folder / "list_moving_window.plotdata").string());
  EXPECT_TRUE(std::filesystem::exists(names.TXTFName));
  EXPECT_TRUE(std::filesystem::exists(names.PlotFName));

  // A window of 1000 covers all 250 tokens, so there is a single window and no overlap to report.
  // Both names come back empty.
  const TMovingWindowFNamesRec one = MakeAndSaveMovingWindow(index.get(), words, saved, 1000, 1);
  EXPECT_TRUE(one.TXTFName.empty());
  EXPECT_TRUE(one.PlotFName.empty());
}

TEST(MovingWindowPlotData, ZeroRunsWriteCountsOnlyAndReadBack) {
  TMovingWindowPlotDataHolder empty(100, 0);
  empty.Total_Tokens = 7;
  empty.Sections_Info = {{u"intro", 3}};
  platform::TMemoryStream stream;
  ASSERT_TRUE(empty.SavePlotDataToStream(stream));
  // The last group is the one section: two four-byte numbers and "intro" as five two-byte
  // characters, 18 bytes. In all that is 12 + 16 + 16 + 4 + 18 = 66.
  EXPECT_EQ(stream.Size(), 3 * 4 + 4 * 4 + 4 * 4 + 4 + (4 + 10 + 4));
  stream.Seek(0);
  // Made with other values on purpose of the check: reading has to replace 1 run and size 5 with
  // the stored 0 and 100.
  TMovingWindowPlotDataHolder read(1, 5);
  ASSERT_TRUE(read.ReadPlotDataFromStream(stream));
  EXPECT_EQ(read.PlannedRuns, 0);
  EXPECT_EQ(read.window_size, 100);
  EXPECT_EQ(read.Total_Tokens, 7);
  EXPECT_TRUE(read.OverlapValues.empty());
  EXPECT_EQ(read.Sections_Info, empty.Sections_Info);
}

TEST(MovingWindowPlotData, DamagedStreamsAreRefused) {
  TMovingWindowPlotDataHolder data(10, 2);
  data.OverlapValues = {{0.5f, 0.25f}, {0.75f}};
  data.Sections_Info = {{u"a", 1}};
  platform::TMemoryStream stream;
  ASSERT_TRUE(data.SavePlotDataToStream(stream));
  const std::vector<uint8_t>& bytes = stream.Bytes();
  // Cuts at 0, 3, 6 and so on fall both between and inside the four-byte numbers. The full length
  // is not among them, because cut stays below the size.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
    platform::TMemoryStream shorter(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    TMovingWindowPlotDataHolder read(0, 0);
    EXPECT_FALSE(read.ReadPlotDataFromStream(shorter)) << cut;
  }
  std::vector<uint8_t> huge = bytes;
  // Only the first number changes, to the largest int32 value. The rest of the stream is whole, so
  // the refusal must come from that number.
  platform::PutInt32At(huge.data(), 0, 0x7FFFFFFF);
  platform::TMemoryStream hugeRuns(huge);
  TMovingWindowPlotDataHolder read(0, 0);
  EXPECT_FALSE(read.ReadPlotDataFromStream(hugeRuns));
}

}  // namespace
}  // namespace qm::wordlists
