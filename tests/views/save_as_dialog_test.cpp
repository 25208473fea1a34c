// The save-as dialog: preparation for an export, the choices it hands the
// writers, and the refusals that keep it open.
#include "views/save_as_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rt/utf.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::views {
namespace {

namespace fs = std::filesystem;
using platform::list_type;
using platform::mrNo;
using platform::mrNone;
using platform::mrOk;
using platform::mrYes;
using platform::TGridRect;
using platform::testing::TScriptedAnswers;

// A file that cannot be opened reads as an empty string, just like an empty one, so a test that
// cares about absence asks fs::exists instead.
std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// dialog looks at the file. An older file of that name is truncated.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

class SaveAsDialog : public ::testing::Test {
protected:
  // The process id keeps simultaneous runs apart. Clearing the folder first removes what an
  // aborted run with the same id left behind, since a stale kws.txt would bring up the overwrite
  // question.
  SaveAsDialog() : fFolder(fs::temp_directory_path() / ("saveas_test_" + std::to_string(::getpid()))) {
    fs::remove_all(fFolder);
    fs::create_directories(fFolder);
  }
  ~SaveAsDialog() override { fs::remove_all(fFolder); }

  // A key-word grid of 120 rows (two header lines) and 6 columns, the
  // export's file named "kws" in the test folder.
  void Open(const TGridRect& selection = {1, 5, 1, 5}, list_type type = list_type::KeyWords) {
    // The name goes in before SetupSaveAs, which completes it with the format's extension, so
    // "kws" shows as kws.txt. Open does not assign save_format, which lets a test pick the format
    // beforehand.
    fDialog.ExportSettings.filename = (fFolder / "kws").string();
    // With 120 rows and two extra header lines, row 0 holds the headings, rows 1 and 2 the header
    // lines, and rows 3 to 119 the data. The 40 is what ConcCharacters starts with.
    fDialog.SetupSaveAs(40, fFolder.string(), selection, 6, 120, type, 2);
  }

  std::string Target() const { return (fFolder / "kws.txt").string(); }

