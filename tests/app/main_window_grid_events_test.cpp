// The main window's answers to its grids: the keys a heading click chooses
// for each kind of list and the sort that follows, the status-bar report,
// the save-as folder and characters, what a double click asks for, the
// source-text request of the key-word grid, and how many key words the
// source-text page highlights unasked.
#include "app/main_window_grid_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "app/favourite_langs.h"
#include "app/grid_owner_answers.h"
#include "app/grid_views.h"
#include "app/grid_window_services.h"
#include "app/main_window_jobs.h"
#include "app/match_template.h"
#include "app/grid_sort_choice.h"
#include "app/source_text_plan.h"
#include "datamodel/heading_sets.h"
#include "datamodel/stats_entry.h"
#include "keywords/link_cluster_list.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "platform/services/message_numbers.h"
#include "views/customise_menu.h"
#include "views/lang_change_form.h"
#include "platform/window/application.h"
#include "tests/app/app_test_support.h"
#include "tests/test_temp_folder.h"

namespace qm::app::testing {
namespace {

using keywords::T_WholeKeywordsHolder;
using platform::list_type;

// ---- The heading-click table ---------------------------------------------------------

TEST(GridSortChoice, EachKindMapsTheClickedColumnToItsListsKeys) {
  constexpr auto B = TSortToggle::Before;
  constexpr auto A = TSortToggle::After;
  constexpr int none = -1;
  struct TCase {
    views::grid_alternatives kind;
    int32_t column;
    bool set_column;
    uint8_t mode;
    int32_t level0;
    int32_t level1;
    TSortToggle toggle;
  };
  const TCase cases[] = {
      // key words: (level 0, level 1), direction toggled first
      {kKindKeyWords, 1, true, 0, 11, 6, B},   {kKindKeyWords, 1, false, 0, 0, 6, B},
      {kKindKeyWords, 1, false, 1, 2, 6, B},   {kKindKeyWords, 1, false, 2, 3, 6, B},
      {kKindKeyWords, 1, false, 3, 1, 0, B},   {kKindKeyWords, 2, false, 0, 4, 6, B},
      {kKindKeyWords, 3, false, 0, 4, 6, B},   {kKindKeyWords, 4, false, 0, 10, 6, B},
      {kKindKeyWords, 5, false, 0, 5, 6, B},   {kKindKeyWords, 6, false, 0, 5, 6, B},
      {kKindKeyWords, 7, false, 0, 6, 0, B},   {kKindKeyWords, 8, false, 0, 6, 0, B},
      {kKindKeyWords, 9, false, 0, 12, none, B}, {kKindKeyWords, 10, false, 0, 0, none, B},
      // database: direction toggled afterwards
      {kKindDatabase, 1, false, 0, keywords::kwdb_KW, none, A},
      {kKindDatabase, 1, false, 1, keywords::kwdb_reverse_alphabetical, none, A},
      {kKindDatabase, 1, false, 3, keywords::kwdb_KW, none, A},
      {kKindDatabase, 3, false, 0, keywords::kwdb_N_Texts, none, A},
      {kKindDatabase, 4, false, 0, keywords::kwdb_overall_freq, none, A},
      {kKindDatabase, 5, false, 0, keywords::kwdb_n_associates, none, A},
      {kKindDatabase, 6, false, 0, keywords::kwdb_associates, none, A},
      {kKindDatabase, 7, false, 0, keywords::kwdb_category, none, A},
      {kKindDatabase, 8, false, 0, keywords::kwdb_KW, none, A},
      // associates
      {kKindAssociates, 3, true, 0, keywords::KWDB_ass_by_category, none, A},
      {kKindAssociates, 1, false, 1, keywords::kwdb_ass_reverse_alphabetical, none, A},
      {kKindAssociates, 1, false, 2, keywords::KWDB_ass_by_word, none, A},
      {kKindAssociates, 2, false, 0, keywords::KWDB_ass_by_strength, none, A},
      {kKindAssociates, 4, false, 0, keywords::KWDB_ass_by_texts, none, A},
      // clusters: direction toggled first
      {kKindClusters, 3, true, 0, keywords::kwcluster_category, none, B},
      {kKindClusters, 1, false, 0, keywords::kwcluster_cluster, none, B},
      {kKindClusters, 2, false, 0, keywords::kwcluster_freq, none, B},
      // plot
      {kKindPlot, 2, true, 0, keywords::by_category, none, A},
      {kKindPlot, 1, false, 0, keywords::by_KW, none, A},
      {kKindPlot, 2, false, 0, keywords::by_KWdispersion, none, A},
      {kKindPlot, 3, false, 0, keywords::by_KWKeyness, none, A},
      {kKindPlot, 4, false, 0, keywords::by_links, none, A},
      {kKindPlot, 5, false, 0, keywords::by_hits, none, A},
      {kKindPlot, 6, false, 0, keywords::by_firstplotposition, none, A},
      {kKindPlot, 9, false, 0, keywords::by_KW, none, A},
      // links
      {kKindLinks, 2, true, 0, keywords::kwlink_category, none, A},
      {kKindLinks, 1, false, 0, keywords::kwlink_KW, none, A},
      {kKindLinks, 2, false, 0, keywords::kwlink_nLinks, none, A},
      {kKindLinks, 3, false, 0, keywords::kwlink_hits, none, A},
      {kKindLinks, 4, false, 0, keywords::kwlink_first_word, none, A},
  };
  for (const TCase& c : cases) {
    const auto got = SortChoiceFor(c.kind, c.column, c.set_column, c.mode);
    const std::string what = "kind " + std::to_string(c.kind) + " column " + std::to_string(c.column) +
                             (c.set_column ? " (set)" : "") + " mode " + std::to_string(c.mode);
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_EQ(got->level0, c.level0) << what;
    EXPECT_EQ(got->level1.value_or(none), c.level1) << what;
    EXPECT_EQ(got->toggle, c.toggle) << what;
  }
}

TEST(GridSortChoice, ColumnZeroAndColumnsWithoutKeysChooseNothing) {
  for (views::grid_alternatives kind : {kKindKeyWords, kKindDatabase, kKindAssociates, kKindClusters, kKindPlot,
                                        kKindLinks})
    EXPECT_FALSE(SortChoiceFor(kind, 0, false, 0).has_value()) << "kind " << kind;
  EXPECT_FALSE(SortChoiceFor(kKindAssociates, 5, false, 0).has_value());
  EXPECT_FALSE(SortChoiceFor(kKindClusters, 3, false, 0).has_value());
  EXPECT_FALSE(SortChoiceFor(kKindLinks, 5, false, 0).has_value());
  EXPECT_FALSE(SortChoiceFor(7, 1, false, 0).has_value()) << "a kind without keys of its own";
}

// ---- Answers that need no window -----------------------------------------------------

TEST(GridOwnerAnswers, TheStatusBarShowsCountRowAndTheTextInThePanelOfItsKind) {
  platform::TStatusBarPanels bar(9);
  ShowStatusbarMessage(bar, 4, 8, u"WHALE", 1);
  EXPECT_EQ(bar.PanelText(0), platform::ResourceText("_QM1Entry"));
  EXPECT_EQ(bar.PanelText(1), platform::FormatResource("_QMRowNumber", {4.0}));
  EXPECT_EQ(bar.PanelText(8), u"WHALE");

  struct TCase {
    int32_t kind;
    int32_t panel;  // -1: the text shows nowhere
  };
  for (const TCase c : {TCase{2, 2}, TCase{3, 3}, TCase{8, 8}, TCase{5, -1}}) {
    platform::TStatusBarPanels fresh(9);
    ShowStatusbarMessage(fresh, 2, c.kind, u"text", 12);
    EXPECT_EQ(fresh.PanelText(0), platform::FormatResource("_QMNEntries", {12.0}));
    for (int32_t p = 2; p < 9; ++p)
      EXPECT_EQ(fresh.PanelText(p), p == c.panel ? u"text" : u"") << "kind " << c.kind << " panel " << p;
  }
}

// A list being read tells its size in the entries panel alone: the row
// panel keeps what it showed.
TEST(GridOwnerAnswers, TheEntryCountOfAListBeingReadGoesToTheEntriesPanel) {
  platform::TStatusBarPanels bar(9);
  bar.SetPanelText(1, u"row");
  ShowEntryCount(bar, 1234);
  EXPECT_EQ(bar.PanelText(0), platform::FormatResource("_QMNEntries", {1234.0}));
  EXPECT_EQ(bar.PanelText(1), u"row");
}

TEST(GridOwnerAnswers, SaveAsStartsInTheGivenFolderOrTheToolsDefaultAndKeepsTheSharedCharacters) {
  TProgramTestScope scope;
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  platform::SetDefaultFolder(static_cast<int32_t>(platform::current_tool_var), "/home/me/results");
  EXPECT_EQ(InitialSaveAsFolder(u""), u"/home/me/results");
  EXPECT_EQ(InitialSaveAsFolder(u"/given"), u"/given");

  platform::SetConcSaveRecCharactersForTextOnly(77);
  EXPECT_EQ(SaveAsCharacters(), 77);
}

TEST(SourceTextPlan, TheLargerTheTextTheFewerKeyWordsAreHighlightedUnasked) {
  struct TCase {
    int64_t tokens;
    int32_t key_words;
    int32_t expected;  // -1: too large to load unasked
  };
  const TCase cases[] = {
      {0, 20, 9}, {0, 3, 3}, {399999, 20, 1}, {200000, 20, 5}, {0, 0, 0}, {400000, 20, -1}, {5000000, 20, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(AutomaticKeyWordCount(c.tokens, c.key_words).value_or(-1), c.expected)
        << c.tokens << " tokens, " << c.key_words << " key words";
}

TEST(SourceTextPlan, WhatThePageShowsForEachRequest) {
  const std::vector<std::u16string> many{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l"};
  TSourceTextRequest r;
  r.key_words = many;

  r.tokens = 399999;
  TSourceTextPlan p = PlanSourceText(r);
  EXPECT_TRUE(p.load_text);
  EXPECT_EQ(p.highlight, std::vector<std::u16string>{u"a"});

  r.tokens = 400000;
  p = PlanSourceText(r);
  EXPECT_FALSE(p.load_text);
  // The message names the item that opens the texts, and its key.
  EXPECT_EQ(p.message, u"The source text is large.\nOpen the source texts from the menu: View > Source text (F7).");

  r.multiple_texts = true;
  r.tokens = 10;
  p = PlanSourceText(r);
  EXPECT_FALSE(p.load_text);
  EXPECT_EQ(p.message.find(platform::ResourceText("_QMMultipleSourceTexts")), 0u);

  // From a grid: several texts are listed with ten words at most ...
  r.from_grid = true;
  r.selected = many;
  p = PlanSourceText(r);
  EXPECT_TRUE(p.list_texts);
  EXPECT_EQ(p.highlight.size(), 10u);
  // ... and a single text is loaded with the selected words highlighted,
  // so that the command shows something.
  r.multiple_texts = false;
  r.selected = {u"WHALE", u"SEA"};
  p = PlanSourceText(r);
  EXPECT_TRUE(p.load_text);
  EXPECT_FALSE(p.list_texts);
  EXPECT_EQ(p.highlight, r.selected);
}

TEST(GridDoubleClick, EachListOpensWhatItsColumnAsksFor) {
  struct TCase {
    int32_t list_type;
    int32_t column;
    int32_t data_row;
    TGridDoubleClick asked;
  };
  using D = TGridDoubleClick;
  const TCase cases[] = {
      {1, 10, 1, D::EditSetColumn},  {1, 1, 3, D::Nothing},          {1, 10, 0, D::Nothing},
      {2, 1, 1, D::ShowAssociates},  {2, 6, 2, D::ShowAssociates},   {2, 7, 1, D::EditSetColumn},
      {2, 3, 1, D::Nothing},         {11, 6, 1, D::PlotPositions},   {11, 2, 1, D::Nothing},
      {15, 5, 1, D::EditSetColumn},  {15, 1, 1, D::Nothing},         {17, 1, 1, D::OpenSourceFile},
      {17, 3, 1, D::OpenSourceFile}, {17, 1, 0, D::Nothing},         {18, 4, 1, D::LinkDetails},
      {18, 2, 1, D::Nothing},        {24, 1, 1, D::Nothing},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DoubleClickFor(c.list_type, c.column, c.data_row), c.asked)
        << "list " << c.list_type << " column " << c.column << " row " << c.data_row;
}

// ---- With the window ----------------------------------------------------------------

class GridEventsTest : public ::testing::Test {
protected:
  GridEventsTest() { platform::current_tool_var = platform::tool_type::KeyWordsTool; }

  REzuzOdeZadaz& Window() {
    if (!window) {
      window = &app.CreateForm<REzuzOdeZadaz>(module);
      window->SetData(Results());
    }
    return *window;
  }
  views::TQMGvStringGrid& KeyWordGrid() { return *Window().GridForListType(1); }
  keywords::TKeyWordList& KeyWords() { return *Window().Data()->KWs(); }

  // Four key words, in keyness order, from one text.
  static std::unique_ptr<T_WholeKeywordsHolder> Results(const std::u16string& text = u"/texts/log.txt") {
    auto h = std::make_unique<T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, list_type::KeyWords, false, false,
                                                     nullptr);
    keywords::TKeyWordList& kws = *h->KWs();
    struct TRow {
      const char16_t* word;
      int32_t freq;
      float keyness;
    };
    for (const TRow& row : {TRow{u"WHALE", 300, 900.0f}, TRow{u"ANCHOR", 900, 500.0f},
                            TRow{u"MAST", 100, 200.0f}, TRow{u"BRINE", 500, 50.0f}}) {
      keywords::TKeyword_entry_rec rec;
      rec.freq_text = row.freq;
      rec.keyness = row.keyness;
      rec.n_files = 1;
      rec.word = datamodel::MakeStoredWord(row.word, kws.OperatingInUnicode(), kws.Codepage);
      kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, kws.OperatingInUnicode()));
    }
    datamodel::one_text_stats_rec r;
    r.filename = text;
    kws.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, kws.Stats(), false));
    kws.SetGridHeadings(datamodel::NewStandardGridHeaderList(list_type::KeyWords, platform::TTimeLinePlotbase{}, false));
    return h;
  }

