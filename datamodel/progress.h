// TProgressClass: the one reporter of the progress of long operations (the
// current task's and the overall percentage, running words, a short and a
// long message, errors). It shows them on panels of the tool's own status
// bar or hands them to the suite's controller program, which draws a
// progress window from an 832-byte block kept in the shared settings. When
// no controller takes a report, the status bar shows it.
//
// Every report yields to the event loop before and after, so a stop request
// can arrive inside any progress call.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "datamodel/geometry.h"
#include "platform/rt/types.h"
#include "platform/services/status_bar.h"
#include "platform/toolhub/records.h"

namespace qm::datamodel {

enum class tprogress_types : uint8_t {
  pt_this_percent = 0,
  pt_overall_percent = 1,
  pt_short_message = 2,
  pt_long_message = 3,
  pt_show = 4,
  pt_running_words = 5,
  pt_spare = 6,
  pt_memory = 7,
  pt_clear_all = 8,
  pt_clear_bars = 9,
  pt_error = 10,
  pt_fatal_error = 11,
};

// The codes posted to the controller for each kind, and for Hide.
inline constexpr int32_t kProgressHideCode = 6107;

// Raised by FatalError after its message: the run cannot go on, but the
// caller at the top may still offer to save what there is.
class EProgressFatalError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Progress of long list operations: percent of the current or overall task.
using TProgressPercent = std::function<void(int32_t percent, bool Overall)>;
// A holder's report of n out of out_of with a message.
using TShowProgressNOutOfandMessageProc =
    std::function<void(int32_t n, int32_t out_of, const std::u16string& msg)>;

class TProgressClass {
public:
  TProgressClass();
  ~TProgressClass();
  TProgressClass(const TProgressClass&) = delete;
  TProgressClass& operator=(const TProgressClass&) = delete;

  // Starts an operation: where to show, a cleared block centred on
  // ACentreOfAppWindow.
  void ClearAllAndShow(TPoint ACentreOfAppWindow, platform::TShellOrTool aShellOrTool);
  void Show(platform::TShellOrTool aShellOrTool);
  // Ends an operation; nothing shows until the next Show.
  void Hide();
  void ClearBarsOnly();
  // Each reports only a changed value.
  void ThisPercent(int32_t value);
  void OverallPercent(int32_t value);
  // At most 200 characters are kept, never half a surrogate pair.
  void ProgressShortMessage(const std::u16string& mensagem_curta);
  // The message, then this percent := position * 100 / out_of when out_of > 0.
  void ProgressShortMessageOutOf(const std::u16string& mensagem_curta, int64_t position, int64_t out_of);
  void ProgressLongMessage(const std::u16string& mensagem_longa);
  void RunningWords(int32_t value);
  void Memory();
  void ShowError(const std::u16string& mensagem);
  // Shows the message, then raises EProgressFatalError.
  void FatalError(const std::u16string& mensagem);
  void SetProgressStatusBar(platform::TStatusBarPanels* ASB) { ProgressStatusBar = ASB; }
  void ReportProgress(tprogress_types one);

  const platform::TProgressParamsRec& Params() const { return fparams; }

  platform::TStatusBarPanels* ProgressStatusBar = nullptr;
  bool Hidden = false;
  // Shows nothing at all, errors included; a fatal error still raises.
  // What fails on a worker thread is done again on the main thread, which
  // reports it.
  bool Silent = false;
  platform::TShellOrTool AtShellOrTool = platform::TShellOrTool::AtShell;

private:
  bool HasStatusBar() const;
  bool ShowsOnStatusBar() const;
  void ReportOnStatusBar(tprogress_types one);
  void ReportToController(tprogress_types one);
  void ShowMessageBoxOf(tprogress_types one);

  platform::TProgressParamsRec fparams;
};

// The progress reporter of the whole run.
TProgressClass& GlobalProgress();

// The centre of a form in screen pixels.
TPoint CentreOfForm(int32_t left, int32_t top, int32_t width, int32_t height);

}  // namespace qm::datamodel
