// The main window: where each command number goes, what each controller
// code asks, the save question before results go (Yes saves, No discards,
// Cancel keeps them; a failed save keeps them too), the holder's lists
// bound to their pages, and the window painted to a picture.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/grid_window_services.h"
#include "datamodel/heading_sets.h"
#include "datamodel/stats_entry.h"
#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/services/message_numbers.h"
#include "tests/app/app_test_support.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/screen_for_the_test.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app::testing {
namespace {

using keywords::T_WholeKeywordsHolder;
using platform::list_type;
using platform::TModalResult;

// ---- The routing table ------------------------------------------------------------

TEST(CommandRoutes, EachNumberGoesToItsTaker) {
  // The common dispatcher takes 2, 22 and Help here; 40 it does not know.
  const TCommonCommandHandler common = [](int32_t n) { return n == 2 || n == 22 || n == kHelpCommand; };
  // A dispatcher that saved nothing (the notes' file dialog cancelled).
  const TCommonCommandHandler declined = [](int32_t) { return false; };
  // The three pages whose routing differs. The same number can go three ways: 22 is Common on the
  // list page but SourceTextCopy on the source-text page.
  constexpr TPageShown kList = TPageShown::List, kSource = TPageShown::SourceText, kNotes = TPageShown::Notes;
  struct TCase {
    int32_t number;
    TPageShown page;
    bool has_grid;
    TCommandRoute route;
    // A pointer, so a row can leave it out and get the common dispatcher. The two dispatchers are
    // locals declared above the table, so they stay alive while it is read.
    const TCommonCommandHandler* dispatcher = nullptr;  // common when not given
  };
  // Rows that share a number show which test wins. 40 on the list page is Grid with a grid and
  // Nothing without one; 3 stays Own even on the source-text page; 2 on the notes page ends as
  // Nothing once the dispatcher declines it, where the list page passes it on to the grid.
  const TCase cases[] = {
      {3, kList, true, TCommandRoute::Own},       {8, kList, true, TCommandRoute::Own},
      {9, kList, true, TCommandRoute::Own},       {54, kList, true, TCommandRoute::Own},
      {91, kList, true, TCommandRoute::Own},      {161, kList, true, TCommandRoute::Own},
      {175, kList, true, TCommandRoute::Own},     {2, kList, true, TCommandRoute::Common},
      {22, kList, true, TCommandRoute::Common},   {40, kList, true, TCommandRoute::Grid},
      {40, kList, false, TCommandRoute::Nothing}, {-2, kList, true, TCommandRoute::Nothing},
      {22, kSource, true, TCommandRoute::SourceTextCopy},
      {40, kSource, true, TCommandRoute::SourceTextShow},
      // The source-text page skips the common commands but Help (F1).
      {2, kSource, true, TCommandRoute::Grid},    {3, kSource, true, TCommandRoute::Own},
      {kHelpCommand, kSource, true, TCommandRoute::Common},
      // On the notes page Save As > Plain Text is the notes': not saved,
      // the key words' grid does not save its list instead.
      {2, kNotes, true, TCommandRoute::Common},
      {2, kNotes, true, TCommandRoute::Nothing, &declined},
      {2, kList, true, TCommandRoute::Grid, &declined},
      {40, kNotes, true, TCommandRoute::Grid, &declined},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RouteMenuCommand(c.number, c.page, c.has_grid, c.dispatcher != nullptr ? *c.dispatcher : common), c.route)
        << "command " << c.number << " on page kind " << static_cast<int>(c.page);
  // A missing dispatcher must act like one that declines: 2 on the list page falls through to the
  // grid, the same result as the row with declined.
  EXPECT_EQ(RouteMenuCommand(2, kList, true, nullptr), TCommandRoute::Grid) << "no common dispatcher yet";
}

// Codes 234 to 241 run in pairs, even to load and odd to unload, and the list is (code - 234) / 2.
// So 239 gives 5 / 2 = 2, unload list 2, and 240 gives list 3, load. The neighbours 232 and 242
// have to give None.
TEST(ControllerCodes, EachCodeHasItsAction) {
  struct TCase {
    int32_t code;
    TControllerAction action;
    // Zero-based list number for the load and unload codes, -1 for codes that concern no list.
    int32_t list;
  };
  const TCase cases[] = {
      {233, TControllerAction::RefreshLogging, -1}, {234, TControllerAction::LoadList, 0},
      {235, TControllerAction::UnloadList, 0},      {236, TControllerAction::LoadList, 1},
      {239, TControllerAction::UnloadList, 2},      {240, TControllerAction::LoadList, 3},
      {241, TControllerAction::UnloadList, 3},      {613, TControllerAction::OpenTempFile, -1},
      {701, TControllerAction::LanguageAnswered, -1}, {1241, TControllerAction::ReReadChosenTexts, -1},
      {1350, TControllerAction::EndProgram, -1},    {6120, TControllerAction::StopAtEndOfFile, -1},
      {6121, TControllerAction::StopAsap, -1},      {6122, TControllerAction::StopAndEnd, -1},
      {232, TControllerAction::None, -1},           {242, TControllerAction::None, -1},
  };
  for (const TCase& c : cases) {
    const TControllerCode got = ControllerCodeAction(c.code);
    EXPECT_EQ(got.action, c.action) << "code " << c.code;
    EXPECT_EQ(got.list, c.list) << "code " << c.code;
  }
  // The code travels in the low 16 bits of the message parameter, with another value above it: 2 *
  // 65536 + 6121 = 137193 has to come back as 6121. The table above passes bare codes, so the
  // stripping is checked here.
  EXPECT_EQ(ControllerCodeOf((2u << 16) | 6121u), 6121);
}

// ---- The window ----------------------------------------------------------------------

// The window's jobs as a test sets them; one left empty does nothing.
struct TTestJobs {
  // Returns true when the command was taken. False lets the window route the number further, for
  // example to the grid.
  std::function<bool(int32_t)> CommonCommand;
  std::function<bool()> OpenDialog;
  std::function<bool()> SaveResults;
  std::function<void(uintptr_t, intptr_t)> WorkRequest;
  std::function<void(const std::vector<std::string>&)> DroppedFiles;
  std::function<std::optional<std::string>()> AskExportFileName;
  std::function<void()> TagTranslationsRefreshed;
};

// Stands in for the window's real jobs and forwards to the functions in TTestJobs. The functions
// are looked up at each call, so a test may set or replace one before or after the window is made.
// Jobs without a function there do nothing, or answer false.
class TFakeJobs final : public TMainWindowJobs {
public:
  explicit TFakeJobs(const TTestJobs& jobs) : fJobs(jobs) {}
  // The check comes first because calling an empty std::function throws; with none set the answer
  // is false, command not taken.
  bool CommonCommand(int32_t n) override { return fJobs.CommonCommand && fJobs.CommonCommand(n); }
  bool OpenDialog() override { return fJobs.OpenDialog && fJobs.OpenDialog(); }
  // Goes through OpenDialog, so the fixture's open_dialogs counts the dialog whichever of the two
  // jobs the window calls. The result is dropped, as no file follows here.
  void OpenDialogAndFile() override { OpenDialog(); }
  void OpenInAnotherCopy() override {}
  bool OpenFileAndShow(list_type) override { return false; }
  void NewFile() override {}
  void LastFile() override {}
  bool SaveResults() override { return fJobs.SaveResults && fJobs.SaveResults(); }
  // Hands on just the two parameters, so a test can compare them as a plain pair without building
  // a message.
  void WorkRequest(platform::TMessage& m) override {
    if (fJobs.WorkRequest) fJobs.WorkRequest(m.WParam, m.LParam);
  }
  void DroppedFiles(const std::vector<std::string>& files) override {
    if (fJobs.DroppedFiles) fJobs.DroppedFiles(files);
  }
  void CopySourceText() override {}
  void ShowSourceText() override {}
  // With no function set the answer is nullopt, that is, no file name.
  std::optional<std::string> AskExportFileName() override {
    return fJobs.AskExportFileName ? fJobs.AskExportFileName() : std::nullopt;
  }
  void ReadChosenTexts() override {}
  void ClearSetColumn() override {}
  void Yikes() override {}
  bool ComputeForNewPage() override { return false; }
  void TellWhatTheNewPageLeftOut() override {}
  bool MakeKeyWordsFromTextFile(const std::string&) override { return false; }
  void TextOfBatchRead(int32_t) override {}
  void PrepareOpenDialogs(platform::list_type) override {}
  void RefreshTagTranslations() override {
    if (fJobs.TagTranslationsRefreshed) fJobs.TagTranslationsRefreshed();
  }

private:
  // A reference and not a copy: changes a test makes to its jobs after the window exists still
  // take effect.
  const TTestJobs& fJobs;
};

// Holds the program's surroundings and makes the window on the first call of Window(). By default
// saving is counted and succeeds, the open dialog is counted and opens nothing, and the common
// dispatcher takes command 2 alone. A test that needs something in place while the window is being
// made sets it before that first call.
class MainWindowTest : public ::testing::Test {
protected:
  MainWindowTest() {
    // A global the window code can read, so it is set here, before a test can call Window().
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
    // Reads save_succeeds at the time of the call, so a loop can change the outcome from case to
    // case with the same window.
    jobs.SaveResults = [this] {
      ++saves;
      return save_succeeds;
    };
    // False means no file was opened, so the window keeps the results it has.
    jobs.OpenDialog = [this] {
      ++open_dialogs;
      return false;
    };
    // Takes 2 and declines the rest, which lets a test see 26 travel on to the grid.
    jobs.CommonCommand = [](int32_t n) { return n == 2; };
  }

