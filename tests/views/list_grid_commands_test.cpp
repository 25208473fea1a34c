// Commands reaching a list grid as QM_GRID_COMMAND: which owner event each
// raises and with what, what the grid does itself (saving with and without
// the dialog, moving past a deleted row, key-press modes, column help,
// the next deleted entry), and a second command arriving while one runs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_list.h"
#include "platform/rt/globals.h"
#include "platform/window/application.h"
#include "platform/window/form.h"
#include "platform/window/message_loop.h"
#include "platform/services/message_numbers.h"
#include "tests/platform/services/recording_responder.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

using testing::TFakeList;
using Notify = TQMGvStringGridNotifyEvent TQMGridOwnerEvents::*;

// Sends numbered commands to a grid's window and compares the outcome with a text log. The fixture
// hangs recorders on many owner events, each adding one line with the name and any arguments, so a
// test can check both what was raised and in what order. Send handles the message before it
// returns, which lets the log be read on the next line. Tests that need an answer or a failure
// from the owner assign their own handlers after the fixture has set its own.
intptr_t SendCommand(TQMGvStringGrid& grid, int32_t n) {
  // Adding the offset in unsigned arithmetic also serves negative numbers: -1 wraps round and
  // arrives as one less than the offset.
  return platform::TMessageLoop::Send(grid.Handle(), platform::QM_GRID_COMMAND,
                                      static_cast<uintptr_t>(n) + platform::kGridCommandOffset);
}

// Writes the arguments as the log shows them: {2, 1} gives (2,1). The comma goes in only once s is
// longer than its opening bracket, and a bool turns into 1 or 0.
std::string Args(std::initializer_list<int32_t> values) {
  std::string s = "(";
  for (int32_t v : values) s += (s.size() > 1 ? "," : "") + std::to_string(v);
  return s + ")";
}

// Five entries lie under one heading row, so grid rows 1 to 5 show entries 0 to 4. list is
// declared before grid and so outlives it.
class ListGridCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char16_t* w : {u"alpha", u"beta", u"gamma", u"delta", u"epsilon"}) list.AddEntry(w, 10);
    grid.SetBounds(0, 0, 500, 300);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    grid.SelectACell(TFakeList::kFreq, 3);  // entry 2
    // Attached last, so that nothing raised while the grid is filled and its cell selected reaches
    // the log.
    AttachRecorders();
  }

  void AttachRecorders() {
    auto say = [this](std::string what) { log.push_back(std::move(what)); };
    grid.On_Save = [say](TQMGvStringGrid&, bool&) { say("On_Save"); };
    grid.On_FindFiles = [say](TQMGvStringGrid&, const platform::TGridRect& s) { say("On_FindFiles" + Args({s.Top})); };
    grid.On_SourceTexts = [say](TQMGvStringGrid&, const platform::TGridRect& s) {
      say("On_SourceTexts" + Args({s.Top}));
    };
    grid.On_NewFile = [say](int32_t type) { say("On_NewFile" + Args({type})); };
    grid.On_DeleteOrRestoreToEnd = [say](TQMGvStringGrid&, int32_t row, bool pos) {
      say("On_DeleteOrRestoreToEnd" + Args({row, pos}));
    };
    grid.On_Search = [say](TQMGvStringGrid&, int32_t c, int32_t r) { say("On_Search" + Args({c, r})); };
    grid.On_ShowSameFilenameTextFiles = [say](TQMGvStringGrid&, int32_t c, int32_t r) {
      say("On_ShowSameFilenameTextFiles" + Args({c, r}));
    };
    grid.On_SearchAndReplace = [say](TQMGvStringGrid&) { say("On_SearchAndReplace"); };
    grid.On_SearchAndReplaceFilenames = [say](TQMGvStringGrid&) { say("On_SearchAndReplaceFilenames"); };
    grid.On_MarkOrUnmark = [say](TQMGvStringGrid&, int32_t row, bool pos) {
      say("On_MarkOrUnmark" + Args({row, pos}));
    };
    grid.On_JoinOrUnjoin = [say](TQMGvStringGrid&, int32_t row, bool pos, bool all) {
      say("On_JoinOrUnjoin" + Args({row, pos, all}));
    };
    grid.On_GrowOrShrink = [say](TQMGvStringGrid&, const platform::TGridRect&, bool growing) {
      say("On_GrowOrShrink" + Args({growing}));
    };
    grid.On_ModifySourceTexts = [say](TQMGvStringGrid&, int32_t tag) { say("On_ModifySourceTexts" + Args({tag})); };
    grid.On_ComputeColumnTotals = [say](TQMGvStringGrid&) {
      say("On_ComputeColumnTotals");
      return true;
    };
    grid.On_KeyPressModeChanged = [say](TQMGvStringGrid&, TKeyPressMode m) {
      say("On_KeyPressModeChanged" + Args({static_cast<int32_t>(m)}));
    };
    grid.OutputActions.SaveAsText = [say](TQMGvStringGrid&) { say("SaveAsText"); };
    grid.OutputActions.SaveAsXLS = [say](TQMGvStringGrid&) { say("SaveAsXLS"); };
    grid.OutputActions.SaveAsRTF = [say](TQMGvStringGrid&) { say("SaveAsRTF"); };
    grid.OutputActions.SaveToClipboard = [say](TQMGvStringGrid&) { say("SaveToClipboard"); };
    grid.OutputActions.ShowColumnsDialog = [say](TQMGvStringGrid&) { say("ShowColumnsDialog"); };
    grid.OutputActions.Yikes = [say](int32_t n) { say("Yikes" + Args({n})); };
  }

  TFakeList list;
  TQMGvStringGrid grid;
  std::vector<std::string> log;
};