  fs::path fFolder;
  TSaveAsTxtDlgFeb2012 fDialog;
};

// The fixture would keep a second dialog alive past the inner scope, so this test builds its own
// and can expect a null pointer afterwards.
TEST(SaveAsTxtDlgFeb2012, IsTheProgramsInstanceWhileItLives) {
  {
    TSaveAsTxtDlgFeb2012 dialog;
    EXPECT_EQ(SaveAsTxtDlgFeb2012, &dialog);
  }
  EXPECT_EQ(SaveAsTxtDlgFeb2012, nullptr);
}

// The default selection is a single cell, which is not taken as a selection: both boxes start
// unchecked and the edits cover the whole list.
TEST_F(SaveAsDialog, SetupFillsTheEditsForAllRowsAndColumns) {
  Open();
  EXPECT_FALSE(fDialog.RowsSelectionOnly.Checked());
  EXPECT_FALSE(fDialog.ColumnsSelectionOnly.Checked());
  EXPECT_EQ(fDialog.RowsEdit.Text(), u"0,1,2,3-119");
  EXPECT_EQ(fDialog.ColumnsEdit.Text(), u"1,2-6");
  EXPECT_EQ(fDialog.IncludeHeadings.Caption, u"Include headers and headings");
  EXPECT_EQ(fDialog.FileNameEdit.Text(), platform::Utf8ToUtf16(Target()));
  EXPECT_EQ(fDialog.Caption, u"Save as plain text");
  EXPECT_EQ(fDialog.FileDialog.FilterIndex, 1);
  EXPECT_EQ(fDialog.FileDialog.DefaultExt, "txt");
  EXPECT_FALSE(fDialog.ConcCharacters.Visible);
}

TEST_F(SaveAsDialog, SeveralSelectedRowsCheckBothSelectionBoxes) {
  // The rectangle reads left, top, right, bottom: grid columns 2 to 3 and rows 10 to 14. The
  // columns edit counts from 1, so it shows 3-4.
  Open({2, 10, 3, 14});
  EXPECT_TRUE(fDialog.RowsSelectionOnly.Checked());
  EXPECT_TRUE(fDialog.ColumnsSelectionOnly.Checked());
  EXPECT_EQ(fDialog.RowsEdit.Text(), u"0,1,2,10-14");
  EXPECT_EQ(fDialog.ColumnsEdit.Text(), u"1,3-4");
  // The switches refill their edit at once.
  fDialog.IncludeNumbers.Click();
  EXPECT_EQ(fDialog.ColumnsEdit.Text(), u"3-4");
  fDialog.IncludeHeadings.Click();
  EXPECT_EQ(fDialog.RowsEdit.Text(), u"10-14");
  // Headings are still off from the previous click, so going back to all rows gives the data rows
  // only, from 3 on.
  fDialog.RowsSelectionOnly.Click();
  EXPECT_EQ(fDialog.RowsEdit.Text(), u"3-119");
}

TEST_F(SaveAsDialog, ConcordanceCharactersOnlyForConcordanceLines) {
  Open({1, 5, 1, 5}, list_type::Concordance);
  EXPECT_TRUE(fDialog.ConcCharacters.Visible);
  EXPECT_EQ(fDialog.ConcCharacters.Value(), 40);
  fDialog.ConcCharacters.SetValue(120);
  fDialog.BtnOKClick();
  EXPECT_EQ(fDialog.SaveAsConcCharacters, 120);
}

TEST_F(SaveAsDialog, OkHandsTheWritersGridColumnsAndListRows) {
  // The target does not exist yet, so no overwrite question is due. The responder is here to
  // record that none was asked.
  const TScriptedAnswers answers(mrYes);
  Open();
  fDialog.RowsEdit.SetText(u"0,4-6");
  fDialog.ColumnsEdit.SetText(u"1,3-4");
  fDialog.BtnOKClick();
  ASSERT_EQ(fDialog.ModalResult, mrOk);
  const TQMExportSettings& settings = fDialog.ExportSettings;
  EXPECT_EQ(settings.rows, (std::vector<int32_t>{0, 4, 5, 6}));
  // Typed columns count from 1 and grid columns from 0, so 1,3-4 becomes 0, 2, 3, while typed rows
  // are grid rows already. The first and last values below match the ends of these two lists.
  EXPECT_EQ(settings.columns, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(settings.first_row, 0);
  EXPECT_EQ(settings.last_row, 6);
  EXPECT_EQ(settings.first_column, 0);
  EXPECT_EQ(settings.last_column, 3);
  EXPECT_EQ(settings.separator, u"\t");
  EXPECT_EQ(settings.filename, Target());
  EXPECT_EQ(settings.save_format, save_as_format_type::PlainText);
  EXPECT_TRUE(settings.include_numbers);
  EXPECT_TRUE(settings.include_headings);
  EXPECT_TRUE(answers.Requests().empty());
}

TEST_F(SaveAsDialog, EmptyEditsGiveNoneForFirstAndLast) {
  Open();
  // An empty list is accepted, unlike one that cannot be read, and -1 then stands for no first or
  // last row.
  fDialog.RowsEdit.SetText(u"");
  fDialog.BtnOKClick();
  ASSERT_EQ(fDialog.ModalResult, mrOk);
  EXPECT_EQ(fDialog.ExportSettings.first_row, -1);
  EXPECT_EQ(fDialog.ExportSettings.last_row, -1);
}

TEST_F(SaveAsDialog, SeparatorIsTheFirstTypedCharacterElseTab) {
  struct TCase {
    bool specify;
    std::u16string typed;
    std::u16string expected;
  };
  // Surrounding blanks are dropped before the first character is taken, so blanks alone leave
  // nothing and the tab steps in. With the tab button left on, the typed text is ignored.
  const TCase cases[] = {
      {true, u";;", u";"}, {true, u"  |  ", u"|"}, {true, u"   ", u"\t"}, {false, u";", u"\t"},
  };
  for (const TCase& c : cases) {
    Open();
    // The same dialog serves all the cases, so this also checks that setup goes back to the tab
    // after an earlier case chose its own separator.
    EXPECT_TRUE(fDialog.TabSeparator.Checked());
    if (c.specify) fDialog.SpecifySeparator.Click();
    fDialog.SeparatorEdit.SetText(c.typed);
    fDialog.BtnOKClick();
    EXPECT_EQ(fDialog.ExportSettings.separator, c.expected) << std::string(c.typed.begin(), c.typed.end());
  }
  // The next opening starts with the tab but shows the last character.
  Open();
  fDialog.SpecifySeparator.Click();
  fDialog.SeparatorEdit.SetText(u";");
  fDialog.BtnOKClick();
  Open();
  EXPECT_TRUE(fDialog.TabSeparator.Checked());
  EXPECT_EQ(fDialog.SeparatorEdit.Text(), u";");
}

TEST_F(SaveAsDialog, ChoosingAnotherFilterChangesFormatNameAndCaption) {
  Open();
  platform::TFileDialogAnswer answer;
  answer.accepted = true;
  answer.files = {(fFolder / "chosen").string()};
  // Filter indexes count from 1, so 2 is the XML entry; the extension is added because the chosen
  // name has none.
  answer.filter_index = 2;
  const platform::testing::TScriptedFileChooser chooser(answer);
  fDialog.BrowseButton.Click();
  ASSERT_EQ(chooser.Requests().size(), 1u);
  // The file dialog took the caption the dialog had when it was prepared.
  EXPECT_EQ(chooser.Requests()[0].title, u"Save As");
  EXPECT_EQ(fDialog.ExportSettings.save_format, save_as_format_type::XML);
  EXPECT_EQ(fDialog.FileNameEdit.Text(), platform::Utf8ToUtf16((fFolder / "chosen.xml").string()));
  EXPECT_EQ(fDialog.Caption, u"Save as XML");
  EXPECT_EQ(fDialog.FileDialog.DefaultExt, "xml");
}

TEST_F(SaveAsDialog, XmlNeverCarriesHeadingRowsAndTheBoxStaysCleared) {
  fDialog.ExportSettings.save_format = save_as_format_type::XML;
  Open();
  // Setup leaves the box checked even for XML. It is OK that clears it and drops rows 0 to 2,
  // which leaves 119 - 3 + 1 = 117 rows.
  ASSERT_TRUE(fDialog.IncludeHeadings.Checked());
  fDialog.BtnOKClick();
  ASSERT_EQ(fDialog.ModalResult, mrOk);
  EXPECT_FALSE(fDialog.ExportSettings.include_headings);
  EXPECT_EQ(fDialog.ExportSettings.first_row, 3);
  EXPECT_EQ(fDialog.ExportSettings.rows.size(), 117u);
  Open();
  EXPECT_FALSE(fDialog.IncludeHeadings.Checked());
  EXPECT_EQ(fDialog.RowsEdit.Text(), u"3-119");
}

TEST_F(SaveAsDialog, RefusalsKeepTheDialogOpen) {
  struct TCase {
    const char* what;
    std::u16string file_name;
    std::u16string rows;
    std::string message;
  };
  const std::string not_a_folder = (fFolder / "plain").string();
  WriteFile(not_a_folder, "x");
  // Each case spoils one field and keeps the other valid, so the message can be traced to that
  // field. Row 120 is one too many, because 120 rows end at index 119.
  const TCase cases[] = {
      {"no name", u"   ", u"1", "_QMProvideAFilenameOrCancel"},
      {"a folder only", platform::Utf8ToUtf16(fFolder.string() + "/"), u"1", "_QMProvideAFilenameOrCancel"},
      {"a folder that is not there", u"/no/such/folder/kws.txt", u"1", "_QMCannotWriteToX"},
      {"a file in place of the folder", platform::Utf8ToUtf16(not_a_folder + "/kws.txt"), u"1", "_QMCannotWriteToX"},
      {"rows that do not read", platform::Utf8ToUtf16(Target()), u"3-x", "_QMPleaseCheckSettings"},
      {"rows beyond the list", platform::Utf8ToUtf16(Target()), u"3-120", "_QMPleaseCheckSettings"},
  };
  for (const TCase& c : cases) {
    Open();
    // A fresh responder for each case keeps the count below to that case's single message.
    const TScriptedAnswers answers(mrOk);
    fDialog.FileNameEdit.SetText(c.file_name);
    fDialog.RowsEdit.SetText(c.rows);
    fDialog.BtnOKClick();
    EXPECT_EQ(fDialog.ModalResult, mrNone) << c.what;
    ASSERT_EQ(answers.Requests().size(), 1u) << c.what;
    EXPECT_EQ(answers.Requests()[0].resource_id, c.message) << c.what;
  }
}

TEST_F(SaveAsDialog, NameWithoutFolderGoesToTheInitialFolder) {
  Open();
  // The blanks around the name are trimmed, and the folder comes from the one handed to
  // SetupSaveAs.
  fDialog.FileNameEdit.SetText(u"  other.txt ");
  fDialog.BtnOKClick();
  EXPECT_EQ(fDialog.ExportSettings.filename, (fFolder / "other.txt").string());
}

TEST_F(SaveAsDialog, OverwriteKeepsThePreviousFileAsBackupEveryTime) {
  const fs::path backup = fFolder / "kws.BAK";
  WriteFile(Target(), "first");
  {
    Open();
    const TScriptedAnswers answers(mrYes);
    fDialog.BtnOKClick();
    EXPECT_EQ(fDialog.ModalResult, mrOk);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].resource_id, "_QMOKToOverwriteWithBackupX");
  }
  // The first overwrite already keeps the old file.
  EXPECT_EQ(Contents(backup), "first");
  // The old file is moved away, not copied, and the dialog writes no new one. The test therefore
  // plays the writer before the second round.
  EXPECT_FALSE(fs::exists(Target()));
  WriteFile(Target(), "second");
  {
    Open();
    const TScriptedAnswers answers(mrYes);
    fDialog.BtnOKClick();
  }
  // The second backup replaces the first, so only the latest previous file is kept.
  EXPECT_EQ(Contents(backup), "second");
}

TEST_F(SaveAsDialog, RefusedOverwriteLeavesFileAndNoBackup) {
  WriteFile(Target(), "kept");
  Open();
  const TScriptedAnswers answers(mrNo);
  fDialog.BtnOKClick();
  EXPECT_EQ(fDialog.ModalResult, mrNone);
  EXPECT_EQ(Contents(Target()), "kept");
  EXPECT_FALSE(fs::exists(fFolder / "kws.BAK"));
}

}  // namespace
}  // namespace qm::views
