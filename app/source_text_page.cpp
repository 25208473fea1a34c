// The source-text page and its pop-up menu.
#include "app/source_text_page.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/clipboard_copy.h"
#include "app/list_window_files.h"
#include "app/main_window.h"
#include "app/text_print_preview.h"
#include "datamodel/progress.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "platform/ui/drawing_error.h"
#include "views/message_routines.h"
#include "views/status_bar_panels.h"
#include "views/text_row_grid.h"

namespace qm::app {

namespace {

constexpr int32_t kHighlightPanel = 0;
constexpr int32_t kFoundPanel = 1;
constexpr int32_t kViewerHelp = 5650;
constexpr std::size_t kLongestTextGreyedUnasked = 20000;
// Characters drawn between two answers of the window while the page fills.
constexpr std::size_t kCharactersFilledPerStep = 32768;

}  // namespace

TSourceTextSetting SourceTextSettingOf(const platform::QM_keywords_settings_type32& settings) {
  constexpr int32_t kLeastPoints = 8;
  const platform::TTypefaceRec typeface = settings.Typeface();
  // A typeface set to 6 points is shown at 8; one set to 12 stays at 12.
  return {typeface.FaceName(), std::max<int32_t>(kLeastPoints, typeface.PointSize()),
          platform::BiDiModeFromLCID(static_cast<uint32_t>(settings.LCID())) == 1};
}

// The menu handlers and the edit's progress callback hold this page's address, so the page has to
// outlive any call of them by the window.
TSourceTextPage::TSourceTextPage(REzuzOdeZadaz& window)
    : PopupMenuSourceText(window.Create<platform::TPopupMenu>()),
      ClearMarkupItem(PopupMenuSourceText.Items().Add(platform::ResourceText("_QMRemoveMarkup"))),
      fWindow(window),
      fSaveDialog(window.Create<platform::TSaveDialog>()) {
  platform::TMenuItem& items = PopupMenuSourceText.Items();
  // The remove-markup item was added by the constructor's initialisers; the inserts at 0 to 6 push
  // it down to the end of the menu.
  items.Insert(0, u"Save").OnClick = [this] { Save(); };
  items.Insert(1, u"Save numbered lines").OnClick = [this] { SaveNumberedLines(); };
  items.Insert(2, u"Print").OnClick = [this] { Print(); };
  items.Insert(3, u"Copy ").OnClick = [this] { Copy(); };
  items.Insert(4, u"next", 0, platform::scCtrl | u'N').OnClick = [this] { GotoNextKW(false); };
  items.Insert(5, u"previous", 0, platform::scCtrl | u'P').OnClick = [this] { GotoNextKW(true); };
  items.Insert(6, u"grey markup").OnClick = [this] { GreyMarkup(); };
  ClearMarkupItem.OnClick = [this] { ToggleMarkup(); };
  window.SourceTextRichEdit1.PopupMenu = &PopupMenuSourceText;
  window.SourceTextRichEdit1.OnShowProgress = [this](int64_t done, int64_t total) { ReportShowing(done, total); };
}

void TSourceTextPage::ShowMessage(std::u16string message, TSourceTextSetting setting) {
  views::TSourceTextRichEdit text;
  text.SetSourceText(std::move(message));
  Show(std::move(text), std::move(setting));
  // Show marks the text as searched, which would report a number found for a mere message. The
  // mark is taken back and the status bar written again.
  fSearched = false;
  if (fWindow.OnSourceTextPage()) ShowPosition();
}

void TSourceTextPage::Show(views::TSourceTextRichEdit text, TSourceTextSetting setting) {
  fText = std::move(text);
  fSetting = std::move(setting);
  fShown = true;
  fSearched = true;
  ClearMarkupItem.Caption = platform::ResourceText(fText.MarkupHidden() ? "_QMRestoreMarkup" : "_QMRemoveMarkup");
  // The reader is taken to the first key word.
  fText.GotoNextKW(false);
  Render();
  if (fWindow.OnSourceTextPage()) ShowPosition();
}

void TSourceTextPage::ShowPosition() {
  platform::TStatusBar& bar = fWindow.GvOfficeStatusBar1;
  // Stepping needs visible markup and at least one highlight; otherwise the arrow buttons and the
  // current number both go.
  const bool stepping = HasText() && !fText.MarkupHidden() && fText.HighlightsFoundCount() > 0;
  views::ShowStatusBarArrowButtons(bar, stepping);
  const int32_t current = fText.CurrentHighlight();
  // Highlights count from 0, so the first one is shown as 1.
  bar.SetPanelText(kHighlightPanel,
                   stepping && current >= 0 ? platform::FormattedWithDecimals(current + 1, 0) : std::u16string());
  bar.SetPanelText(kFoundPanel, HasText() && fSearched ? platform::FormatResource(
                                                             "_QMNFound", {static_cast<double>(fText.HighlightsFoundCount())})
                                                       : std::u16string());
}

bool TSourceTextPage::HasText() const {
  // The window empties its page when its results go.
  return fShown && !fWindow.SourceTextRichEdit1.Text().empty();
}

void TSourceTextPage::Render() {
  views::TSourceTextFill fill(fText, fSetting);
  // ReportWork lets the window answer, and that may start another Render inside this one. Each
  // takes its own number: if fill 4 is waiting while fill 5 runs, fill 4 finds fFills at 5 when it
  // resumes, leaves its loop and does not overwrite the newer text.
  const uint64_t fill_number = ++fFills;
  fLoadingStopped = false;
  BeginWork();
  bool more = true;
  while (more && !fLoadingStopped && fFills == fill_number) {
    more = fill.Step(kCharactersFilledPerStep);
    ReportWork(fill.Done(), fill.Total());
  }
  // Called for an overtaken fill as well, since every BeginWork needs its EndWork.
  EndWork();
  // A fill stopped by the user still reaches this line, so the edit receives the outcome of the
  // steps made so far.
  if (fFills == fill_number) fill.FinishInto(fWindow.SourceTextRichEdit1);
}

bool TSourceTextPage::Save() {
  if (!HasText()) return false;
  const std::string caption = platform::Utf16ToUtf8(fWindow.Caption);
  // A caption of essay.doc proposes essay.txt; an empty stem proposes source text.txt.
  const std::string stem = std::filesystem::path(caption).stem().string();
  return SaveRichEditAsTextOrRtf(fSaveDialog, (stem.empty() ? std::string("source text") : stem) + ".txt",
                                 fWindow.SourceTextRichEdit1);
}

bool TSourceTextPage::SaveNumberedLines() {
  if (!HasText()) return false;
  const std::string stem = std::filesystem::path(platform::Utf16ToUtf8(fWindow.Caption)).stem().string();
  const std::string name =
      AskedForTextOrRtfFile(fSaveDialog, (stem.empty() ? std::string("source text") : stem) + " lines.txt");
  if (name.empty()) return false;
  // The lines as the text row grid holds a text: one language, the page's.
  std::vector<std::u16string> lines;
  std::u16string line;
  // Lines end at the line feed and carriage returns are dropped, so both kinds of line end give
  // the same lines.
  for (const char16_t c : fWindow.SourceTextRichEdit1.Text()) {
    if (c == u'\r') continue;
    if (c != u'\n') {
      line += c;
      continue;
    }
    lines.push_back(std::exchange(line, {}));
  }
  // The rest after the last line feed is added even when empty: a text ending in a line feed gets
  // an empty last line.
  lines.push_back(line);
  views::TTextStringGridVirtual grid;
  views::TStringlistAndColour_rec text;
  // The grid is given the address of the local lines, so they must stay unchanged and alive until
  // the save is done.
  text.Stringlist = &lines;
  text.lang_and_colour.Language.Name = platform::Utf8ToUtf16(stem);
  text.lang_and_colour.Language.FaceName = fSetting.face;
  text.lang_and_colour.Language.PointSize = fSetting.points;
  grid.SetupTheStrings({text}, true);
  grid.CutRow(0, true);
  const bool saved = grid.SavedAsText(name, true,
                                      LowerExtension(name) == ".rtf" ? views::TTextStringGridVirtual::kRtfFormat
                                                                     : views::TTextStringGridVirtual::kPlainTextFormat);
  if (!saved) platform::FailedToSave(platform::Utf8ToUtf16(name));
  return saved;
}

bool TSourceTextPage::Print() {
  if (!HasText()) return false;
  PrintPreviewRichEdit(fWindow.Caption, fWindow.SourceTextRichEdit1, fWindow.TextPrintTarget());
  return true;
}

bool TSourceTextPage::Copy() {
  if (!HasText()) return false;
  // With no current highlight, or one whose selected text is empty, the whole text is copied.
  const std::u16string selected = fText.CurrentHighlight() >= 0 ? fText.SelectedText() : std::u16string();
  return CopyToClipboard(u"text", [&](platform::TClipboard& clipboard) {
    clipboard.SetAsText(selected.empty() ? fWindow.SourceTextRichEdit1.Text() : selected);
  });
}

bool TSourceTextPage::GotoNextKW(bool backwards) {
  // The tests run from left to right, so the current highlight does not move when the page is
  // empty or its markup is hidden.
  if (!HasText() || fText.MarkupHidden() || !fText.GotoNextKW(backwards)) return false;
  views::SelectCurrentHighlight(fText, fWindow.SourceTextRichEdit1);
  ShowPosition();
  return true;
}

bool TSourceTextPage::GreyMarkup() {
  if (!HasText()) return false;
  const std::size_t length = fText.Text().size();
  if (length > kLongestTextGreyedUnasked) {
    // The division comes first and drops the remainder: 20500 characters are told of as 20000. A
    // text of exactly 20000 is greyed without a question.
    const auto thousands = static_cast<double>(length / 1000 * 1000);
    if (!views::AskOKToDoX(platform::FormatResource("_QMGreyMarkupNChars", {thousands}), kViewerHelp)) return false;
  }
  fText.ColourMarkupGrey([this](int64_t done, int64_t total) {
    fWindow.GvOfficeStatusBar1.SetPanelText(
        kProgressPanel, platform::Utf8ToUtf16(std::to_string(done) + "/" + std::to_string(total)));
  });
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"");
  // The colouring changed fText alone; the edit shows it only after being filled again.
  Render();
  return true;
}