  TProgramTestScope scope;
  platform::TApplication app;
  TDataModuleQuillmark module{{2, false, false}};
  REzuzOdeZadaz* window = nullptr;
};

TEST_F(GridEventsTest, AHeadingClickSortsTheKeyWordsByItsColumnAndColumnZeroLeavesThem) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  const auto words = [&] { return KeyWords().GetKWSAsStringList(); };
  const std::vector<std::u16string> before = words();
  bool ascending = false;
  EXPECT_FALSE(SortGridByColumn(grid, 0, false, ascending));
  EXPECT_EQ(words(), before);

  ASSERT_TRUE(SortGridByColumn(grid, 2, false, ascending));
  EXPECT_EQ(KeyWords().CurrentSortAt(0), keywords::kws_freq);
  EXPECT_EQ(KeyWords().CurrentSortAt(1), keywords::kws_keyness);
  const std::vector<std::u16string> first = words();
  ASSERT_TRUE(SortGridByColumn(grid, 2, false, ascending));
  const std::vector<std::u16string> second = words();
  EXPECT_EQ(std::vector<std::u16string>(first.rbegin(), first.rend()), second) << "a second click turns the order";
  EXPECT_EQ(ascending, KeyWords().GetASortAscends(0));
  EXPECT_EQ(ascending ? second.front() : second.back(), u"MAST") << "the lowest frequency";
}

