// The main window's dialogs and pages as a person meets them: a dialog is
// opened by its menu command through the real window, answered while it
// is shown (as a person would, by its controls), and the effect is read
// back; the pointer over the grids (hints, the plot's hits on the status
// bar); the status bar's and the source-text page's pop-up menus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/grid_pointer.h"
#include "app/grid_views.h"
#include "app/grid_window_services.h"
#include "app/list_grid_editing.h"
#include "app/text_print_preview.h"
#include "keywords/kw_plot_list.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/window/clipboard.h"
#include "platform/window/keys.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "tests/app/main_window_grids_fixture.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"
#include "views/delete_if_form.h"
#include "views/status_bar_panels.h"
#include "views/summary_stats_form.h"
#include "views/component_styles.h"
#include "views/save_as_dialog.h"
#include "views/set_column_edit.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class MainWindowDialogs : public MainWindowGrids {
protected:
  // Runs the command; the first modal form of class F it shows is
  // answered by `answer`, which must close it. False when no such form
  // was shown; a form the answer left open is cancelled.
  template <class F>
  bool CommandAnsweredBy(int32_t number, const std::function<void(F&)>& answer) {
    bool shown = false;
    app.OnIdle = [&] {
      auto* form = dynamic_cast<F*>(platform::Screen().ActiveForm());
      if (shown || form == nullptr || !form->Modal()) return;
      shown = true;
      answer(*form);
      EXPECT_NE(form->ModalResult, platform::mrNone) << "the answer left the dialog open";
      if (form->ModalResult == platform::mrNone) form->ModalResult = platform::mrCancel;
    };
    Command(number);
    app.OnIdle = {};
    return shown;
  }

  int32_t EntryOf(const std::u16string& word) {
    for (int32_t i = 0; i < KeyWords().Count(); ++i) {
      const auto* e = static_cast<const keywords::TKeyWordEntry*>(KeyWords().GetItem(i));
      if (e->ThisListsMainWordAsWideString(KeyWords().OperatingInUnicode()) == word) return i;
    }
    return -1;
  }

  int32_t GridRowOf(const std::u16string& word) {
    for (int32_t row = FirstDataRow(); row < KeyWordGrid().RowCount(); ++row)
      if (KeyWordGrid().GetADrawgridDataRec(kWordCol, KeyWordGrid().GridRowToDataRow(row), true).text == word)
        return row;
    return -1;
  }

  static std::string ReadFile(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  }
};

// ---- Modal dialogs opened by their commands -------------------------------------------

TEST_F(MainWindowDialogs, TheSaveAsDialogFilledInAndConfirmedExportsTheGrid) {
  // The word as 8-bit or UTF-16 bytes, as each format keeps it.
  const std::string word = "WHALE";
  const std::string wide("W\0H\0A\0L\0E\0", 10);
  for (const auto& [command, file] : {std::pair{2, "kws.txt"}, {24, "kws.xml"}, {28, "kws.xls"}}) {
    const fs::path target = scope.folder / file;
    const bool shown = CommandAnsweredBy<views::TSaveAsTxtDlgFeb2012>(command, [&](views::TSaveAsTxtDlgFeb2012& d) {
      d.FileNameEdit.SetText(platform::Utf8ToUtf16(target.string()));
      d.OKButton.Click();
    });
    ASSERT_TRUE(shown) << command;
    const std::string bytes = ReadFile(target);
    EXPECT_TRUE(bytes.find(word) != std::string::npos || bytes.find(wide) != std::string::npos) << file;
  }
  EXPECT_NE(ReadFile(scope.folder / "kws.xml").find("<Key_word>WHALE</Key_word>"), std::string::npos);
}

