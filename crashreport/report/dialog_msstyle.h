// The model of the MS-style exception dialog: a heading in a white band, the
// exception message, an optional terminate (or restart) check box, the
// invitation to send with a link to the report's details, an optional
// "what were you doing" field, an optional e-mail field, and the custom,
// send and don't-send (or OK) buttons.
//
// A view shows Controls() after Init, writes back what the user types and
// ticks, and forwards the user's actions and its timers; the model decides
// and records the outcome in ExceptionDialogState(). The dialog is over once
// Ended() is true.
#pragma once

#include <functional>
#include <string>

#include "crashreport/capture/options_texts.h"
#include "crashreport/capture/utils_settings.h"
#include "crashreport/report/dialog_autoclose.h"

namespace qm::crashreport {

class TCrashModuleOptions;

struct TMSStyleDialogControls {
  std::string Caption;            // the window's text
  std::string Heading;            // 102
  std::string Message;            // 103
  bool TerminateVisible = false;  // 104
  std::string TerminateCaption;
  bool TerminateChecked = false;
  bool SendTextsVisible = false;  // 105, 106
  std::string Please, Description;
  bool DetailsLinkVisible = false;  // 107 and the link
  std::string SeeDetails, SeeClick;
  bool ReproduceVisible = false;  // 108, 109
  std::string ReproduceLabel, ReproduceText;
  bool EmailVisible = false;  // 110, 111
  std::string EmailLabel, EmailText;
  bool CustomButtonVisible = false;  // 1002
  std::string CustomButtonCaption;
  bool SendButtonVisible = false;  // 1000
  std::string SendButtonCaption;
  std::string RightButtonCaption;  // 1001: don't send, or OK
  std::string NoSendCaption;       // the don't-send text, which places 1001
  bool RightButtonIsDefault = false;
};

class TMSStyleDialog {
public:
  using TMessageBoxFn = std::function<void(const std::string& text, const std::string& caption)>;

  TMSStyleDialog(TCrashModuleOptions& options, std::string exceptionMessage,
                 std::string settingsFile = kLibrarySettingsFileName);

  // The view shows the dialog's refusals (an implausible e-mail address).
  TMessageBoxFn OnMessageBox;

  // The dialog opens: controls, texts and the auto-close count.
  void Init();
  TMSStyleDialogControls& Controls() { return fControls; }
  const TAutoCloseCounter& AutoClose() const { return fAutoClose; }

  // The dialog reached the screen.
  void Paint();
  void PressSend();
  void PressDontSend();
  void PressCustomButton();
  void PressEscape();
  // Closing the window, also by the auto-close count.
  void Close();
  // The details link: the detailed dialog follows.
  void ClickDetailsLink();
  // kVisibilityCheckMs after Init.
  void VisibilityCheck();
  // Once a second while AutoClose().Running().
  void AutoCloseTick();
  // A click, key, wheel or notification.
  void UserActivity() { fAutoClose.RestartCount(); }

  bool Ended() const { return fEnded; }

private:
  // Takes what the user entered and ends the dialog, or refuses an
  // implausible e-mail address and leaves it open. A dialog nobody attends
  // (closed by the auto-close count) cannot be corrected, so it drops such
  // an address and ends.
  void ApplyMSDialogInput(bool unattended = false);
  std::string Text(TMessageType type) const;

  TCrashModuleOptions& fOptions;
  std::string fExceptionMessage;
  std::string fSettingsFile;
  TMSStyleDialogControls fControls;
  TAutoCloseCounter fAutoClose;
  bool fEnded = false;
};

}  // namespace qm::crashreport