bool TSourceTextPage::ToggleMarkup() {
  if (!HasText()) return false;
  fText.SetWithOrWithoutMarkup();
  // The caption names what the next click will do, so it is the opposite of the present state.
  ClearMarkupItem.Caption = platform::ResourceText(fText.MarkupHidden() ? "_QMRestoreMarkup" : "_QMRemoveMarkup");
  Render();
  ShowPosition();
  return true;
}

void TSourceTextPage::BeginWork() {
  // Work can nest: StartLoading raises the count to 1 and a Render during the load to 2. Only the
  // outermost pair shows and hides the progress, so fProgressWasHidden is not overwritten by inner
  // work.
  if (fWorking++ > 0) return;
  // Work of its own, not inside other work that shows its progress.
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  fProgressWasHidden = progress.Hidden;
  if (fProgressWasHidden) progress.Show(progress.AtShellOrTool);
}

void TSourceTextPage::EndWork() {
  if (--fWorking > 0) return;
  // The per cent goes with the work it told of.
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"");
  if (fProgressWasHidden) datamodel::GlobalProgress().Hide();
}

void TSourceTextPage::ReportWork(int64_t done, int64_t total) {
  // Multiplying before dividing keeps the whole per cent: 1 of 3 gives 33, where dividing first
  // would give 0. A total of 0 gives 0.
  fLoadedPercent = total > 0 ? done * 100 / total : 0;
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, platform::Utf8ToUtf16(std::to_string(fLoadedPercent) + "%"));
  // During this yield the user can ask to stop or another text can be shown, which is why Render
  // tests its conditions again after each step.
  platform::MyYieldProcess();
}