TEST_F(MainWindowDialogs, TheSaveAsDialogClosedWithoutOKWritesNothing) {
  const fs::path target = scope.folder / "never.txt";
  ASSERT_TRUE(CommandAnsweredBy<views::TSaveAsTxtDlgFeb2012>(2, [&](views::TSaveAsTxtDlgFeb2012& d) {
    d.FileNameEdit.SetText(platform::Utf8ToUtf16(target.string()));
    d.Close();  // its title bar's close box: the dialog has no Cancel button
  }));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(MainWindowDialogs, DeleteIfDeletesTheEntriesWhoseCellHoldsTheText) {
  KeyWordGrid().SelectACell(kWordCol, FirstDataRow());
  ASSERT_TRUE(CommandAnsweredBy<views::TFormDeleteIf>(85, [](views::TFormDeleteIf& d) {
    d.EditContains.SetText(u"MAST");
    d.ButtonOK.Click();
  }));
  EXPECT_TRUE(KeyWords().IsDeleted(EntryOf(u"MAST")));
  EXPECT_FALSE(KeyWords().IsDeleted(EntryOf(u"WHALE")));
}

TEST_F(MainWindowDialogs, TheSetColumnDialogGivesTheSelectedRowItsCategory) {
  const int32_t row = GridRowOf(u"BOSUN");
  ASSERT_GT(row, 0);
  KeyWordGrid().SelectACell(kWordCol, row);
  ASSERT_TRUE(CommandAnsweredBy<views::TFormSetColumnEdit>(180, [](views::TFormSetColumnEdit& d) {
    d.ElCombo.SetText(u"crew");
    d.ButtonOK.Click();
  }));
  EXPECT_EQ(KeyWordGrid().GetADrawgridDataRec(kSetCol, KeyWordGrid().GridRowToDataRow(row), true).text, u"crew");
  // Cancelled, the dialog changes nothing.
  KeyWordGrid().SelectACell(kWordCol, GridRowOf(u"MAST"));
  ASSERT_TRUE(CommandAnsweredBy<views::TFormSetColumnEdit>(180, [](views::TFormSetColumnEdit& d) {
    d.ElCombo.SetText(u"rigging");
    d.ButtonCancel.Click();
  }));
  EXPECT_EQ(KeyWordGrid().GetADrawgridDataRec(kSetCol, KeyWordGrid().GridRowToDataRow(GridRowOf(u"MAST")), true).text,
            u"");
}

// ---- The pointer over the grids ------------------------------------------------------------

TEST_F(MainWindowDialogs, OverAHeadingTheGridHintsWhatTheColumnHolds) {
  views::TQMGvStringGrid& grid = KeyWordGrid();
  const platform::TRect heading = grid.CellRect(kWordCol, 0);
  grid.MouseMove({}, heading.Left + 2, heading.Top + 2);
  const std::u16string expected = KeyWords().GridHeadings().GetHeading(grid.ColumnAtPosition(kWordCol)).hint;
  EXPECT_EQ(grid.Hint, expected);
  EXPECT_EQ(grid.ShowHint, !expected.empty());
  const platform::TRect cell = grid.CellRect(kWordCol, FirstDataRow());
  grid.MouseMove({}, cell.Left + 2, cell.Top + 2);
  EXPECT_EQ(grid.Hint, u"");
  EXPECT_FALSE(grid.ShowHint);
}

class PlotPageTest : public MainWindowDialogs {
protected:
  static constexpr int32_t kTextWords = 1000;

  // The plot page shown, with one key word hit at words 100 and 900 of
  // the text.
  void SetUp() override {
    ASSERT_TRUE(window->GvOfficePager1.ClickTab(window->PageForListType(11)->PageIndex()));
    keywords::TKWPlotList& plots = Plots();
    keywords::TKWPlot_entry_rec rec;
    rec.words_in_file = kTextWords;
    rec.hits = 2;
    rec.w = datamodel::MakeStoredWord(u"WHALE", plots.OperatingInUnicode(), plots.Codepage);
    auto hits = std::make_unique<datamodel::TGeneralPlotDataList>(kTextWords, 8);
    hits->Add({100, u"the whale sang"});
    hits->Add({900, u"a whale dived"});
    plots.Add(
        std::make_unique<keywords::TKWPlotEntry>(&plots, rec, std::move(hits), plots.OperatingInUnicode(), false));
    plots.words_in_file = kTextWords;
    plots.overall_row_wanted = true;  // as a computation of the plots leaves it
    plots.SetGridHeadings(
        datamodel::NewStandardGridHeaderList(list_type::KeyWordsPlot, platform::TTimeLinePlotbase{}, false));
    window->RefreshWindow(false);
    ASSERT_EQ(Grid().CurrentQMList, &plots);
  }
  keywords::TKWPlotList& Plots() { return window->Data()->KWPlots(); }
  // The key word's plot cell in a wide grid: the last row, as the overall
  // row may stand above it. Empty when the grid has no plot column.
  platform::TRect KeyWordPlotCell() {
    views::TQMGvStringGrid& grid = Grid();
    grid.SetBounds(0, 0, 3000, 400);
    for (int32_t col = 0; col < grid.ColCount(); ++col)
      if (grid.ColumnAtPosition(col) == kPlotColumn) return grid.CellRect(col, grid.RowCount() - 1);
    return {};
  }
  views::TQMGvStringGrid& Grid() { return *window->GridForListType(11); }
  std::u16string HitPanel() { return window->GvOfficeStatusBar1.PanelText(2); }
  static std::u16string Hit(int64_t number, int64_t word, const std::u16string& context) {
    return platform::FormatResource("_QMHitWordContext", {number, word, context});
  }
};

// The cloud of a plot list asks first which column weighs its words: the
// column chosen and confirmed weighs them and the cloud is drawn; the
// window left with Escape draws none and keeps the column.
TEST_F(PlotPageTest, TheWordCloudOfAPlotAsksForTheColumnThatWeighsIt) {
  platform::testing::TScriptedAnswers confirmed(platform::mrOk);
  std::vector<std::u16string> listed;
  ASSERT_TRUE(CommandAnsweredBy<TFormWordCloudOptions>(179, [&](TFormWordCloudOptions& options) {
    EXPECT_EQ(options.Caption, platform::ResourceText("_QMChooseColumnForData"));
    for (int32_t i = 0; i < options.ListBox1.Items.Count(); ++i) listed.push_back(options.ListBox1.Items[i]);
    options.ListBox1.SetItemIndex(keywords::TKWPlotList::kDispersionColumn);
    options.GvGlowButtonOK.Click();
  }));
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(Plots().GridHeadings().Count()));
  EXPECT_EQ(listed[1], u"  " + Plots().GridHeadings().GetHeadingCaption(1));
  EXPECT_EQ(Plots().cloudDataCol, keywords::TKWPlotList::kDispersionColumn);
  ASSERT_EQ(confirmed.Requests().size(), 1u);
  EXPECT_EQ(confirmed.Requests()[0].resource_id, std::string("_QMDataFromColumnCQ"));
  EXPECT_NE(window->GvOfficeStatusBar1.PanelText(kProgressPanel).find(u"Word cloud"), std::u16string::npos);

  window->GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"");
  ASSERT_TRUE(CommandAnsweredBy<TFormWordCloudOptions>(179, [](TFormWordCloudOptions& options) {
    options.ListBox1.SetItemIndex(keywords::TKWPlotList::kHitsColumn);
    options.DispatchKeyDown(platform::VK_ESCAPE, 0);
  }));
  EXPECT_EQ(Plots().cloudDataCol, keywords::TKWPlotList::kDispersionColumn);
  EXPECT_EQ(window->GvOfficeStatusBar1.PanelText(kProgressPanel), u"");
}

