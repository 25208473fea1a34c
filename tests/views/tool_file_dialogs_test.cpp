// Open-dialog filters per tool, the filter entry of an extension, and the
// preparing of the program's file dialogs.
#include "views/tool_file_dialogs.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/rt/globals.h"
#include "platform/window/file_name_edits.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::views {
namespace {

using platform::tool_type;

// The ending shared by the tools that have files of their own. Descriptions and patterns
// alternate, separated by bars.
constexpr std::u16string_view kBatchAndTexts = u"Batch files (*.zip)|*.zip|Text files (*.txt)|*.txt|All files (*)|*";

TEST(ToolOpenDialogFilter, ToolFilesOnceThenBatchesAndTexts) {
  struct TCase {
    int tool;
    std::u16string filter;
  };
  // Tool 11 has text files as its own, so *.txt is not repeated after them, and it gets no batch
  // entry.
  const TCase cases[] = {
      {2,
       u"Key words files (*.qkw;*.kdb;*.qkp;*.qas;*.qcu;*.qkl;*.qkc)|*.qkw;*.kdb;*.qkp;*.qas;*.qcu;*.qkl;*.qkc|" +
           std::u16string(kBatchAndTexts)},
      {0,
       u"Word lists files (*.qwl;*.qcr;*.qdc;*.qst;*.qix;*.qmi;*.qcg)|*.qwl;*.qcr;*.qdc;*.qst;*.qix;*.qmi;*.qcg|" +
           std::u16string(kBatchAndTexts)},
      // Tool 7 offers word-list index files too.
      {7, u"Tool 7 files (*.dat;*.qix)|*.dat;*.qix|" + std::u16string(kBatchAndTexts)},
      {11, u"Viewer and aligner files (*.txt)|*.txt|All files (*)|*"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ToolOpenDialogFilter(static_cast<tool_type>(c.tool)), c.filter) << c.tool;
}

TEST(ToolOpenDialogFilter, BatchFirstPutsBatchArchivesBeforeTheToolsFiles) {
  platform::TOpenDialog dialog;
  // The filter goes straight into the dialog. Unlike the plain filter of tool 7, this one leaves
  // out the index files.
  ToolOpenDialogFilterBatchFirst(static_cast<tool_type>(7), dialog);
  EXPECT_EQ(dialog.Filter,
            u"Batch files (*.zip)|*.zip|Tool 7 files (*.dat)|*.dat|Text files (*.txt)|*.txt|All files (*)|*");
}

TEST(FilterIndexOfExtension, FirstBracketHoldingTheExtensionElseOnePastTheLast) {
  // This filter has four entries: the tool's files, batches, texts and all files.
  const std::u16string key_words = ToolOpenDialogFilter(tool_type::KeyWordsTool);
  struct TCase {
    std::u16string extension;
    std::u16string filter;
    int32_t index;
  };
  // Positions count from one and the dot of the extension is optional. The * of the last entry
  // does not catch .xyz, which gets 4 + 1 = 5. A bracket left open is still read, and an empty
  // filter gives 1, one past none.
  const TCase cases[] = {
      {u".qkw", key_words, 1},
      {u"kdb", key_words, 1},
      {u".zip", key_words, 2},
      {u".txt", key_words, 3},
      {u".xyz", key_words, 5},
      {u".b", u"A (*.a)|*.a|B (*.b", 2},
      {u".a", u"", 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FilterIndexOfExtension(c.extension, c.filter), c.index) << std::string(c.extension.begin(), c.extension.end());
}

TEST(PrepareFileDialog, CurrentToolsFilterFolderExtensionAndForcedView) {
  // PrepareFileDialog takes its filter from this global, so the old value is kept to be put back.
  const auto tool = std::exchange(platform::current_tool_var, tool_type::KeyWordsTool);
  // Answers in place of a real dialog and records what it was asked for.
  const platform::testing::TScriptedFileChooser chooser(platform::TFileDialogAnswer{});
  TForceViewSaveFileDialog dialog;
  PrepareFileDialog(dialog, "/data/lists", ".zip", 4);
  // Put back right after the one call that needs it, before an ASSERT could leave the test early.
  platform::current_tool_var = tool;
  EXPECT_EQ(dialog.Filter, ToolOpenDialogFilter(tool_type::KeyWordsTool));
  EXPECT_EQ(dialog.InitialDir, "/data/lists");
  // The dot is taken off the extension, and the same extension selects the batch entry, the second
  // one.
  EXPECT_EQ(dialog.DefaultExt, "zip");
  EXPECT_EQ(dialog.FilterIndex, 2);
  // The wanted view is only stored at first; FolderView stays 0 until the dialog runs, and the
  // recorded request then shows the 4.
  EXPECT_EQ(dialog.fDisplayFolderOption, 4);
  // The view is forced as the dialog comes to its folder.
  EXPECT_EQ(dialog.FolderView, 0);
  dialog.Execute();
  ASSERT_EQ(chooser.Requests().size(), 1u);
  EXPECT_EQ(chooser.Requests()[0].folder_view, 4);
}

TEST(PrepareFileDialog, PlainDialogGetsNoView) {
  platform::TOpenDialog dialog;
  // A dialog that is not of the view-forcing class is prepared in the same way, but the 4 has no
  // effect on it.
  PrepareFileDialog(dialog, "/data", "qkw", 4);
  EXPECT_EQ(dialog.FolderView, 0);
  EXPECT_EQ(dialog.DefaultExt, "qkw");
}

TEST(SetInitialFolderOfFileEdits, ReachesEditsAtAnyDepth) {
  platform::TControl form;
  // The controls created on the form itself are reached without a SetParent; those further down
  // are placed explicitly, level by level.
  auto& near_edit = form.Create<platform::TFileNameEdit>();
  auto& folder_edit = form.Create<platform::TFolderNameEdit>();
  auto& panel = form.Create<platform::TControl>();
  auto& inner = panel.Create<platform::TControl>();
  inner.SetParent(&panel);
  auto& deep_edit = inner.Create<platform::TFileNameEdit>();
  deep_edit.SetParent(&inner);
  // Owned by a child but not placed in it: out of reach.
  auto& stray_edit = panel.Create<platform::TFileNameEdit>();

  SetInitialFolderOfFileEdits(form, "/home/u/texts");
  EXPECT_EQ(near_edit.InitialDir(), "/home/u/texts");
  // A folder edit takes the folder as its text, while a file name edit only starts from it.
  EXPECT_EQ(folder_edit.Text(), u"/home/u/texts");
  EXPECT_EQ(deep_edit.InitialDir(), "/home/u/texts");
  EXPECT_EQ(stray_edit.InitialDir(), "");
}

}  // namespace
}  // namespace qm::views