TEST_F(GridEventsTest, TheWindowsAnswersReportOnItsStatusBarAndGiveTheSharedCharacters) {
  REzuzOdeZadaz& w = Window();
  views::TQMGvStringGrid& grid = KeyWordGrid();
  ASSERT_TRUE(grid.On_StatusbarMessage);
  grid.On_StatusbarMessage(grid, 3, 4, u"MAST", 8);
  EXPECT_EQ(w.GvOfficeStatusBar1.PanelText(0), platform::FormatResource("_QMNEntries", {4.0}));
  EXPECT_EQ(w.GvOfficeStatusBar1.PanelText(8), u"MAST");

  platform::SetConcSaveRecCharactersForTextOnly(120);
  ASSERT_TRUE(grid.On_GetSaveAsCharacters);
  EXPECT_EQ(grid.On_GetSaveAsCharacters(grid), 120);
}

// The grid's language change offers the languages of the user's favourites
// file; without the file, those the suite's settings name.
TEST_F(GridEventsTest, TheLanguageChangeOffersTheFavouritesFilesLanguages) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  TGridDialogs& dialogs = Window().GridServices().Dialogs();
  dialogs.lang_change = std::make_unique<views::TFormLangChange>();
  views::TFormLangChange& form = *dialogs.lang_change;
  // The user cancels as soon as the form shows.
  form.OnShow = [&form] { form.ModalResult = platform::mrCancel; };
  const auto offered = [&] {
    grid.On_ChangeLanguageNow(grid);
    std::vector<std::u16string> names;
    for (int i = 0; i < form.ComboBoxLanguages.Items.Count(); ++i) names.push_back(form.ComboBoxLanguages.Items[i]);
    return names;
  };
  platform::SetUserReadWriteFolder(scope.folder.string());
  ASSERT_TRUE(grid.On_ChangeLanguageNow);
  const std::vector<std::u16string> from_settings = offered();
  EXPECT_EQ(from_settings, offered()) << "no file: the settings' names";

  std::ofstream(FavouritesFile()) << "[Custom Language 1]\nlanguage name=Frisian\npreference=main language\n"
                                     "[Custom Language 2]\nlanguage name=Breton\n";
  EXPECT_EQ(offered(), (std::vector<std::u16string>{u"Breton", u"Frisian"}));
  FavouriteLangs().Clear();
}

