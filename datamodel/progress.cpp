// Progress on the tool's status bar or through the controller.
#include "datamodel/progress.h"

#include <algorithm>
#include <limits>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using platform::TShellOrTool;

namespace {

// Panel indexes on the tool's status bar, handed as they are to SetStatusBarPanelText; the values
// must match the bar's layout. pnHidden is only ever blanked, in Hide.
enum TPanel : uint8_t { pnThisPercent = 0, pnOverallPercent = 1, pnHidden = 2, pnShort = 3, pnLong = 8 };

// The code posted for each kind; 0 posts nothing.
constexpr int32_t kControllerCodes[] = {6104, 6105, 6113, 6106, 6100, 6108, 0, 6101, 6112, 6111, 0, 0};

std::u16string Percent(int32_t value) { return platform::IntToDecStr(value) + u"%"; }

}  // namespace

TProgressClass::TProgressClass() = default;

TProgressClass::~TProgressClass() = default;

void TProgressClass::ClearAllAndShow(TPoint ACentreOfAppWindow, TShellOrTool aShellOrTool) {
  AtShellOrTool = aShellOrTool;
  // Show comes first because it lifts Hidden, without which the clearing report below would be
  // dropped. The block is replaced after that, so the centre has to be set on the new one.
  Show(aShellOrTool);
  fparams = platform::TProgressParamsRec{};
  fparams.SetCentreX(ACentreOfAppWindow.x);
  fparams.SetCentreY(ACentreOfAppWindow.y);
  ReportProgress(tprogress_types::pt_clear_all);
}

void TProgressClass::Show(TShellOrTool aShellOrTool) {
  AtShellOrTool = aShellOrTool;
  // Must precede the report, which a hidden display drops. On the status bar pt_show draws
  // nothing; it matters to the controller.
  Hidden = false;
  ReportProgress(tprogress_types::pt_show);
}

void TProgressClass::Hide() {
  // Posted directly, since no tprogress_types value stands for hiding.
  platform::PostRequestToController(kProgressHideCode);
  if (ProgressStatusBar != nullptr) {
    platform::SetStatusBarPanelText(ProgressStatusBar, u"", pnHidden);
    // What the work said of itself ends with it ("Reading frequencies"
    // would stay while the list is long sorted and shown).
    if (!Hidden && ShowsOnStatusBar() && !fparams.ShortMessage().empty())
      platform::SetStatusBarPanelText(ProgressStatusBar, u"", pnShort);
  }
  // Emptied only now, because the test above needs the message to know whether the panel has text
  // to remove. Hidden is likewise set last, so that a second Hide leaves the short message panel
  // alone.
  fparams.SetShortMessage(u"");
  Hidden = true;
}

// Goes through the two setters, so a bar that already stands at 0 sends no report.
void TProgressClass::ClearBarsOnly() {
  ThisPercent(0);
  OverallPercent(0);
}

void TProgressClass::ThisPercent(int32_t value) {
  if (value == fparams.ThisPercent()) return;
  // A report carries only its kind; the display code takes the value from fparams, so it is stored
  // first. The same order holds in the other setters.
  fparams.SetThisPercent(value);
  ReportProgress(tprogress_types::pt_this_percent);
}

void TProgressClass::OverallPercent(int32_t value) {
  if (value == fparams.OverallPercent()) return;
  fparams.SetOverallPercent(value);
  ReportProgress(tprogress_types::pt_overall_percent);
}

void TProgressClass::ProgressShortMessage(const std::u16string& mensagem_curta) {
  fparams.SetShortMessage(mensagem_curta);
  ReportProgress(tprogress_types::pt_short_message);
}

void TProgressClass::ProgressShortMessageOutOf(const std::u16string& mensagem_curta, int64_t position,
                                               int64_t out_of) {
  ProgressShortMessage(mensagem_curta);
  // Without a total the message still shows and the percentage stays as it was.
  if (out_of <= 0) return;
  // 64-bit product: positions beyond 21 million must not wrap.
  const int64_t percent = position * 100 / out_of;
  // 30 of 120 gives 25, and 2 of 3 gives 66, as the division drops the fraction. The clamp only
  // makes the cast to 32 bits fit; it does not hold the value within 0 to 100.
  ThisPercent(static_cast<int32_t>(std::clamp<int64_t>(percent, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max())));
}

void TProgressClass::ProgressLongMessage(const std::u16string& mensagem_longa) {
  fparams.SetLongMessage(mensagem_longa);
  ReportProgress(tprogress_types::pt_long_message);
}

// The status bar has no panel for running words, so the figure appears only where the controller
// draws it.
void TProgressClass::RunningWords(int32_t value) {
  fparams.SetRunningWords(value);
  ReportProgress(tprogress_types::pt_running_words);
}

void TProgressClass::Memory() { ReportProgress(tprogress_types::pt_memory); }

void TProgressClass::ShowError(const std::u16string& mensagem) {
  // Errors travel in the long message field, where ShowMessageBoxOf looks for them, and so replace
  // the long message held until then.
  fparams.SetLongMessage(mensagem);
  ReportProgress(tprogress_types::pt_error);
}

// Does not return normally: every path through ReportProgress ends in EProgressFatalError, whether
// the reporter is silent, hidden or showing.
void TProgressClass::FatalError(const std::u16string& mensagem) {
  fparams.SetLongMessage(mensagem);
  ReportProgress(tprogress_types::pt_fatal_error);
}