// Two tables are run as one: events that pass only the sender, reached through a member pointer,
// and the rest, already recorded by the fixture. One grid serves all cases, so state left by one
// command is there for the next.
TEST_F(ListGridCommandsTest, EachCommandNumberRaisesItsOwnerEvent) {
  struct Case {
    int32_t n;
    const char* name;
    Notify event;
  };
  const Case notify[] = {
      {0, "On_GetStarted", &TQMGridOwnerEvents::On_GetStarted},
      {7, "On_Match", &TQMGridOwnerEvents::On_Match},
      {11, "On_Zap", &TQMGridOwnerEvents::On_Zap},
      {21, "On_RandomReduce", &TQMGridOwnerEvents::On_RandomReduce},
      {25, "On_Lemmas", &TQMGridOwnerEvents::On_Lemmas},
      {32, "On_AutoHeight", &TQMGridOwnerEvents::On_AutoHeight},
      {35, "On_Collocates", &TQMGridOwnerEvents::On_Collocates},
      {36, "On_Statistics", &TQMGridOwnerEvents::On_Statistics},
      {37, "On_SummaryStats", &TQMGridOwnerEvents::On_SummaryStats},
      {39, "On_Plot", &TQMGridOwnerEvents::On_Plot},
      {45, "On_Associates", &TQMGridOwnerEvents::On_Associates},
      {50, "On_ComputeConcordance", &TQMGridOwnerEvents::On_ComputeConcordance},
      {58, "On_ComputeTimeline", &TQMGridOwnerEvents::On_ComputeTimeline},
      {70, "On_LoadAKeyWordList", &TQMGridOwnerEvents::On_LoadAKeyWordList},
      {82, "On_Undo", &TQMGridOwnerEvents::On_Undo},
      {83, "On_Redo", &TQMGridOwnerEvents::On_Redo},
      {86, "On_FindDuplicates", &TQMGridOwnerEvents::On_FindDuplicates},
      {104, "On_AutoJoin", &TQMGridOwnerEvents::On_AutoJoin},
      {164, "On_ChangeLanguageNow", &TQMGridOwnerEvents::On_ChangeLanguageNow},
      {166, "On_AutosizeAllColumns", &TQMGridOwnerEvents::On_AutosizeAllColumns},
      {179, "On_ComputeWordCloud", &TQMGridOwnerEvents::On_ComputeWordCloud},
      {194, "On_ColourCategorise", &TQMGridOwnerEvents::On_ColourCategorise},
      {198, "On_ReverseDelete", &TQMGridOwnerEvents::On_ReverseDelete},
  };
  for (const Case& c : notify) {
    const std::string name = c.name;
    // name is captured by value because the handler runs in the second loop, when c is gone.
    grid.*(c.event) = [this, name](TQMGvStringGrid& sender) {
      EXPECT_EQ(&sender, &grid);
      log.push_back(name);
    };
  }
  const int32_t col = TFakeList::kFreq;
  struct Raised {
    int32_t n;
    std::string expected;  // empty: nothing happens
  };
  // Rows come in two countings. On_FindFiles and On_SourceTexts get the selection's grid rows,
  // hence 3, while the delete, mark, join and search events get the entry's index, hence 2.
  // Commands 9, 90, 130 and 142 pass their own number on.
  std::vector<Raised> cases = {
      {1, "On_Save"},
      {2, "SaveAsText"},
      {6, "On_FindFiles(3)"},
      {9, "On_NewFile(9)"},
      {13, "On_DeleteOrRestoreToEnd(2,1)"},
      {15, "On_DeleteOrRestoreToEnd(2,0)"},
      {16, "On_Search" + Args({col, 2})},
      {17, "On_SearchAndReplace"},
      {18, "On_MarkOrUnmark(2,1)"},
      {167, "On_MarkOrUnmark(2,0)"},
      {19, "On_JoinOrUnjoin(2,1,0)"},
      {20, "On_JoinOrUnjoin(2,0,0)"},
      {47, "On_JoinOrUnjoin(2,0,1)"},
      {22, "SaveToClipboard"},
      {28, "SaveAsXLS"},
      {29, "ShowColumnsDialog"},
      {30, "On_GrowOrShrink(1)"},
      {31, "On_GrowOrShrink(0)"},
      {40, "On_SourceTexts(3)"},
      {75, "On_ShowSameFilenameTextFiles" + Args({col, 2})},
      {90, "Yikes" + Args({90})},
      {130, "Yikes" + Args({130})},
      {114, "On_ComputeColumnTotals"},
      {142, "On_ModifySourceTexts(142)"},
      {177, "On_KeyPressModeChanged(1)"},
      {184, "SaveAsRTF"},
      // Unassigned or unknown numbers do nothing.
      {4, ""},
      {3, ""},
      {199, ""},
      {-1, ""},
  };
  for (const Case& c : notify) cases.push_back({c.n, c.name});
  for (const Raised& c : cases) {
    log.clear();
    EXPECT_EQ(SendCommand(grid, c.n), 0);
    // An empty name must become an empty log; a vector holding one empty string would not match
    // it.
    const std::vector<std::string> expected = c.expected.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.expected};
    EXPECT_EQ(log, expected) << "command " << c.n;
  }
}