// A controller that changes the shared language to the one asked for when
// the change-language request comes, and answers the window later: the
// window must wait for the answer before it reads the settings.
class TLanguageController : public platform::TControllerLink {
public:
  TLanguageController(platform::TApplication& app, std::vector<std::u16string> names)
      : fApp(app), fNames(std::move(names)) {}
  std::intptr_t ControllerWindow() override { return 44; }
  bool Post(std::intptr_t, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    if (message != platform::QM_CONTROLLER_VALUE || (wparam & 0xFFFF) != views::kChangeLanguageRequest) return true;
    platform::textsett_rec32 settings;
    platform::GetTextSettings(settings);
    settings.SetLanguageName(fNames.at(static_cast<std::size_t>(lparam)));
    platform::SetTextSettings(settings);
    fApp.Messages().Post(platform::global_own_HWnd, platform::QM_CONTROLLER_REQUEST,
                         (static_cast<uintptr_t>(platform::current_tool_var) << 16) | 701u, 0);
    return true;
  }

private:
  platform::TApplication& fApp;
  std::vector<std::u16string> fNames;
};

// The language chosen reaches the grid and the notes: through the
// controller, whose answer the window waits for, or, with no controller,
// from the favourites file's definition of it.
TEST_F(GridEventsTest, ALanguageChosenBecomesTheGridsAndTheNotesSayIt) {
  platform::SetUserReadWriteFolder(scope.folder.string());
  std::ofstream(FavouritesFile()) << "[Custom Language 1]\nlanguage name=Frisian\npreference=main language\n"
                                     "[Custom Language 2]\nlanguage name=Breton\n";
  const std::vector<std::u16string> offered{u"Breton", u"Frisian"};
  for (const bool controller : {true, false}) {
    SCOPED_TRACE(controller ? "controller" : "no controller");
    if (controller) platform::SetControllerLink(std::make_unique<TLanguageController>(app, offered));
    REzuzOdeZadaz& w = Window();
    views::TQMGvStringGrid& grid = KeyWordGrid();
    TGridDialogs& dialogs = w.GridServices().Dialogs();
    dialogs.lang_change = std::make_unique<views::TFormLangChange>();
    views::TFormLangChange& form = *dialogs.lang_change;
    const std::u16string wanted = controller ? u"Frisian" : u"Breton";
    form.OnShow = [&form, &wanted] {
      for (int32_t i = 0; i < form.ComboBoxLanguages.Items.Count(); ++i)
        if (form.ComboBoxLanguages.Items[i] == wanted) form.ComboBoxLanguages.SetItemIndex(i);
      form.ComboBoxLanguages.OnSelect();
      form.ElPopupButtonChange.Click();
    };
    grid.On_ChangeLanguageNow(grid);
    platform::SetControllerLink(nullptr);
    EXPECT_EQ(grid.Language().LanguageName(), wanted);
    EXPECT_EQ(w.Data()->TextSettings().LanguageName(), wanted);
    ASSERT_GT(w.MemoNotes.Lines.Count(), 0);
    EXPECT_NE(w.MemoNotes.Lines[w.MemoNotes.Lines.Count() - 1].find(wanted), std::u16string::npos);
    EXPECT_EQ(w.GridServices().CommonCommandState().ControllerAcknowledged, controller);
  }
  FavouriteLangs().Clear();
}

