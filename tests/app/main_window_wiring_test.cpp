// The main window made with its own jobs: a shared command reaches the
// common dispatcher, a dropped key-words file is read into the pages, and
// every grid answers the window's events and the jobs' commands.
#include "app/main_window_wiring.h"

#include <gtest/gtest.h>

#include <sstream>

#include "datamodel/heading_sets.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "app/start_wizard.h"
#include "platform/window/application.h"
#include "platform/window/menus.h"
#include "platform/window/keys.h"
#include "platform/window/screen.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/screen_for_the_test.h"
#include "tests/app/app_test_support.h"

namespace qm::app::testing {
namespace {

using keywords::T_WholeKeywordsHolder;
using platform::list_type;

class MainWindowWiring : public ::testing::Test {
protected:
  MainWindowWiring() {
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
    window = &app.CreateForm<REzuzOdeZadaz>(module);
  }

  // A key-words file of the given words, saved by the holder itself; its
  // saved name.
  std::string SavedKeyWords(const std::string& name, const std::vector<std::u16string>& words) {
    T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, list_type::KeyWords, false, false, nullptr);
    keywords::TKeyWordList& kws = *holder.KWs();
    float keyness = 100.0f;
    for (const std::u16string& word : words) {
      keywords::TKeyword_entry_rec rec;
      rec.freq_text = 10;
      rec.keyness = keyness--;
      rec.n_files = 1;
      rec.word = datamodel::MakeStoredWord(word, kws.OperatingInUnicode(), kws.Codepage);
      kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
    }
    kws.SetGridHeadings(
        datamodel::NewStandardGridHeaderList(list_type::KeyWords, platform::TTimeLinePlotbase{}, false));
    EXPECT_TRUE(holder.SaveToFile(scope.Path(name), 0, 0));
    return holder.SavedFilename();
  }

  TProgramTestScope scope;
  platform::TApplication app;
  TDataModuleQuillmark module{{2, false, false}};
  REzuzOdeZadaz* window = nullptr;
};

TEST_F(MainWindowWiring, ADroppedKeyWordsFileIsShownOnTheKeyWordsPage) {
  const std::string file = SavedKeyWords("dropped.qkw", {u"WHALE", u"ANCHOR", u"MAST"});
  app.Messages().PostDropFiles(window->Handle(), {file});
  app.ProcessMessages();
  ASSERT_NE(window->Data(), nullptr);
  EXPECT_EQ(window->StoredFile.filename, file);
  EXPECT_EQ(KeyWordsShown(*window), 3);
}

TEST_F(MainWindowWiring, TheCommonCloseCommandTakesTheResultsAway) {
  window->StoredFile.filename = SavedKeyWords("shown.qkw", {u"WHALE"});
  ASSERT_TRUE(window->Jobs().OpenFileAndShow(list_type::KeyWords));
  window->GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"Word cloud: /tmp/word_cloud.png");
  window->HandleMenuCommand(26);
  EXPECT_EQ(window->Data(), nullptr);
  EXPECT_EQ(KeyWordsShown(*window), 0);
  // Nothing the status bar told of the results stays.
  for (int32_t panel = 0; panel <= kProgressPanel + 1; ++panel)
    EXPECT_EQ(window->GvOfficeStatusBar1.PanelText(panel), u"") << "panel " << panel;
}

TEST_F(MainWindowWiring, TheNewCommandShowsTheGettingStartedWizard) {
  const auto shown_wizard = [] { return dynamic_cast<TFormStartWizardK*>(platform::Screen().ActiveForm()) != nullptr; };
  EXPECT_FALSE(shown_wizard());
  window->HandleMenuCommand(kNewCommand);
  EXPECT_TRUE(shown_wizard());
}

// The menu's items and shortcuts work from the start, before a list has
// set the menu up for itself.
TEST_F(MainWindowWiring, BeforeAnyListIsOpenTheMenuAndItsShortcutsAnswer) {
  const auto shown_wizard = [] { return dynamic_cast<TFormStartWizardK*>(platform::Screen().ActiveForm()) != nullptr; };
  ASSERT_NE(window->Menu, nullptr);
  platform::TMenuItem* item = window->Menu->Items().FindByTag(kNewCommand);
  ASSERT_NE(item, nullptr);
  item->Click();
  ASSERT_TRUE(shown_wizard());
  platform::Screen().ActiveForm()->Hide();
  EXPECT_FALSE(shown_wizard());
  EXPECT_TRUE(window->DispatchKeyDown('N', platform::ssCtrl));
  EXPECT_TRUE(shown_wizard());
}