void TProgressClass::ReportProgress(tprogress_types one) {
  if (Silent) {
    // No message box here: the exception alone carries the text to the caller.
    if (one == tprogress_types::pt_fatal_error) throw EProgressFatalError(platform::Utf16ToUtf8(fparams.LongMessage()));
    return;
  }
  platform::MyYieldProcess();
  // A hidden display shows no progress, but an error must still reach the
  // user, and a fatal one must still stop the run.
  const bool error = one == tprogress_types::pt_error || one == tprogress_types::pt_fatal_error;
  // Tested after the yield, so a Hide that ran during it already silences this report.
  if (Hidden && !error) return;
  if (ShowsOnStatusBar())
    ReportOnStatusBar(one);
  else
    ReportToController(one);
  platform::MyYieldProcess();
}

bool TProgressClass::HasStatusBar() const {
  return ProgressStatusBar != nullptr && ProgressStatusBar->PanelCount() > 0;
}

// A status bar alone is not enough: a reporter set to AtShell goes to the controller first and
// uses the bar only as a fallback.
bool TProgressClass::ShowsOnStatusBar() const { return AtShellOrTool == TShellOrTool::AtTool && HasStatusBar(); }

void TProgressClass::ReportOnStatusBar(tprogress_types one) {
  platform::TStatusBarPanels* bar = ProgressStatusBar;
  switch (one) {
    case tprogress_types::pt_this_percent:
      platform::SetStatusBarPanelText(bar, Percent(fparams.ThisPercent()), pnThisPercent);
      break;
    case tprogress_types::pt_overall_percent:
      platform::SetStatusBarPanelText(bar, Percent(fparams.OverallPercent()), pnOverallPercent);
      break;
    case tprogress_types::pt_short_message:
      platform::SetStatusBarPanelText(bar, fparams.ShortMessage(), pnShort);
      break;
    case tprogress_types::pt_long_message:
      platform::SetStatusBarPanelText(bar, fparams.LongMessage(), pnLong);
      break;
    // Blanks both messages, then falls through to set both percentages to "0%".
    case tprogress_types::pt_clear_all:
      platform::SetStatusBarPanelText(bar, u"", pnLong);
      platform::SetStatusBarPanelText(bar, u"", pnShort);
      [[fallthrough]];
    case tprogress_types::pt_clear_bars:
      platform::SetStatusBarPanelText(bar, Percent(0), pnThisPercent);
      platform::SetStatusBarPanelText(bar, Percent(0), pnOverallPercent);
      break;
    case tprogress_types::pt_error:
    case tprogress_types::pt_fatal_error:
      ShowMessageBoxOf(one);
      break;
    // pt_show, pt_running_words, pt_memory and pt_spare have no panel and change nothing here.
    default:
      break;
  }
}

void TProgressClass::ReportToController(tprogress_types one) {
  // Errors are shown by this program itself and never depend on a controller being there; their
  // table entries are 0.
  if (one == tprogress_types::pt_error || one == tprogress_types::pt_fatal_error) {
    ShowMessageBoxOf(one);
    return;
  }
  // The block must be in place before the code is posted, because the post names only the kind of
  // report and the figures are in the block.
  platform::SetProgressParams(fparams);
  // The enum value is the table index, so a new kind needs an entry at the same place in
  // kControllerCodes.
  const int32_t code = kControllerCodes[static_cast<std::size_t>(one)];
  const bool posted = code != 0 && platform::PostRequestToController(code);
  // With no controller to draw it, the tool shows its own progress.
  if (!posted && HasStatusBar()) ReportOnStatusBar(one);
}

void TProgressClass::ShowMessageBoxOf(tprogress_types one) {
  const bool fatal = one == tprogress_types::pt_fatal_error;
  platform::ShowMessageBox(platform::ResourceText(fatal ? "_QMHalting" : "_QMError"), fparams.LongMessage());
  // Thrown only after the box is shown, so the user has seen the text before the run unwinds.
  if (fatal) throw EProgressFatalError(platform::Utf16ToUtf8(fparams.LongMessage()));
}

namespace {

// Logs the unit's shut-down when the run's reporter goes.
class TGlobalProgress : public TProgressClass {
public:
  // The base destructor is not virtual; this one runs because the object is a static of this exact
  // type, destroyed at program exit.
  ~TGlobalProgress() { platform::LogUnitQuit("qumark_minimal_progress"); }
};

// A thread that works beside the main thread (reading texts or word lists
// ahead) reports into a progress of its own, which shows nothing: the
// run's progress is the main thread's, and only it may write its record.
class TWorkerProgress : public TProgressClass {
public:
  // Silent makes ReportProgress drop everything except a fatal error, which is thrown on the
  // worker thread itself.
  TWorkerProgress() { Silent = true; }
};

}  // namespace

TProgressClass& GlobalProgress() {
  if (platform::OnWorkerThread()) {
    // One reporter per worker thread, built on its first call and gone when the thread ends, so
    // the reference must not be kept beyond that or handed to another thread.
    thread_local TWorkerProgress worker;
    return worker;
  }
  static TGlobalProgress progress;
  return progress;
}

TPoint CentreOfForm(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Whole pixels, with an odd half dropped: left 100 and width 801 give 500.
  return {left + width / 2, top + height / 2};
}

}  // namespace qm::datamodel