// Results opened take the grid to the language they were made in, not the
// settings' language of the moment: the change-language dialog names it
// as the current one.
TEST_F(GridEventsTest, ResultsOpenedBringTheirLanguageToTheGridAndTheLanguageDialog) {
  REzuzOdeZadaz& w = Window();
  platform::textsett_rec32 made_in;
  platform::GetTextSettings(made_in);
  made_in.SetLanguageName(u"Frisian");
  w.Data()->SetTextSettings_Language(made_in.LanguageBlock());
  ASSERT_TRUE(w.Data()->SaveToFile(scope.Path("frisian.qkw"), 0, 0));
  const std::string saved = w.Data()->SavedFilename();
  platform::textsett_rec32 now;
  platform::GetTextSettings(now);
  now.SetLanguageName(u"Manx");
  platform::SetTextSettings(now);

  w.StoredFile.filename = saved;
  ASSERT_TRUE(w.Jobs().OpenFileAndShow(list_type::KeyWords));
  views::TQMGvStringGrid& grid = KeyWordGrid();
  EXPECT_EQ(grid.Language().LanguageName(), u"Frisian");
  TGridDialogs& dialogs = w.GridServices().Dialogs();
  dialogs.lang_change = std::make_unique<views::TFormLangChange>();
  views::TFormLangChange& form = *dialogs.lang_change;
  std::u16string named;
  form.OnShow = [&form, &named] {
    named = form.EditCurrent.Text();
    form.ModalResult = platform::mrCancel;
  };
  w.HandleMenuCommand(164);
  app.ProcessMessages();
  EXPECT_EQ(named, u"Frisian");
}