TEST_F(ListGridCommandsTest, SearchAndReplaceOfAFileNamesListWorksOnNames) {
  grid.MatchGridToListType(platform::list_type::FileNames, 11, &list);
  SendCommand(grid, 17);
  EXPECT_EQ(log, std::vector<std::string>{"On_SearchAndReplaceFilenames"});
}

// Command 7 arrives twice while 11 runs, once sent directly and once posted. Neither may run, nor
// be kept for later: the final count is 1, from the last send alone.
TEST_F(ListGridCommandsTest, ACommandArrivingWhileAnotherRunsIsDropped) {
  platform::TMessageLoop loop;
  int matches = 0;
  grid.On_Match = [&](TQMGvStringGrid&) { ++matches; };
  grid.On_Zap = [&](TQMGvStringGrid& sender) {
    EXPECT_TRUE(sender.HandlingCommand());
    SendCommand(grid, 7);
    ASSERT_TRUE(loop.Post(grid.Handle(), platform::QM_GRID_COMMAND, 7 + platform::kGridCommandOffset));
    // Pumping here delivers the posted command while 11 is still being handled; left until
    // afterwards, it would be an ordinary command and would run.
    loop.ProcessMessages();
  };
  SendCommand(grid, 11);
  EXPECT_EQ(matches, 0);
  EXPECT_FALSE(grid.HandlingCommand());
  SendCommand(grid, 7);
  EXPECT_EQ(matches, 1);
}

// The exception passes through Send to the caller. The grid must drop its busy state on the way
// out, or command 7 would be ignored as in the test above and matches would stay 0.
TEST_F(ListGridCommandsTest, ACommandThatFailsDoesNotBlockTheNextOne) {
  int matches = 0;
  grid.On_Match = [&](TQMGvStringGrid&) { ++matches; };
  grid.On_Zap = [](TQMGvStringGrid&) { throw std::runtime_error("zap failed"); };
  EXPECT_THROW(SendCommand(grid, 11), std::runtime_error);
  SendCommand(grid, 7);
  EXPECT_EQ(matches, 1);
}