// F1, the Help command's shortcut, opens the topic of the page shown.
TEST_F(MainWindowWiring, F1OpensTheHelpTopicOfThePageShown) {
  // Help opens on the desktop only with a screen to show it on.
  const platform::testing::TScreenForTheTest screen(true);
  window->StoredFile.filename = SavedKeyWords("shown.qkw", {u"WHALE"});
  ASSERT_TRUE(window->Jobs().OpenFileAndShow(list_type::KeyWords));
  const TWebHelpAddress help("https://help.example/kw");
  struct TCase {
    platform::TTabSheet* page;
    const char* topic;
  };
  const TCase cases[] = {
      {window->GridPages[0], "KeyWords_info.htm"},          {window->GridPages[1], "plots.htm"},
      {window->GridPages[2], "links_and_clusters.htm"},     {window->GridPages[3], "links_and_clusters.htm"},
      {window->GridPages[6], "source_texts.htm"},           {&window->GvOfficePageSourceText, "source_texts.htm"},
      {&window->GvOfficePageNotes, "source_texts.htm"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.page->Name + ": " + c.topic);
    const platform::testing::TRecordedLaunches launches(platform::testing::TLaunchOutcome::Started);
    window->GvOfficePager1.SetActivePage(c.page);
    app.ProcessMessages();
    EXPECT_TRUE(window->DispatchKeyDown(platform::VK_F1, 0));
    ASSERT_EQ(launches.Requests().size(), 1u);
    EXPECT_EQ(launches.Requests()[0].arguments.back(), std::string("https://help.example/kw/") + c.topic);
  }
}

// F1 in the getting-started wizard is its Help button: the wizard's page.
TEST_F(MainWindowWiring, F1InTheWizardOpensItsHelpPage) {
  // Help opens on the desktop only with a screen to show it on.
  const platform::testing::TScreenForTheTest screen(true);
  const TWebHelpAddress help("https://help.example/kw");
  window->HandleMenuCommand(kNewCommand);
  auto* wizard = dynamic_cast<TFormStartWizardK*>(platform::Screen().ActiveForm());
  ASSERT_NE(wizard, nullptr);
  const platform::testing::TRecordedLaunches launches(platform::testing::TLaunchOutcome::Started);
  EXPECT_TRUE(wizard->DispatchKeyDown(platform::VK_F1, 0));
  app.ProcessMessages();
  ASSERT_EQ(launches.Requests().size(), 1u);
  EXPECT_EQ(launches.Requests()[0].arguments.back(), "https://help.example/kw/getting_started_wizard.htm");
}

TEST_F(MainWindowWiring, EveryGridAnswersTheWindowsEvents) {
  for (views::TQMGvStringGrid* grid : window->Grids) {
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->On_StatusbarMessage) << grid->Name;
    EXPECT_TRUE(grid->On_GetSaveAsCharacters) << grid->Name;
    for (const auto* event : {&grid->On_Plot, &grid->On_ComputeLinks, &grid->On_Clusters, &grid->On_Associates,
                              &grid->On_MergeWith, &grid->On_GetStarted})
      EXPECT_TRUE(*event) << grid->Name;
    EXPECT_TRUE(grid->On_Save && grid->On_SaveDlg) << grid->Name;
  }
}

TEST_F(MainWindowWiring, TheCommandLinesFileIsOpenedIntoTheWindowAndCounted) {
  const std::string file = SavedKeyWords("named.qkw", {u"WHALE", u"MAST"});
  std::ostringstream out;
  TMainWindowOpener opener(*window, out);
  ASSERT_TRUE(opener.OpenFileAndShow(file, list_type::KeyWords));
  EXPECT_EQ(out.str(), file + ": 2 key words\n");
  EXPECT_FALSE(opener.OpenFileAndShow(scope.Path("missing.qkw"), list_type::KeyWords));
}

}  // namespace
}  // namespace qm::app::testing