TEST_F(PlotPageTest, OverAPlotTheStatusBarShowsTheNearestHitWithItsContext) {
  views::TQMGvStringGrid& grid = Grid();
  const platform::TRect cell = KeyWordPlotCell();
  ASSERT_GT(cell.Width(), 0);

  grid.MouseMove({}, cell.Left + cell.Width() * 9 / 10, cell.Top + 1);
  EXPECT_EQ(HitPanel(), Hit(2, 900, u"a whale dived"));
  // Far from any hit, nothing new is said.
  grid.MouseMove({}, cell.Left + cell.Width() / 2, cell.Top + 1);
  EXPECT_EQ(HitPanel(), Hit(2, 900, u"a whale dived"));
  grid.MouseMove({}, cell.Left + cell.Width() / 10, cell.Top + 1);
  EXPECT_EQ(HitPanel(), Hit(1, 100, u"the whale sang"));
}

// The hits at words 100 and 900 of the 1,000-word text are drawn a tenth
// and nine tenths of the way across the cell, never piled at its end: the
// cell's record as the plot list gives it, painted as the grid paints it.
TEST_F(PlotPageTest, EachHitIsDrawnAtItsShareOfTheText) {
  views::TQMGvStringGrid& grid = Grid();
  const platform::TRect cell = KeyWordPlotCell();
  ASSERT_GT(cell.Width(), 0);
  const int32_t grid_row = grid.RowCount() - 1;
  const int32_t grid_col = grid.MouseToCell(cell.Left + 1, cell.Top + 1).X;
  views::TGridCellRec rec = grid.GetADrawgridDataRec(kPlotColumn, grid.GridRowToDataRow(grid_row), false);
  grid.DecimalFormatIt(rec, kPlotColumn, grid_row);
  const platform::TRect drawn{0, 0, cell.Width(), cell.Height()};
  platform::TImage picture(drawn.Right, drawn.Bottom);
  picture.Canvas().Brush.Color = platform::clWhite;
  picture.Canvas().FillRect(drawn);
  grid.DrawCellContent(picture.Canvas(), drawn, false, rec, grid_col, grid_row);
  platform::TBitmap pixels;
  ASSERT_TRUE(platform::CopyCanvasRectToBitmap(picture.Canvas(), 0, 0, drawn.Right, drawn.Bottom, pixels));

  const int32_t w = drawn.Width();
  const int32_t y = drawn.Bottom / 2;
  const auto x_of = [&](int32_t word) {
    return static_cast<int32_t>(std::lround(static_cast<double>(word) * w / kTextWords));
  };
  const platform::TColor tick = pixels.Pixel(x_of(100), y);
  ASSERT_NE(tick, platform::clWhite) << "no tick where word 100 stands";
  std::vector<int32_t> ticks;
  for (int32_t x = 0; x < w; ++x)
    if (pixels.Pixel(x, y) == tick) ticks.push_back(x);
  EXPECT_EQ(ticks, (std::vector<int32_t>{x_of(100), x_of(900)}));
}