// Command 1 saves at once even though a dialog handler is assigned. Command 79 asks first and goes
// by the OK it gets back: false ends there, true leads on to On_Save.
TEST_F(ListGridCommandsTest, SavingWithoutTheDialogNeverAsksAndWithItSavesOnlyOnOK) {
  bool answer = false;
  grid.On_SaveDlg = [&](TQMGvStringGrid&, bool& OK) {
    log.push_back("On_SaveDlg");
    OK = answer;
  };
  SendCommand(grid, 1);
  EXPECT_EQ(log, std::vector<std::string>{"On_Save"});
  log.clear();
  SendCommand(grid, 79);
  EXPECT_EQ(log, std::vector<std::string>{"On_SaveDlg"});
  log.clear();
  answer = true;
  SendCommand(grid, 79);
  EXPECT_EQ(log, (std::vector<std::string>{"On_SaveDlg", "On_Save"}));
}

// The handler only records, so the change of row is the grid's own doing. From row 3 command 12
// goes to 4; on the last row, 5, command 14 stays where it is. The bool handed to the owner is
// true for deleting and false for restoring.
TEST_F(ListGridCommandsTest, DeletingARowMovesBelowTheSelectionUnlessItEndsOnTheLastRow) {
  std::vector<bool> deleting;
  grid.On_DeleteOrRestoreRow = [&](TQMGvStringGrid&, bool d) { deleting.push_back(d); };
  SendCommand(grid, 12);
  EXPECT_EQ(grid.Row(), 4);
  grid.SelectACell(TFakeList::kFreq, grid.RowCount() - 1);
  SendCommand(grid, 14);
  EXPECT_EQ(grid.Row(), grid.RowCount() - 1);
  EXPECT_EQ(deleting, (std::vector<bool>{true, false}));
}

// With no On_EditLine, command 23 switches to edit_data, logged as 2, and 176 returns to
// typing_in, logged as 0. Once On_EditLine is assigned, 23 raises it and leaves the mode alone.
TEST_F(ListGridCommandsTest, EditCommandFallsBackToEditDataModeAndModeCommandsSetTheMode) {
  SendCommand(grid, 23);
  EXPECT_EQ(grid.KeyPressMode(), TKeyPressMode::edit_data);
  SendCommand(grid, 176);
  EXPECT_EQ(grid.KeyPressMode(), TKeyPressMode::typing_in);
  SendCommand(grid, 176);  // no change, no event
  EXPECT_EQ(log, (std::vector<std::string>{"On_KeyPressModeChanged(2)", "On_KeyPressModeChanged(0)"}));
  grid.On_EditLine = [&](TQMGvStringGrid&) { log.push_back("On_EditLine"); };
  SendCommand(grid, 23);
  EXPECT_EQ(grid.KeyPressMode(), TKeyPressMode::typing_in);
  EXPECT_EQ(log.back(), "On_EditLine");
}

TEST_F(ListGridCommandsTest, UniformPlotCommandFlipsTheLook) {
  SendCommand(grid, 55);
  EXPECT_TRUE(grid.Uniform_plot);
  SendCommand(grid, 55);
  EXPECT_FALSE(grid.Uniform_plot);
}

// Each command must both set the mode and ask for a sort. Command 10 follows 127, so its 0 has to
// replace a 5 and cannot be a leftover default.
TEST_F(ListGridCommandsTest, AlphabeticalSortCommandsSetTheModeAndSortTheCurrentColumn) {
  std::vector<int32_t> sorted;
  grid.On_Sort = [&](TQMGvStringGrid&, int32_t column, bool, platform::TtriBool&) { sorted.push_back(column); };
  const std::pair<int32_t, uint8_t> cases[] = {{97, 1}, {98, 2}, {99, 3}, {126, 4}, {127, 5}, {10, 0}, {96, 0}};
  for (const auto& [n, mode] : cases) {
    SendCommand(grid, n);
    EXPECT_EQ(grid.AlphabeticalSort, mode) << n;
  }
  EXPECT_EQ(sorted, std::vector<int32_t>(std::size(cases), TFakeList::kFreq));
}