// When the controller says the shared settings changed (233), the list
// shown takes them: the match template goes over it, the window's checked
// menu items and the grid's language follow the settings, and an open
// language dialog names the language. Taking the focus matches the list
// too, but only while it is not matched as the match is chosen now.
TEST_F(GridEventsTest, ChangedSettingsReachTheListShownAndTheFocusMatchesWhatWasNotMatched) {
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  constexpr int32_t kMarkMatches = 0;
  constexpr int32_t kTemplateBasis = 1;
  constexpr int32_t kTypeInTag = 176;
  REzuzOdeZadaz& w = Window();
  views::TQMGvStringGrid& grid = KeyWordGrid();
  ASSERT_EQ(ToolWindowList().CurrentGrid(), &grid);
  TGridDialogs& dialogs = w.GridServices().Dialogs();
  dialogs.lang_change = std::make_unique<views::TFormLangChange>();
  platform::SetMatchActionWanted(tool, kMarkMatches);
  platform::SetMatchBasis(tool, kTemplateBasis);
  platform::SetMatchFiftyWidechar(tool, u"MAST");
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  settings.SetLanguageName(u"Manx");
  platform::SetTextSettings(settings);
  platform::SetMenuItemChecked(kTypeInTag, !platform::GetMenuItemChecked(kTypeInTag));
  const int32_t mast = 2;  // keyness order
  InstallMatchTemplateWords();  // as the program does before its window

  ASSERT_TRUE(w.OnActivate);
  w.OnActivate();
  EXPECT_TRUE(KeyWords().IsMatched(mast)) << "activation";
  EXPECT_EQ(dialogs.lang_change->EditCurrent.Text(), u"Manx") << "the dialog names the language at once";
  const int32_t notes = w.MemoNotes.Lines.Count();
  w.OnActivate();
  EXPECT_EQ(w.MemoNotes.Lines.Count(), notes) << "matched again unchanged";
  constexpr int32_t kRemoveMarking = 3;
  platform::SetMatchActionWanted(tool, kRemoveMarking);
  w.OnActivate();
  EXPECT_FALSE(KeyWords().IsMatched(mast)) << "another action chosen";
  platform::SetMatchActionWanted(tool, kMarkMatches);

  platform::SendMessage(w.Handle(), platform::QM_CONTROLLER_REQUEST, (static_cast<uintptr_t>(tool) << 16) | 233u, 0);
  for (int32_t i = 0; i < KeyWords().Count(); ++i) EXPECT_EQ(KeyWords().IsMatched(i), i == mast) << i;
  EXPECT_EQ(w.Data()->TextSettings().LanguageName(), u"Manx");
  EXPECT_EQ(grid.Language().LanguageName(), u"Manx");
  bool checked_as_set = false;
  views::ForEachMenuItemOf(w.DataModule(), [&](platform::TMenuItem& item) {
    if (item.Tag == kTypeInTag) checked_as_set = item.Checked == platform::GetMenuItemChecked(kTypeInTag);
  });
  EXPECT_TRUE(checked_as_set) << "the type-in item follows the settings";
  platform::SetMatchActionWanted(tool, 4);
}