  // The first call makes the form and gives it the fake jobs through the factory; later calls
  // return the same form. The fixture keeps a plain pointer and does not delete it.
  REzuzOdeZadaz& Window() {
    if (!window)
      window = &app.CreateForm<REzuzOdeZadaz>(
          module, [this](REzuzOdeZadaz&) -> std::unique_ptr<TMainWindowJobs> { return std::make_unique<TFakeJobs>(jobs); });
    return *window;
  }

  // A holder with two key words, one text's statistics and a changed list.
  static std::unique_ptr<T_WholeKeywordsHolder> Results(bool modified) {
    auto h = std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, list_type::KeyWords, false, false,
                                                     nullptr);
    // Points into the holder, so it is valid as long as h is. The words go in by falling keyness:
    // 4420.5, 980.25, 615.
    keywords::TKeyWordList& kws = *h->KWs();
    AddKeyWord(kws, u"WHALE", 1150, 30, 4420.5f);
    AddKeyWord(kws, u"SHIP", 520, 410, 980.25f);
    AddKeyWord(kws, u"SEA", 433, 520, 615.0f);
    datamodel::one_text_stats_rec r;
    r.filename = u"/texts/voyage.txt";
    // The statistics belong to the key-word list and not to the holder directly; the page for list
    // type 17 is checked against this same list.
    kws.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, kws.Stats(), false));
    kws.SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWords, platform::TTimeLinePlotbase{}, false));
    // Set last and never cleared here, so Results(false) counts on the additions above leaving the
    // list unmodified. The first row of the save question's table would fail if they did not.
    if (modified) kws.SetModified(true);
    return h;
  }

  // Fills a record and hands the list a new entry made from it. The word is stored in the form the
  // list itself uses, so one helper serves a list with or without Unicode.
  static void AddKeyWord(keywords::TKeyWordList& list, const std::u16string& word, int32_t freq, int32_t ref,
                         float keyness) {
    keywords::TKeyword_entry_rec rec;
    rec.freq_text = freq;
    rec.freq_ref = ref;
    rec.keyness = keyness;
    rec.n_files = 1;
    // The stored form depends on the list's Unicode flag and code page. The same flag goes to the
    // entry below, because the two must agree on how the word is to be read.
    rec.word = datamodel::MakeStoredWord(word, list.OperatingInUnicode(), list.Codepage);
    list.Add(std::make_unique<keywords::TKeyWordEntry>(&list, rec, list.OperatingInUnicode()));
  }

  // Declared first, so it is set up before the application, the module and the window, and torn
  // down after them.
  TProgramTestScope scope;
  platform::TApplication app;
  TDataModuleQuillmark module{{2, false, false}};
  TTestJobs jobs;
  // Null until Window() is called, so tests go through Window() and not through this pointer.
  REzuzOdeZadaz* window = nullptr;
  int saves = 0;
  int open_dialogs = 0;
  bool save_succeeds = true;
};