// A context below 1000 is raised to 1000, so the fake list's own goes out as 1000 while 2345 goes
// unchanged. The grid's handle travels as the second parameter.
TEST_F(ListGridCommandsTest, ColumnHelpPostsTheColumnsContextNeverBelow1000) {
  platform::TApplication app;
  platform::TForm& main = app.CreateForm<platform::TForm>();
  std::vector<std::pair<uintptr_t, intptr_t>> posted;
  main.SetMessageHandler(platform::QM_HELP_CONTEXT,
                         [&](platform::TMessage& m) { posted.emplace_back(m.WParam, m.LParam); });
  SendCommand(grid, 103);  // the fake list's contexts are 100 and up
  grid.grid_headers[TFakeList::kFreq].help_context = 2345;
  SendCommand(grid, 103);
  // The help messages are posted, not sent, so the vector stays empty until the queue is run.
  app.ProcessMessages();
  const std::vector<std::pair<uintptr_t, intptr_t>> expected = {{1000, grid.Handle()}, {2345, grid.Handle()}};
  EXPECT_EQ(posted, expected);
}

// Starting on row 2, the search reports row 4 for entry 3, then row 5 for entry 4, then -1 as none
// is left. The failed search leaves the current row on 5.
TEST_F(ListGridCommandsTest, FindNextDeletedWalksEntriesToTheLastOneWhateverTheColumn) {
  list.SetEntryDeleted(3, true);
  list.SetEntryDeleted(4, true);  // the last entry
  std::vector<int32_t> reported;
  grid.On_FindNextDeleted = [&](TQMGvStringGrid&, int32_t row) { reported.push_back(row); };
  // A current column number larger than the next row must not skip rows.
  grid.SelectACell(TFakeList::kDate, 2);  // entry 1
  SendCommand(grid, 165);
  SendCommand(grid, 165);
  SendCommand(grid, 165);
  EXPECT_EQ(reported, (std::vector<int32_t>{4, 5, -1}));
  EXPECT_EQ(grid.Row(), 5);
}

// The search yields as it goes, and the hook uses that moment to raise the stop level. It must
// then give -1 although entry 4 is deleted.
TEST_F(ListGridCommandsTest, FindNextDeletedStopsWhenTheUserAsksToStop) {
  list.SetEntryDeleted(4, true);
  grid.SelectACell(TFakeList::kFreq, 1);
  auto previous = platform::SetYieldHook([] { platform::panic_mode = kMostUserStopLevel; });
  EXPECT_EQ(grid.FindNextDeletedRow(), -1);
  // Hook and stop level are both global, and this fixture has no TearDown to reset them. With them
  // put back, the same search finds row 5.
  platform::SetYieldHook(previous);
  platform::panic_mode = 0;
  EXPECT_EQ(grid.FindNextDeletedRow(), 5);
}

// An empty formula brings up one message and is not tried. The formula c2 is tried and turned
// down, then tried again and created. A set column is created without a trial although its formula
// is empty.
TEST_F(ListGridCommandsTest, ANewColumnNeedsAnAcceptedFormulaUnlessItIsASetColumn) {
  bool accept = true;
  grid.On_NewColumnToTry = [&](TQMGvStringGrid&, TNewColumnType, const std::u16string& formula) {
    log.push_back("try " + std::string(formula.begin(), formula.end()));
    return accept;
  };
  grid.On_NewColumnCreating = [&](TQMGvStringGrid&, TNewColumnType type, TDeleteOrKeep keep, int32_t col) {
    log.push_back("create" + Args({static_cast<int32_t>(type), static_cast<int32_t>(keep), col}));
  };
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_FALSE(grid.HandleComputeNewColumn(TNewColumnType::Computed, TDeleteOrKeep::Keeping, 0, u""));
  EXPECT_EQ(answers.Requests().size(), 1u);
  accept = false;
  EXPECT_FALSE(grid.HandleComputeNewColumn(TNewColumnType::Computed, TDeleteOrKeep::Keeping, 0, u"c2"));
  accept = true;
  EXPECT_TRUE(grid.HandleComputeNewColumn(TNewColumnType::Computed, TDeleteOrKeep::Keeping, 0, u"c2"));
  EXPECT_TRUE(grid.HandleComputeNewColumn(TNewColumnType::SetColumn, TDeleteOrKeep::Deleting, 4, u""));
  EXPECT_EQ(log, (std::vector<std::string>{"try c2", "try c2", "create(0,1,0)", "create(1,0,4)"}));
}

}  // namespace
}  // namespace qm::views