// Choosing a plot cell tells that row's positions, not those of the row
// chosen before.
TEST_F(PlotPageTest, TheStatusBarDescribesThePlotOfTheRowChosen) {
  views::TQMGvStringGrid& grid = Grid();
  const platform::TRect cell = KeyWordPlotCell();
  const int32_t col = grid.MouseToCell(cell.Left + 1, cell.Top + 1).X;
  const int32_t key_word_row = grid.RowCount() - 1;
  grid.SelectACell(col, key_word_row - 1);  // the overall row: no positions of its own here
  grid.SelectACell(col, key_word_row);
  const std::u16string text = window->GvOfficeStatusBar1.PanelText(views::kStatusCellText);
  EXPECT_NE(text.find(u": 100,900"), std::u16string::npos) << platform::Utf16ToUtf8(text);
  grid.SelectACell(col, key_word_row - 1);
  EXPECT_EQ(window->GvOfficeStatusBar1.PanelText(views::kStatusCellText).find(u"100,900"), std::u16string::npos);
}

TEST_F(PlotPageTest, TheStatusBarArrowsStepFromHitToHit) {
  platform::TStatusBar& bar = window->GvOfficeStatusBar1;
  ASSERT_TRUE(bar.Panels(views::pnlNextArrow).IsButton) << "the arrows show on the plot page";
  const auto click = [&](int32_t panel) { bar.OnPanelClick(bar.Panels(panel), panel); };
  // From the start, the first row is the overall row when it is shown:
  // step until the key word's row is reached.
  std::vector<std::u16string> seen;
  for (int step = 0; step < 4; ++step) {
    click(views::pnlNextArrow);
    seen.push_back(HitPanel());
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), Hit(1, 100, u"the whale sang")), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), Hit(2, 900, u"a whale dived")), seen.end());
  click(views::pnlPreviousArrow);
  EXPECT_EQ(HitPanel(), Hit(1, 100, u"the whale sang"));
  EXPECT_EQ(Grid().Row(), Grid().RowCount() - 1) << "the hit's row is selected";
}