// The registry has a fixed order: entry 0 is the main screen, entries 1 to N are the grid pages in
// the order of kGridPages, and entry N + 1 is the notes memo.
TEST_F(MainWindowTest, PagesAreRegisteredInOrderWithTheirGrids) {
  REzuzOdeZadaz& w = Window();
  TToolWindowList& pages = ToolWindowList();
  // An ASSERT, because the loop below indexes the entries and would run past the end of a shorter
  // registry.
  ASSERT_EQ(pages.Count(), 1 + static_cast<int32_t>(kGridPages.size()) + 1)
      << "main screen, the grid pages and the notes memo (the source text holds no grid)";
  for (size_t i = 0; i < kGridPages.size(); ++i) {
    // Shifted by one, as entry 0 is the main screen: the grid at index 0 of Grids is entry 1.
    const auto entry = static_cast<int32_t>(i + 1);
    EXPECT_EQ(pages.GetGrid(entry), w.Grids[i]);
    EXPECT_EQ(pages.GetListType(entry), kGridPages[i].list_type) << kGridPages[i].grid_name;
    EXPECT_EQ(pages.Items(entry)->KindOfDisplay, kGridPages[i].kind_of_display);
  }
  EXPECT_EQ(pages.GetListType(pages.Count() - 1), kMemoListType);
  // The notes' page index is the page count itself, not the count less one. Code that uses it as a
  // zero-based index would be off by one.
  EXPECT_EQ(pages.GetPageIndex(pages.Count() - 1), w.GvOfficePager1.PageCount());
}

