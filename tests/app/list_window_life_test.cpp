// The list window's life beside its commands: activation gives the suite's
// style to every grid and stylable form and calls back, but not while the
// tool closes; the current grid's style; the page grid taken off its list;
// the colours and typefaces read again; the closing note in the log.
#include "app/list_window_life.h"

#include <gtest/gtest.h>

#include <fstream>

#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/toolhub/shared_colours.h"
#include "platform/window/page_control.h"
#include "tests/app/app_test_support.h"
#include "views/stylable_form.h"

namespace qm::app::testing {
namespace {

using views::TQMGvStringGrid;

// Checks what happens around a tool window's commands: activation, restyling, taking a grid off
// its list, noting the close and reloading colours. The fixture builds its own small window, a
// stylable form whose pager has two pages, each with a grid bound to the same four-word list, and
// registers it in the tool-window list. Tests call one function on that and read back the grids,
// the form or a log file. The current style and the log switch are program-wide, so TearDown
// resets them.
class ListWindowLifeTest : public ::testing::Test {
protected:
  void SetUp() override {
    keywords::TKeyWordList& kws = *holder.KWs();
    for (const char16_t* word : {u"WHALE", u"MAST", u"ANCHOR", u"BOSUN"}) {
      keywords::TKeyword_entry_rec rec;
      rec.freq_text = 10;
      rec.word = datamodel::MakeStoredWord(word, kws.OperatingInUnicode(), kws.Codepage);
      kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
    }
    pager = &form.Create<platform::TPageControl>();
    pager->SetParent(&form);
    for (int i = 0; i < 2; ++i) {
      auto& page = form.Create<platform::TTabSheet>();
      page.SetPageControl(pager);
      grids[i] = &form.Create<TQMGvStringGrid>();
      grids[i]->MatchGridToListType(platform::list_type::KeyWords, 11, holder.KWs());
      grids[i]->SetParent(&page);
    }
    controls.pager = pager;
    SetUpToolWindows(list, controls);
  }
  void TearDown() override {
    // Stops the log before the scope ends, so that later tests do not go on writing to this test's
    // file.
    platform::keeping_log = false;
    views::SetCurrentComponentStyleFromSetting(1);
  }

  // The log written from now on, in a file of the scope's folder.
  std::string StartLog() {
    log_file = scope.Path("tool.log");
    // Creates the file empty, so that there is one to read even when nothing gets logged.
    std::ofstream(log_file).close();
    platform::SetLogFilename(log_file);
    platform::keeping_log = true;
    return log_file;
  }
  std::string LogText() const {
    std::ifstream in(log_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TProgramTestScope scope;
  keywords::T_WholeKeywordsHolder holder{nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                        nullptr};
  // Declared after the holder, so the form is destroyed before the list its grids are bound to.
  views::TGvStylableForm form;
  platform::TPageControl* pager = nullptr;
  TQMGvStringGrid* grids[2] = {};
  TToolWindowControls controls;
  TToolWindowList list;
  std::string log_file;
};

TEST_F(ListWindowLifeTest, ActivationStylesEveryGridAndFormAndCallsBackUnlessClosing) {
  // Style 9 differs from the suite's style 0, so both a grid left alone and a grid restyled can be
  // told.
  for (TQMGvStringGrid* grid : grids) grid->SetComponentStyle(9);
  TCommonCommandState state;
  std::vector<int32_t> refreshed;
  const auto refresh = [&](int32_t code) { refreshed.push_back(code); };

  state.Closing = true;
  ActivateMainForm(state, list, refresh);
  EXPECT_TRUE(refreshed.empty());
  EXPECT_EQ(grids[0]->Style(), 9);

  state.Closing = false;
  form.Show();
  ActivateMainForm(state, list, refresh);
  EXPECT_EQ(refreshed, std::vector<int32_t>{-1});
  // The suite's setting (1-based) is style 0.
  EXPECT_EQ(views::CurrentComponentStyle(), 0);
  for (TQMGvStringGrid* grid : grids) EXPECT_EQ(grid->Style(), 0);
  EXPECT_EQ(form.currentStyle(), 0);
}

TEST_F(ListWindowLifeTest, TheCurrentGridTakesTheProgramsStyleAndSaysSo) {
  StartLog();
  // The setting counts from 1, so 6 gives style 5, while the log line keeps the setting's number.
  views::SetCurrentComponentStyleFromSetting(6);
  // Page tabs count from 1, so 2 is the page of grids[1].
  list.SetCurrentPageTab(2);
  RefreshGridStyle(list);
  EXPECT_EQ(grids[1]->Style(), 5);
  EXPECT_NE(grids[0]->Style(), 5);
  EXPECT_NE(LogText().find("changing style to style 6"), std::string::npos) << LogText();
}

TEST_F(ListWindowLifeTest, ThePageGridIsTakenOffItsListUntilBoundAgain) {
  StartLog();
  ASSERT_GT(grids[1]->RowCount(), 2);
  grids[1]->SetRow(2);
  // The page counts from 0 here, unlike in SetList below: 1 is the second page, logged as "Page
  // 2".
  ClearPageGrid(list, 1, true);
  EXPECT_EQ(grids[1]->CurrentQMList, nullptr);
  EXPECT_EQ(grids[1]->RowCount(), 0);
  EXPECT_EQ(grids[1]->FixedRows(), 0);
  EXPECT_EQ(grids[0]->CurrentQMList, holder.KWs()) << "another page's grid keeps its list";
  EXPECT_EQ(list.last_action, TQMPossibleActions::set_menu);
  EXPECT_TRUE(list.fHasData);
  EXPECT_NE(LogText().find("Page 2"), std::string::npos) << LogText();
  // Bound again, the grid goes back to where the user was.
  list.SetList(2, holder.KWs());
  // Row 2 has to be remembered while the grid stands unbound with no rows at all.
  grids[1]->RestoreCurrentPositions();
  EXPECT_EQ(grids[1]->Row(), 2);
}

TEST_F(ListWindowLifeTest, ClosingIsNotedAndLogged) {
  StartLog();
  TCommonCommandState state;
  // Sets the same flag that makes ActivateMainForm do nothing.
  LogToolClosing(state);
  EXPECT_TRUE(state.Closing);
  EXPECT_NE(LogText().find("********** closing"), std::string::npos) << LogText();
}

TEST_F(ListWindowLifeTest, TheDefaultColoursAreCopiedAgain) {
  StartLog();
  platform::TColoursAndTypefacesRec shared;
  platform::GetDefaultColoursAndTypefaces(shared);
  // Filled with a pattern first, so that the comparison cannot succeed on colours that were
  // already loaded.
  platform::global_colours_and_typefaces.bytes.fill(0x5A);
  ReloadColoursAndTypefaces();
  EXPECT_EQ(platform::global_colours_and_typefaces.bytes, shared.bytes);
  EXPECT_NE(LogText().find("Setting up colours and menu"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace qm::app::testing