// ---- Pop-up menus ----------------------------------------------------------------------------------

platform::TMenuItem& ItemCaptioned(platform::TPopupMenu& menu, const std::u16string& caption) {
  platform::TMenuItem& items = menu.Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.Items(i).Caption == caption) return items.Items(i);
  ADD_FAILURE() << "no item " << platform::Utf16ToUtf8(caption);
  return items;
}

// The dialogs take the suite's style when they are activated, the save-as
// dialog among them; a new typeface of the text settings reaches the
// dialogs open when the main window next refreshes its settings.
TEST_F(MainWindowDialogs, TheSuitesStyleAndTypefaceReachTheDialogs) {
  views::TGvStyle seen = views::kNoComponentStyle;
  views::TGvStyle suites = views::kNoComponentStyle;
  ASSERT_TRUE(CommandAnsweredBy<views::TSaveAsTxtDlgFeb2012>(2, [&](views::TSaveAsTxtDlgFeb2012& form) {
    seen = form.currentStyle();
    suites = views::CurrentComponentStyle();
    form.ModalResult = platform::mrCancel;
  }));
  EXPECT_NE(suites, views::kNoComponentStyle);
  EXPECT_EQ(seen, suites);

  Command(37);
  views::TFormSummaryStats* summary = window->GridServices().Dialogs().summary_stats.get();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(summary->Visible);
  EXPECT_EQ(summary->currentStyle(), views::CurrentComponentStyle());
  platform::textsett_rec32 settings;
  platform::GetTextSettings(settings);
  platform::TTypefaceRec typeface = settings.Typeface();
  ASSERT_NE(typeface.FaceName(), u"Noto Sans Thai");
  typeface.SetFaceName(u"Noto Sans Thai");
  settings.SetTypeface(typeface);
  platform::SetTextSettings(settings);
  window->Show();  // the main window activated again
  EXPECT_EQ(summary->ElMemoSearches.Font.Name, u"Noto Sans Thai");
}

TEST_F(MainWindowDialogs, TheStatusBarMenuSetsTheKeyPressModeOfTheGridShown) {
  platform::TPopupMenu* menu = window->GvOfficeStatusBar1.PopupMenu;
  ASSERT_NE(menu, nullptr);
  const std::pair<const char16_t*, views::TKeyPressMode> cases[] = {{u"Set", views::TKeyPressMode::set_categories},
                                                                    {u"Edit", views::TKeyPressMode::edit_data},
                                                                    {u"Find", views::TKeyPressMode::typing_in}};
  for (const auto& [caption, mode] : cases) {
    ItemCaptioned(*menu, caption).Click();
    EXPECT_EQ(KeyWordGrid().KeyPressMode(), mode) << platform::Utf16ToUtf8(caption);
  }
}