TEST_F(MainWindowTest, ResultsAreBoundToTheirPagesAndTheFilenamesPageShowsTheKeyWordStatistics) {
  REzuzOdeZadaz& w = Window();
  // The holder is moved into the window, so it is read back through Data() for the comparisons.
  w.SetData(Results(false));
  const T_WholeKeywordsHolder& data = *w.Data();
  // Addresses are compared, not contents: the grids have to show the holder's own lists, so that a
  // change made in a grid is a change to the results that get saved.
  EXPECT_EQ(w.GridForListType(1)->CurrentQMList, data.KWs());
  EXPECT_EQ(w.GridForListType(11)->CurrentQMList, &data.KWPlots());
  EXPECT_EQ(w.GridForListType(18)->CurrentQMList, &data.KWLinks());
  EXPECT_EQ(w.GridForListType(24)->CurrentQMList, &data.ClusterList());
  EXPECT_EQ(w.GridForListType(2)->CurrentQMList, &data.KWDBList());
  EXPECT_EQ(w.GridForListType(15)->CurrentQMList, nullptr) << "associates only with a database";
  // Type 17, the filenames page, shows the statistics kept inside the key-word list.
  EXPECT_EQ(w.GridForListType(17)->CurrentQMList, &data.KWs()->Stats());
  EXPECT_EQ(w.GvOfficePager1.ActivePage(), w.PageForListType(1));
  // The database grid is bound to its list above, yet its page stays hidden, because these results
  // are key words and not a database.
  EXPECT_FALSE(w.PageForListType(2)->TabVisible);
  EXPECT_EQ(ToolWindowList().CurrentGrid(), w.GridForListType(1));
}

TEST_F(MainWindowTest, OtherCommandsArePostedToTheCurrentGridWithTheirNumberPlus5000) {
  REzuzOdeZadaz& w = Window();
  w.SetData(Results(false));
  std::vector<uintptr_t> received;
  // Stands in for the grid's own handling and keeps the number that arrives: 26 + 5000 = 5026.
  w.GridForListType(1)->SetMessageHandler(platform::QM_GRID_COMMAND,
                                          [&](platform::TMessage& m) { received.push_back(m.WParam); });
  w.HandleMenuCommand(26);
  w.HandleMenuCommand(2);  // taken by the common dispatcher
  // Neither the dispatcher nor the grid takes a negative number, so it must leave no trace in
  // received.
  w.HandleMenuCommand(-1);
  // The commands are posted, not sent, so received stays empty until the queue is run.
  app.ProcessMessages();
  EXPECT_EQ(received, (std::vector<uintptr_t>{5026}));
}

// The source text holds no grid, so a command meant for one first needs a page that has it. The
// window turns to the key words, and the page stays changed afterwards.
TEST_F(MainWindowTest, ACommandOnTheSourceTextPageTurnsToTheKeyWordsPage) {
  REzuzOdeZadaz& w = Window();
  w.SetData(Results(false));
  w.GvOfficePager1.SetActivePage(&w.GvOfficePageSourceText);
  w.HandleMenuCommand(26);
  EXPECT_EQ(w.GvOfficePager1.ActivePage(), w.PageForListType(1));
}

