// The model of the detailed exception dialog: the exception message with OK,
// Terminate (or Restart), Details and custom buttons and the send,
// screenshot and copy-to-clipboard check boxes. Expanded by Details it shows
// the report in pages (General, Call Stack, Modules, Processes, Assembler,
// CPU); its expanded size, position and show state are kept in the settings
// file.
//
// A view shows Controls(), writes back the check boxes, forwards the user's
// actions, its timers and the window's size and moves; the model records
// the outcome in ExceptionDialogState() when the dialog ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/capture/options_enums.h"
#include "crashreport/capture/options_texts.h"
#include "crashreport/capture/utils_settings.h"
#include "crashreport/report/dialog_autoclose.h"
#include "crashreport/report/dialog_coordinates.h"

namespace qm::crashreport {

class TCrashModuleOptions;

struct TDetailedDialogControls {
  std::string Caption;
  std::string MessageLabel;               // 101: the message collapsed, a heading expanded
  std::vector<TForegroundType> TabPages;  // the page each tab shows
  std::vector<std::string> TabCaptions;
  std::string TerminateCaption;      // 103
  bool CustomButtonVisible = false;  // 105
  std::string CustomButtonCaption;
  std::string OKCaption;        // 102
  bool DetailsVisible = false;  // 104
  std::string DetailsCaption;
  bool SendVisible = false, SendChecked = false;  // 3000
  std::string SendCaption;
  bool ScreenshotVisible = false, ScreenshotEnabled = false, ScreenshotChecked = false;  // 4000
  std::string ScreenshotCaption;
  bool CopyVisible = false, CopyChecked = false;  // 5000
  std::string CopyCaption;
  bool SupportLinkVisible = false;
  std::string SupportCaption;
};

enum class TSizeKind : uint8_t { skRestored, skMaximized, skMinimized };

class TDetailedDialog {
public:
  TDetailedDialog(TCrashModuleOptions& options, std::string exceptionMessage,
                  std::string settingsFile = kLibrarySettingsFileName);

  void Init();
  const TCrashModuleOptions& Options() const { return fOptions; }
  const std::string& SettingsFile() const { return fSettingsFile; }
  TDetailedDialogControls& Controls() { return fControls; }
  const TDetailedDialogControls& Controls() const { return fControls; }
  const TAutoCloseCounter& AutoClose() const { return fAutoClose; }

  // The height of the check-box area under the buttons: 0, 20 or 34.
  int32_t CheckBoxAreaHeight() const { return fCheckBoxArea; }
  bool Expanded() const { return fExpanded; }
  // Where the expanded window goes, from the settings file.
  const TDialogCoordinates& ExpandedCoordinates() const { return fCoordinates; }
  // The terminate button is offered from the configured error count on.
  bool TerminateVisible() const;

  TForegroundType CurrentPage() const { return fCurrentPage; }
  int32_t SelectedTab() const;
  void SelectTab(int32_t tab);

  void Paint();
  void PressOK();
  void PressTerminate();
  void PressDetails();
  void PressCustomButton();
  // The send box changed: the screenshot box is usable only while it is
  // checked.
  void SendToggled();
  void PressEscape();
  void Close();
  // The support link; answers the address the view opens.
  std::string ClickSupportLink();
  void VisibilityCheck();
  void AutoCloseTick();
  void UserActivity() { fAutoClose.RestartCount(); }

  // The window's notices: its new size (outer size of the window) and
  // position.
  void Resized(TSizeKind kind, int32_t windowWidth, int32_t windowHeight);
  void Moved(int32_t left, int32_t top);
  const TRecordedWindow& Recorded() const { return fRecorded; }

  bool Ended() const { return fEnded; }

private:
  std::string Text(TMessageType type) const;
  void Layout();
  // The dialog closes: the check boxes become the user's choices and the next
  // dialog's defaults; the expanded window's place is kept.
  void End(bool seen);

  TCrashModuleOptions& fOptions;
  std::string fExceptionMessage;
  std::string fSettingsFile;
  TDetailedDialogControls fControls;
  TAutoCloseCounter fAutoClose;
  TDialogCoordinates fCoordinates;
  TRecordedWindow fRecorded;
  TForegroundType fCurrentPage = TForegroundType::ftGeneral;
  int32_t fCheckBoxArea = 0;
  bool fExpanded = false;
  bool fEnded = false;
};

}  // namespace qm::crashreport