class SourceTextPageTest : public MainWindowDialogs {
protected:
  void SetUp() override {
    // Read as its word list reads it, the key words where the list counts them.
    const std::string file = (std::filesystem::temp_directory_path() / ("whale-" + std::to_string(::getpid()) + ".txt")).string();
    std::ofstream(file) << "<p>The whale met the whale and the mast.</p>";
    views::TSourceTextRichEdit text;
    ASSERT_TRUE(text.LoadedASourceText(file, platform::SharedTextSettings(), {}));
    std::filesystem::remove(file);
    ASSERT_EQ(text.HighlightKWs({u"whale"}, {}), 2);
    window->GridServices().SourceText().Show(std::move(text), {u"", 10, false});
    ASSERT_EQ(window->SourceTextRichEdit1.PopupMenu, &Menu());
  }
  platform::TPopupMenu& Menu() { return window->GridServices().SourceText().PopupMenuSourceText; }
  void Choose(const std::u16string& caption) { ItemCaptioned(Menu(), caption).Click(); }
  std::u16string Panel(int32_t panel) { return window->GvOfficeStatusBar1.PanelText(panel); }
};

// The page opens at the first key word; "next" and "previous" (and their
// keys, and the status bar's ">" and "<" on the page) step through them,
// the rich edit selecting the one reached; Copy takes it.
TEST_F(SourceTextPageTest, NextAndPreviousStepThroughTheKeyWordsAndCopyTakesTheOneReached) {
  const platform::TRichEdit& edit = window->SourceTextRichEdit1;
  const std::u16string shown = edit.Text();
  const auto selected = [&] { return shown.substr(static_cast<std::size_t>(edit.SelStart()), 5); };
  const int32_t first = static_cast<int32_t>(shown.find(u"whale"));
  const int32_t second = static_cast<int32_t>(shown.find(u"whale", static_cast<std::size_t>(first) + 1));
  EXPECT_EQ(edit.SelStart(), first) << "the first key word is reached at once";
  EXPECT_EQ(edit.SelLength(), 5);
  Choose(u"next");
  EXPECT_EQ(Panel(0), u"2");
  EXPECT_EQ(edit.SelStart(), second);
  Choose(u"next");
  EXPECT_EQ(Panel(0), u"2") << "past the last, nothing moves";
  EXPECT_EQ(edit.SelStart(), second);
  Choose(u"previous");
  EXPECT_EQ(Panel(0), u"1");
  EXPECT_EQ(selected(), u"whale");
  EXPECT_EQ(edit.SelStart(), first);
  platform::Clipboard().Clear();
  Choose(u"Copy ");
  EXPECT_EQ(platform::Clipboard().AsText(), u"whale");
  // Every key word bold in its look; the one reached drawn apart.
  int32_t bold_runs = 0;
  platform::TColor key_word_background = platform::clNone;
  for (const platform::TRichParagraph& paragraph : edit.Paragraphs())
    for (const platform::TRichRun& run : paragraph.Runs)
      if (run.Text == u"whale" && (run.Attributes.Style & platform::fsBold) != 0) {
        ++bold_runs;
        key_word_background = run.Attributes.BackColor;
      }
  EXPECT_EQ(bold_runs, 2);
  EXPECT_NE(edit.SelectionBackColor, key_word_background);
  EXPECT_NE(edit.SelectionBackColor, platform::clNone);

  // On the page the status bar says where the reader stands; its arrows
  // and the keys of the menu step on and back.
  window->TurnToPage(window->GvOfficePageSourceText);
  EXPECT_EQ(Panel(0), u"1");
  EXPECT_EQ(Panel(1), platform::FormatResource("_QMNFound", {2.0}));
  platform::TStatusBar& bar = window->GvOfficeStatusBar1;
  ASSERT_TRUE(bar.Panels(views::pnlNextArrow).IsButton);
  ASSERT_TRUE(bar.Panels(views::pnlPreviousArrow).IsButton);
  bar.OnPanelClick(bar.Panels(views::pnlNextArrow), views::pnlNextArrow);
  EXPECT_EQ(Panel(0), u"2");
  EXPECT_EQ(edit.SelStart(), second);
  bar.OnPanelClick(bar.Panels(views::pnlPreviousArrow), views::pnlPreviousArrow);
  EXPECT_EQ(Panel(0), u"1");
  window->DispatchKeyDown(u'N', platform::ssCtrl);
  EXPECT_EQ(Panel(0), u"2");
  window->DispatchKeyDown(u'P', platform::ssCtrl);
  EXPECT_EQ(Panel(0), u"1");
  // With the markup hidden there is nothing to step to: the arrows go.
  Choose(platform::ResourceText("_QMRemoveMarkup"));
  EXPECT_FALSE(bar.Panels(views::pnlNextArrow).IsButton);
}