TEST_F(MainWindowTest, ExportingTheDatabaseWithoutOneDoesNothing) {
  int asked = 0;
  jobs.AskExportFileName = [&asked]() -> std::optional<std::string> {
    ++asked;
    return std::nullopt;
  };
  REzuzOdeZadaz& w = Window();
  // Asked twice, for two ways of having no database: here the window has no results at all, and
  // below it has key words without a database. Neither may get as far as asking for a file name.
  w.HandleMenuCommand(kExportDatabaseCommand);
  w.SetData(Results(false));
  w.HandleMenuCommand(kExportDatabaseCommand);
  EXPECT_EQ(asked, 0);
}

// The save question before results go: each answer, and the save failing.
TEST_F(MainWindowTest, CheckSaveModifiedTruthTable) {
  struct TCase {
    bool modified;
    TModalResult answer;
    bool save_succeeds;
    TModalResult result;
    int saves;
  };
  // mrYes as a result means the results may go, whether they were saved, discarded or unchanged. A
  // failed save turns the user's Yes into mrNo, so a caller that goes on only after mrYes cannot
  // lose them.
  const TCase cases[] = {
      {false, platform::mrCancel, true, platform::mrYes, 0},  // nothing to save: not asked
      {true, platform::mrYes, true, platform::mrYes, 1},
      {true, platform::mrYes, false, platform::mrNo, 1},
      {true, platform::mrNo, true, platform::mrYes, 0},
      {true, platform::mrCancel, true, platform::mrCancel, 0},
  };
  REzuzOdeZadaz& w = Window();
  for (const TCase& c : cases) {
    // Made before SetData, so the count of requests below also shows that replacing changed
    // results through SetData asks nothing by itself. It lasts for one case, so each count starts
    // from zero.
    platform::testing::TScriptedAnswers answers(c.answer);
    w.SetData(Results(c.modified));
    // The window and the counter are shared by all cases, so the count starts again here.
    saves = 0;
    save_succeeds = c.save_succeeds;
    EXPECT_EQ(w.CheckSaveModified(true), c.result) << "answer " << c.answer << ", save " << c.save_succeeds;
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(answers.Requests().size(), c.modified ? 1u : 0u);
  }
}

TEST_F(MainWindowTest, ChangedNotesAloneCallForTheSaveQuestion) {
  REzuzOdeZadaz& w = Window();
  w.SetData(Results(false));
  w.MemoNotes.SetText(u"compare with the second voyage");
  // Set by hand after the text, so the test does not depend on whether SetText marks the memo as
  // changed.
  w.MemoNotes.Modified = true;
  platform::testing::TScriptedAnswers answers(platform::mrCancel);
  // Unchanged results would give mrYes without a question, so mrCancel coming back proves that the
  // notes alone led to one.
  EXPECT_EQ(w.CheckSaveModified(true), platform::mrCancel);
}

TEST_F(MainWindowTest, OpenStopsWhenTheUserCancelsOrTheSaveFails) {
  REzuzOdeZadaz& w = Window();
  struct TCase {
    TModalResult save_answer;
    bool save_succeeds;
    // How often the open dialog may appear. Cancel and a failed save both stop before it; No
    // discards the results, so the check gives mrYes and the dialog comes once.
    int dialogs;
  };
  // Another instance is refused (No: replace these results), then the
  // save question gets the case's answer.
  for (const TCase c : {TCase{platform::mrCancel, true, 0}, TCase{platform::mrYes, false, 0},
                        TCase{platform::mrNo, true, 1}}) {
    // Changed results again for each case, as without a change the save question would not come.
    w.SetData(Results(true));
    open_dialogs = 0;
    save_succeeds = c.save_succeeds;
    // Gives No to the first question and the case's answer to each later one. A single scripted
    // answer would not do, since the two questions need different replies.
    struct TTwoAnswers : platform::TMessageResponder {
      TModalResult second;
      int asked = 0;
      TModalResult Answer(const platform::TMessageRequest&) override { return ++asked == 1 ? platform::mrNo : second; }
    };
    auto responder = std::make_unique<TTwoAnswers>();
    // Has to be set before the move below, which leaves responder null.
    responder->second = c.save_answer;
    auto previous = platform::SetMessageResponder(std::move(responder));
    w.HandleMenuCommand(kOpenCommand);
    // Puts the former responder back at the end of each case, so the next case starts with a new
    // count of questions.
    platform::SetMessageResponder(std::move(previous));
    EXPECT_EQ(open_dialogs, c.dialogs) << "save answer " << c.save_answer;
    // Holds for the No case too: the dialog was reached but returned false, and agreeing to
    // discard does not by itself empty the window.
    EXPECT_NE(w.Data(), nullptr) << "the results stay until a file is opened";
  }
}