void TSourceTextPage::ReportShowing(int64_t done, int64_t total) {
  // Recorded even while the page's own work runs, because OfferToStopLoading reads it; the panel
  // is left to that work.
  fEditShowing = done < total;
  if (fWorking > 0) return;
  fLoadedPercent = total > 0 ? done * 100 / total : 0;
  fWindow.GvOfficeStatusBar1.SetPanelText(
      kProgressPanel, fEditShowing ? platform::Utf8ToUtf16(std::to_string(fLoadedPercent) + "%") : std::u16string());
}

views::TSourceTextRichEdit::TProgress TSourceTextPage::StartLoading(views::TSourceTextRichEdit& text) {
  // The text has to live until EndLoading, since a stop is passed on to it through this pointer.
  // EndLoading must follow every StartLoading, or the work count never returns to 0.
  fLoading = &text;
  fLoadedPercent = 0;
  fLoadingStopped = false;
  BeginWork();
  return [this](int64_t done, int64_t total) { ReportWork(done, total); };
}

void TSourceTextPage::EndLoading() {
  fLoading = nullptr;
  EndWork();
}

bool TSourceTextPage::OfferToStopLoading() {
  // False means that no question was asked: nothing is running, a stop was already accepted, or
  // panic_mode is set. True means the question was put, whatever the answer.
  if ((fWorking == 0 && !fEditShowing) || fLoadingStopped || platform::panic_mode > 0) return false;
  const std::u16string where = platform::Utf8ToUtf16(std::to_string(fLoadedPercent) + "%");
  // The edit stands where it was asked at while the question waits, as
  // the page's own work does.
  platform::TRichEdit& edit = fWindow.SourceTextRichEdit1;
  edit.ShowingPaused = true;
  const bool stop = views::AskOKToDoX(platform::FormatResource("_QMStopAt", {where}), kViewerHelp);
  edit.ShowingPaused = false;
  // The work may have ended while the question waited.
  if (stop && fWorking > 0) {
    if (fLoading != nullptr) fLoading->Stop();
    // The flag ends the loop in Render, while a text still loading is told separately through
    // fLoading. With no work left, a stop goes to the edit's own showing.
    fLoadingStopped = true;
  } else if (stop) {
    edit.StopShowing();
  }
  return true;
}

}  // namespace qm::app
