// The how-to-reproduce request: after the exception dialogs, the user may
// describe the steps that led to the error. The text becomes the options'
// ReproduceText, which the central handler adds to the report as a section.
// The button, Escape, closing and the auto-close count all submit what was
// typed so far.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/report/dialog_autoclose.h"
#include "crashreport/report/facts_text_measure.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

class TCrashModuleOptions;

struct TRequestDialogControls {
  std::string Caption;   // the window's text
  std::string Request;   // 100
  std::string Text;      // 101, written back by the view
  std::string OKButton;  // 2
};

// Where the controls go in a window of the template's size.
struct TRequestDialogLayout {
  int32_t GrowHeight = 0;  // added to the window's height
  TWindowRect Request, Text, OKButton;
};

// The request's rules: the options ask for it, dialogs can be shown, the
// report is new and will be sent or saved, and no dialog of this exception
// failed.
bool ShouldAskHowToReproduce(const TCrashModuleOptions& options, bool canShowDialogs);

class TReproduceRequestDialog {
public:
  explicit TReproduceRequestDialog(TCrashModuleOptions& options) : fOptions(options) {}

  void Init();
  const TCrashModuleOptions& Options() const { return fOptions; }
  TRequestDialogControls& Controls() { return fControls; }
  const TAutoCloseCounter& AutoClose() const { return fAutoClose; }
  // window: the dialog's rectangle; messageFont measures the request text.
  TRequestDialogLayout Layout(const TWindowRect& window, TFontMetrics& messageFont) const;

  void Paint();
  // The button, Escape or closing.
  void Submit();
  void AutoCloseTick();
  void UserActivity() { fAutoClose.RestartCount(); }

  bool Ended() const { return fEnded; }

private:
  TCrashModuleOptions& fOptions;
  TRequestDialogControls fControls;
  TAutoCloseCounter fAutoClose;
  bool fEnded = false;
};

}  // namespace qm::crashreport