TEST_F(MainWindowTest, TheControllerEndsTheProgramOnlyThroughTheSaveQuestion) {
  REzuzOdeZadaz& w = Window();
  // The results must be changed, or the program would end without a question and the cancel below
  // would prove nothing.
  w.SetData(Results(true));
  w.Show();
  {
    platform::testing::TScriptedAnswers cancel(platform::mrCancel);
    // The low word 6122 is the code to stop and end. SendMessage returns after the window has
    // handled it, so the checks can follow at once.
    platform::SendMessage(w.Handle(), platform::QM_CONTROLLER_REQUEST, (2u << 16) | 6122u, 0);
  }
  EXPECT_TRUE(w.Visible);
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(platform::panic_mode, 2) << "the work still stops";
  {
    platform::testing::TScriptedAnswers discard(platform::mrNo);
    // The low word 1350 asks for the end alone. The answer No discards the changes, so this time
    // the program does end.
    platform::SendMessage(w.Handle(), platform::QM_CONTROLLER_REQUEST, (2u << 16) | 1350u, 0);
  }
  EXPECT_TRUE(app.Terminated());
  // A global that outlives this test; left at 2 it would tell later tests in the same process to
  // stop their work.
  platform::panic_mode = 0;
}

TEST_F(MainWindowTest, MessagesFromOtherWindows) {
  std::vector<std::pair<uintptr_t, intptr_t>> work;
  jobs.WorkRequest = [&](uintptr_t wp, intptr_t lp) { work.emplace_back(wp, lp); };
  std::vector<std::string> dropped;
  jobs.DroppedFiles = [&](const std::vector<std::string>& files) { dropped = files; };
  REzuzOdeZadaz& w2 = Window();
  // Both parameters have to reach the job unchanged and in order, hence the different values 1 and
  // 2.
  platform::SendMessage(w2.Handle(), platform::QM_WORK_REQUEST, 1, 2);
  platform::SendMessage(w2.Handle(), platform::QM_BATCH_PROGRESS, 0, 17);
  // Dropped files are posted and need ProcessMessages below; the two messages above are sent and
  // already handled.
  app.Messages().PostDropFiles(w2.Handle(), {"/results/one.kws"});
  app.ProcessMessages();
  EXPECT_EQ(work, (std::vector<std::pair<uintptr_t, intptr_t>>{{1, 2}}));
  // The progress number comes in the second parameter and is shown as plain text in the first
  // panel.
  EXPECT_EQ(w2.GvOfficeStatusBar1.Panels(0).Text, u"17");
  EXPECT_EQ(dropped, (std::vector<std::string>{"/results/one.kws"}));
  platform::SendMessage(w2.Handle(), platform::QM_CONTROLLER_REQUEST, (2u << 16) | 701u, 0);
  EXPECT_TRUE(w2.GridServices().CommonCommandState().ControllerAcknowledged);
}

// Whenever the window takes the shared settings again (on activation, and
// when the controller says they changed), texts are read with the tag
// translations the settings now hold.
TEST_F(MainWindowTest, TakingTheSettingsAgainTakesTheTagTranslations) {
  int refreshed = 0;
  jobs.TagTranslationsRefreshed = [&refreshed] { ++refreshed; };
  REzuzOdeZadaz& w = Window();
  // Making the window may already refresh the translations, so the checks count from here and not
  // from zero.
  const int at_start = refreshed;
  platform::SendMessage(w.Handle(), platform::QM_CONTROLLER_REQUEST, (2u << 16) | 233u, 0);
  EXPECT_EQ(refreshed, at_start + 1) << "settings changed";
  // Calling an empty handler would throw, so the test stops here if the window has set none.
  ASSERT_TRUE(w.OnActivate);
  w.OnActivate();
  EXPECT_EQ(refreshed, at_start + 2) << "activation";
}

// The controller's window is 44; every request posted to it is kept.
class TControllerCodes : public platform::TControllerLink {
public:
  explicit TControllerCodes(std::vector<int32_t>& codes) : fCodes(codes) {}
  std::intptr_t ControllerWindow() override { return 44; }
  // Records the low-word code of controller requests and ignores other messages. It answers true
  // for both, so the sender takes each one as delivered.
  bool Post(std::intptr_t, uint32_t message, uintptr_t wparam, intptr_t) override {
    if (message == platform::QM_CONTROLLER_REQUEST) fCodes.push_back(ControllerCodeOf(wparam));
    return true;
  }

private:
  // Belongs to the test, so the link must be removed before the vector goes out of scope.
  std::vector<int32_t>& fCodes;
};

