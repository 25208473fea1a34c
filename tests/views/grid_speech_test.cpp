// The grid's speech routines: a line, and a cell as the grid shows it (a
// header line's text, a number with its column's decimals), spoken into
// WAV files; an empty line or cell speaks nothing.
#include "views/grid_speech.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_list.h"
#include "tests/test_temp_folder.h"
#include "tests/wav_reading.h"

namespace qm::views {
namespace {

using testing::TFakeList;

class GridSpeechTest : public ::testing::Test {
protected:
  void SetUp() override {
    list.AddEntry(u"alpha", 1200).share = 50;
    grid.SetBounds(0, 0, 600, 200);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    voice.Output = platform::TSpeechOutput::WavFile;
    voice.WavFolder = folder.string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder = test_support::TestTempFolder("qm_grid_speech_");
  TFakeList list;
  TQMGvStringGrid grid;
  platform::TSpeechVoice voice;
};

TEST_F(GridSpeechTest, ACellIsSpokenAsTheGridShowsIt) {
  EXPECT_EQ(grid.ShownCellText(TFakeList::kShare, 1), u"50.00");
  ASSERT_TRUE(SpeakALine(grid, TFakeList::kWord, 1, voice));
  const std::optional<test_support::TWavContents> word = test_support::ReadWavFile(voice.LastWavFile());
  ASSERT_TRUE(word.has_value());
  EXPECT_GT(word->Loudness(), 300.0);
  // "fifty point zero zero" takes longer than "alpha".
  ASSERT_TRUE(SpeakALine(grid, TFakeList::kShare, 1, voice));
  EXPECT_GT(test_support::ReadWavFile(voice.LastWavFile())->Seconds(), word->Seconds());
}

TEST_F(GridSpeechTest, AHeaderLineIsSpokenFromItsText) {
  grid.SetHeaderStrings({u"speeches of two thousand and sixteen"});
  ASSERT_EQ(grid.GridRowToDataRow(0), -1);
  EXPECT_EQ(grid.ShownCellText(1, 0), u"speeches of two thousand and sixteen");
  EXPECT_TRUE(SpeakALine(grid, 1, 0, voice));
  EXPECT_FALSE(voice.LastWavFile().empty());
}

TEST_F(GridSpeechTest, NothingIsSpokenOfAnEmptyLineOrCell) {
  EXPECT_FALSE(SpeakALine(u"", voice));
  EXPECT_FALSE(SpeakALine(grid, TFakeList::kWord, 5, voice));  // below the last row
  EXPECT_FALSE(std::filesystem::exists(folder / "spoken-1.wav"));
  EXPECT_TRUE(SpeakALine(u"alpha", voice));
  EXPECT_TRUE(std::filesystem::exists(folder / "spoken-1.wav"));
}

}  // namespace
}  // namespace qm::views