TEST_F(SourceTextPageTest, MarkupIsGreyedThenHiddenAndShownAgain) {
  Choose(u"grey markup");
  bool greyed = false;
  for (const platform::TRichRun& run : window->SourceTextRichEdit1.Paragraphs().front().Runs)
    greyed = greyed || (run.Text == u"<p>" && run.Attributes.Color != platform::TTextAttributes{}.Color);
  EXPECT_TRUE(greyed);

  const std::u16string hide = platform::ResourceText("_QMRemoveMarkup");
  const std::u16string restore = platform::ResourceText("_QMRestoreMarkup");
  Choose(hide);
  EXPECT_EQ(window->SourceTextRichEdit1.Text(), u"The whale met the whale and the mast.");
  EXPECT_EQ(window->GridServices().SourceText().ClearMarkupItem.Caption, restore);
  Choose(restore);
  EXPECT_EQ(window->SourceTextRichEdit1.Text(), u"<p>The whale met the whale and the mast.</p>");
  EXPECT_EQ(window->GridServices().SourceText().ClearMarkupItem.Caption, hide);
}

// The text's lines through the text row grid: cleaned, empty ones left
// out, each numbered with the text's name.
TEST_F(SourceTextPageTest, SaveNumberedLinesWritesTheCleanedLinesNumbered) {
  views::TSourceTextRichEdit text;
  text.SetSourceText(u"The  whale   met\r\n\r\n  the mast. \r\nThe end");
  window->GridServices().SourceText().Show(std::move(text), {u"", 10, false});
  window->Caption = u"moby.txt";
  const std::string saved = scope.Path("lines.txt");
  platform::testing::TScriptedFileChooser chooser({true, {saved}, 1});
  Choose(u"Save numbered lines");
  const std::string bytes = ReadFile(saved);
  ASSERT_GE(bytes.size(), 2u);
  ASSERT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  std::u16string lines;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    lines.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  EXPECT_EQ(lines, u"<1><moby>\tThe whale met\r\n<2><moby>\tthe mast.\r\n<3><moby>\tThe end\r\n");
}

TEST_F(SourceTextPageTest, SaveWritesTheTextAndPrintPreviewsItsPagesWhichPrint) {
  const std::string saved = scope.Path("source.txt");
  platform::testing::TScriptedFileChooser chooser({true, {saved}, 1});
  Choose(u"Save");
  const std::string bytes = ReadFile(saved);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << "UTF-16 with its byte-order mark";

  Choose(u"Print");
  views::TQMFormPrintPreview* preview = TextPrintPreviewForm();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->Visible);
  EXPECT_EQ(preview->Caption, window->Caption);
  ASSERT_NE(preview->CellHandler, nullptr);
  preview->CellHandler->HandleCommand(views::kPreviewPrint);
  const std::u16string said = Panel(2);
  ASSERT_EQ(said.rfind(u"Printed to ", 0), 0u) << platform::Utf16ToUtf8(said);
  const std::string pdf = platform::Utf16ToUtf8(said.substr(11));
  EXPECT_EQ(ReadFile(pdf).substr(0, 4), "%PDF");
}

TEST_F(SourceTextPageTest, WithTheResultsGoneTheMenuDoesNothing) {
  window->SourceTextRichEdit1.Clear();
  EXPECT_FALSE(window->GridServices().SourceText().GotoNextKW(false));
  EXPECT_FALSE(window->GridServices().SourceText().Copy());
}

}  // namespace
}  // namespace qm::app::testing