TEST_F(GridEventsTest, ADoubleClickAsksForWhatItsCellOpens) {
  REzuzOdeZadaz& w = Window();
  std::vector<std::u16string> opened;
  int set_column_edits = 0;
  TGridEventJobs jobs;
  jobs.OpenSourceFile = [&](const std::u16string& file) { opened.push_back(file); };
  jobs.EditSetColumn = [&](views::TQMGvStringGrid&) { ++set_column_edits; };

  views::TQMGvStringGrid& files = *w.GridForListType(17);
  EXPECT_EQ(AnswerDoubleClick(files, 1, 0, jobs), TGridDoubleClick::Nothing) << "the heading row";
  EXPECT_EQ(AnswerDoubleClick(files, 1, files.FixedRows(), jobs), TGridDoubleClick::OpenSourceFile);
  EXPECT_EQ(opened, std::vector<std::u16string>{u"/texts/log.txt"});

  views::TQMGvStringGrid& kws = KeyWordGrid();
  EXPECT_EQ(AnswerDoubleClick(kws, 1, kws.FixedRows(), jobs), TGridDoubleClick::Nothing);
  EXPECT_EQ(set_column_edits, 0);
}

TEST_F(GridEventsTest, TheSourceTextRequestHighlightsTheSelectedKeyWordsAndTurnsToThePage) {
  REzuzOdeZadaz& w = Window();
  views::TQMGvStringGrid& grid = KeyWordGrid();
  std::vector<std::vector<std::u16string>> requests;
  bool shows_text = false;
  TGridEventJobs jobs;
  jobs.ShowSourceText = [&](const std::vector<std::u16string>& words) {
    requests.push_back(words);
    return shows_text;
  };
  grid.SelectACell(1, grid.FixedRows());
  const std::u16string first = WordOfDataRow(grid, 1);

  EXPECT_FALSE(AnswerSourceTexts(w, grid, jobs));
  EXPECT_NE(w.GvOfficePager1.ActivePage(), &w.GvOfficePageSourceText) << "nothing shown, the page stays";

  shows_text = true;
  {
    // As inside the menu's command: the turn is the command's own work,
    // never refused as busy.
    const platform::TWorkInProgress command;
    EXPECT_TRUE(AnswerSourceTexts(w, grid, jobs));
  }
  EXPECT_EQ(w.GvOfficePager1.ActivePage(), &w.GvOfficePageSourceText);
  EXPECT_EQ(w.GvOfficeStatusBar1.PanelText(2).find(u"Busy"), std::u16string::npos) << "the turn was refused";
  // The window follows the turn as a person's: the key words' page is no
  // longer the page it acts on.
  const TToolWindowHolder* current = ToolWindowList().CurrentToolWindowHolder;
  EXPECT_TRUE(current == nullptr || current->page_index == w.GvOfficePageSourceText.PageIndex() + 1);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], std::vector<std::u16string>{first});
  EXPECT_FALSE(first.empty());
}

// Results opened with their text at hand load it into the source-text page
// behind the key words' page, whose count of entries stays on the status
// bar.
TEST_F(GridEventsTest, ATextLoadedBehindTheKeyWordsLeavesTheirCountOnTheStatusBar) {
  const std::filesystem::path folder = test_support::TestTempFolder("qm_source_behind_");
  std::filesystem::create_directories(folder);
  const std::filesystem::path text = folder / "log.txt";
  std::ofstream(text) << "The whale passed the anchor. The whale dived under the mast.\n";
  REzuzOdeZadaz& w = app.CreateForm<REzuzOdeZadaz>(module);
  w.SetData(Results(text.u16string()));
  EXPECT_NE(w.GvOfficePager1.ActivePage(), &w.GvOfficePageSourceText);
  EXPECT_TRUE(ShowSourceTextOfResults(w)) << "the text is loaded";
  EXPECT_EQ(w.GvOfficeStatusBar1.PanelText(0), platform::FormatResource("_QMNEntries", {4.0}));
  std::filesystem::remove_all(folder);
}

