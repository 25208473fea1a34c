// The set-column edit box: its history between runs, Enter, and colours
// dropped from its colour list.
#include "views/set_column_edit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rt/files.h"

namespace qm::views {
namespace {

namespace fs = std::filesystem;

// Checks that the edit box keeps its history in a file between two lives of the form, and that it
// takes colours from its own colour list alone. Each test gets a new folder, which LoadHistory is
// pointed at and which is deleted afterwards, so no history leaks from one test into the next. The
// second form has to be created after the first is gone, because what it reads is what the first
// one left on disk.
class SetColumnEdit : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique ending, so the string must be
    // writable and is the folder's name only after the call.
    std::string pattern = (fs::temp_directory_path() / "set-column-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
  }
  void TearDown() override { fs::remove_all(fFolder); }
  std::string HistoryPath() const { return (fs::path(fFolder) / kSetHistoryFileName).string(); }
  std::string fFolder;
};

TEST_F(SetColumnEdit, HistoryIsKeptBetweenRunsInUtf16) {
  {
    TFormSetColumnEdit box;
    box.LoadHistory(fFolder);
    EXPECT_EQ(box.ElCombo.Items.Count(), 0);
    box.ElCombo.SetText(u"noun");
    uint16_t enter = 13;
    box.ElCombo.KeyDown(enter, 0);
    EXPECT_EQ(box.ModalResult, platform::mrOk);
    box.ElCombo.SetText(u"Verb ä");
    uint16_t execute = 43;
    box.ElCombo.KeyDown(execute, 0);
  }
  // Read after the block above, so the first box is destroyed and its file complete.
  std::ifstream in(HistoryPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);

  TFormSetColumnEdit again;
  // The trailing slash must not change the path: both spellings of the folder lead to the same
  // history file.
  again.LoadHistory(fFolder + "/");
  EXPECT_EQ(again.Filename(), HistoryPath());
  ASSERT_EQ(again.ElCombo.Items.Count(), 2);
  EXPECT_EQ(again.ElCombo.Items[0], u"Verb ä");
  EXPECT_EQ(again.ElCombo.Items[1], u"noun");
}

TEST_F(SetColumnEdit, AnEmptyHistoryWritesNoFile) {
  { TFormSetColumnEdit box; box.LoadHistory(fFolder); }
  EXPECT_FALSE(fs::exists(HistoryPath()));
}

TEST_F(SetColumnEdit, OnlyTheColourListsColoursAreTaken) {
  TFormSetColumnEdit box;
  EXPECT_EQ(box.ListBoxColours.ItemIndex(), 80);
  // Cleared before the plain colour is noted, so that it is the colour the second clearing must
  // bring back.
  box.ClearColourChanged();
  const platform::TColor plain = box.ElCombo.Color;
  // A drop from another control is ignored even if the drag-over check was not asked first.
  box.ElComboDragDrop(box.ButtonOK);
  EXPECT_FALSE(box.ColourChanged);
  EXPECT_FALSE(box.ElComboDragOver(box.ButtonOK));
  box.ListBoxColours.SetItemIndex(box.ListBoxColours.Items.IndexOf(u"Red"));
  ASSERT_TRUE(box.ElComboDragOver(box.ListBoxColours));
  box.ElComboDragDrop(box.ListBoxColours);
  EXPECT_TRUE(box.ColourChanged);
  EXPECT_EQ(box.ElCombo.Color, platform::clRed);
  box.ClearColourChanged();
  EXPECT_FALSE(box.ColourChanged);
  EXPECT_EQ(box.ElCombo.Color, plain);
}

}  // namespace
}  // namespace qm::views