TEST_F(MainWindowTest, RequestsPassedOnAndChildWindowsReachTheController) {
  std::vector<int32_t> codes;
  // Installed before Window(), because the window reports 4600 while it is being made and that
  // first code is expected below.
  platform::SetControllerLink(std::make_unique<TControllerCodes>(codes));
  REzuzOdeZadaz& w = Window();
  // The parameter picks the code passed on: 0 gives 4600 and 1 gives 4601.
  platform::SendMessage(w.Handle(), platform::QM_PASS_TO_CONTROLLER, 0, 0);
  platform::SendMessage(w.Handle(), platform::QM_PASS_TO_CONTROLLER, 1, 0);
  // The high word, 7 here, is not part of the code: 0x70000 | 1302 has to arrive as 1302.
  platform::SendMessage(w.Handle(), platform::QM_CHILD_REGISTERS, 0x70000 | 1302, 77);
  // Removes the link while codes still exists, since the link writes into it by reference.
  platform::SetControllerLink(nullptr);
  // The window, made without data, said so first.
  EXPECT_EQ(codes, (std::vector<int32_t>{4600, 4600, 4601, 1302}));
}

TEST_F(MainWindowTest, AHelpRequestOpensTheTopicOfTheContextItCarries) {
  // Help opens on the desktop only with a screen to show it on.
  const platform::testing::TScreenForTheTest screen(true);
  const char* was = std::getenv("QM_HELP_URL");
  // Copied at once, because the setenv below may overwrite or free the text that was points to.
  // Afterwards was serves only to tell whether the variable had been set.
  const std::string kept = was != nullptr ? was : "";
  ::setenv("QM_HELP_URL", "https://help.example/kw", 1);
  platform::SetQMHelpAccessMode(1);
  // Keeps the launch requests and reports them as started, so the addresses can be checked without
  // a browser opening.
  platform::testing::TRecordedLaunches launches(platform::testing::TLaunchOutcome::Started);
  REzuzOdeZadaz& w = Window();
  platform::SendMessage(w.Handle(), platform::QM_HELP_CONTEXT, 2190, 0);
  platform::SendMessage(w.Handle(), platform::QM_HELP_CONTEXT, 0, 0);
  // An ASSERT, because the next lines index both requests.
  ASSERT_EQ(launches.Requests().size(), 2u);
  // The address is the base from QM_HELP_URL, a slash and the topic's page, passed as the last
  // argument of the launch.
  EXPECT_EQ(launches.Requests()[0].arguments.back(), "https://help.example/kw/KeyWords_info.htm");
  EXPECT_EQ(launches.Requests()[1].arguments.back(), "https://help.example/kw/getting_started.htm")
      << "no context of its own: the best one for where the mouse is";
  platform::SetQMHelpAccessMode(0);
  // A variable that was set, even to empty text, gets its old value back; one that was not set is
  // removed again.
  if (was != nullptr) ::setenv("QM_HELP_URL", kept.c_str(), 1);
  else ::unsetenv("QM_HELP_URL");
}

TEST_F(MainWindowTest, WithoutAControllerShowingTheWindowDoesNotWait) {
  REzuzOdeZadaz& w = Window();
  // With no controller expected the wait has to answer false, whatever time it is given.
  w.ControllerExpected = false;
  EXPECT_FALSE(w.WaitForControllerWindow(16000));
}

TEST_F(MainWindowTest, TheWindowWithResultsIsPainted) {
  REzuzOdeZadaz& w = Window();
  w.SetData(Results(false));
  w.Show();
  auto image = w.PaintToImage();
  // Stops the test when there is no picture, as the lines below use it without a check.
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), w.Width());
  // With QM_OUT set the picture goes to that directory, which has to exist already, and can be
  // looked at after the run. Otherwise it goes to a path from the test's scope.
  const char* out = std::getenv("QM_OUT");
  const std::string path = out != nullptr ? std::string(out) + "/main_window.png" : scope.Path("main_window.png");
  EXPECT_TRUE(image->SaveToPng(path));
}

}  // namespace
}  // namespace qm::app::testing