// A double click on the status bar while the source text loads offers, on
// the source-text page and while no stop is under way, to stop the load
// where it has got to; Yes leaves the key words found so far.
TEST_F(GridEventsTest, ADoubleClickOnTheStatusBarOffersToStopTheSourceTextLoading) {
  const std::filesystem::path folder = test_support::TestTempFolder("qm_source_stop_");
  std::filesystem::create_directories(folder);
  const std::filesystem::path text = folder / "log.txt";
  std::ofstream(text) << "The whale passed the anchor. The whale dived under the mast.\n";
  struct TCase {
    bool on_source_page;
    int32_t stop_level;
    bool asked;
  };
  for (const TCase& c : {TCase{true, 0, true}, TCase{false, 0, false}, TCase{true, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "source page " << c.on_source_page << " stop level " << c.stop_level);
    REzuzOdeZadaz& w = app.CreateForm<REzuzOdeZadaz>(module);
    w.SetData(Results(text.u16string()));
    w.GvOfficePager1.SetActivePage(c.on_source_page ? &w.GvOfficePageSourceText : w.PageForListType(1));
    platform::panic_mode = c.stop_level;
    bool clicked = false;
    const platform::TYieldHook previous = platform::SetYieldHook([&] {
      if (std::exchange(clicked, true)) return;
      w.GvOfficeStatusBar1.DblClick();
    });
    platform::testing::TScriptedAnswers answers(platform::mrYes);
    ShowSourceTextOfResults(w);
    platform::SetYieldHook(previous);
    platform::panic_mode = 0;
    EXPECT_TRUE(clicked);
    ASSERT_EQ(answers.Requests().size(), c.asked ? 1u : 0u);
    const int32_t found = w.GridServices().SourceText().Text().HighlightsFoundCount();
    if (c.asked) {
      // Asked where the load had got to, at its first report (the text's
      // first chunk): stopped there, no key word found.
      EXPECT_NE(answers.Requests()[0].text.find(platform::FormatResource("_QMStopAt", {std::u16string(u"0%")})),
                std::u16string::npos)
          << platform::Utf16ToUtf8(answers.Requests()[0].text);
      EXPECT_EQ(found, 0) << "the key words were looked for after the stop";
    } else {
      // A stop already under way stops the reading too.
      EXPECT_EQ(found > 0, c.stop_level == 0);
    }
  }
  std::filesystem::remove_all(folder);
}

// Find Files looks the selected key words up in the chosen texts; with
// none chosen it offers the texts the results were made from, naming
// results never saved by the window's caption, not by an empty name.
TEST_F(GridEventsTest, FindFilesLooksInTheChosenTextsOrOffersTheResultsOwn) {
  const std::filesystem::path folder = test_support::TestTempFolder("qm_find_files_");
  std::filesystem::create_directories(folder);
  const std::filesystem::path chosen = folder / "chosen.txt";
  std::ofstream(chosen) << "The whale.\n";
  Window().StoredFile.filename.clear();
  Window().Caption = u"Unsaved key words";
  for (const bool texts_chosen : {false, true}) {
    SCOPED_TRACE(texts_chosen ? "texts chosen" : "no texts chosen");
    if (texts_chosen) dynamic_cast<TKeyWordsToolJobs&>(Window().Jobs()).ChosenTexts.ToolAddAFile(chosen.string());
    platform::testing::TScriptedAnswers answers(platform::mrNo);
    Window().HandleMenuCommand(6);  // Find Files, carried out by the grid shown
    app.ProcessMessages();
    if (texts_chosen) {
      EXPECT_TRUE(answers.Requests().empty());
      const auto& details = Window().GridServices().Dialogs().extra_details;
      ASSERT_NE(details, nullptr);
      EXPECT_EQ(details->fListOfFilenames, std::vector<std::string>{chosen.string()});
    } else {
      ASSERT_EQ(answers.Requests().size(), 1u);
      EXPECT_NE(answers.Requests()[0].text.find(u"of Unsaved key words?"), std::u16string::npos)
          << platform::Utf16ToUtf8(answers.Requests()[0].text);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm::app::testing
