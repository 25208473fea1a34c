// The detailed dialog's model: its check-box area, the page it opens with,
// the outcome of each way out, and its place kept in the settings file.
#include "crashreport/report/dialog_detailed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_settings.h"
#include "dialog_test_support.h"

namespace qm::crashreport {
namespace {

using enum TExceptionDialogOption;
using enum TForegroundType;

// Drives the dialog's model through construction, Init and Paint, then through presses, ticks,
// moves and size changes, and reads the results from the model's controls, the shared dialog
// state, the options and the settings file. The shared state and the options outlive a single
// dialog, so what one dialog leaves there can affect the next one in the same test. The fixture's
// work area of 1280 by 1000 is the one the expected window places are worked out from.
class DetailedDialog : public testing::TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    ExceptionDialogState().DialogWorkArea = {0, 0, 1280, 1000};
    ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtCrashLog;
  }

  // Changes one option in a copy of the set and stores the whole set again, so the other options
  // keep their values.
  void SetDialogOption(TExceptionDialogOption option, bool on) {
    TExceptionDialogOptions options = fOptions.ExceptionDialogOptions();
    options.Set(option, on);
    fOptions.SetExceptionDialogOptions(options);
  }

  // The temporary stream empties the file first and closes it at the end of the statement, so a
  // following load sees the complete text and nothing of an earlier case.
  void WriteSettings(const std::string& text) { std::ofstream(fSettingsFile) << text; }

  // Paint marks the dialog as seen. A test that needs a dialog which never reached the screen must
  // construct it itself and leave Paint out.
  TDetailedDialog Open() {
    TDetailedDialog dialog(fOptions, "Division by zero", fSettingsFile);
    dialog.Init();
    dialog.Paint();
    return dialog;
  }
};

TEST_F(DetailedDialog, TheCheckBoxAreaFollowsWhatItHolds) {
  struct TCase {
    bool sendMode, screenshot, copy;
    const char* supportURL;
    int32_t area;
  };
  // One row of boxes takes 20 pixels and two take 34. The copy box and the support link need a row
  // each, as do the send and screenshot boxes. Blanks round an address do not matter, and an
  // address of blanks alone counts as none.
  const TCase cases[] = {
      {false, false, false, "", 0},   {true, true, false, "", 34},
      {true, false, false, "", 20},   {false, false, true, "", 20},
      {false, false, true, "http://support.example", 34},
      {false, false, false, "  http://support.example ", 20},
      {false, false, false, "   ", 0},
  };
  for (const TCase& c : cases) {
    SetSendModes(c.sendMode ? TEmailSendMode::esmSMTPClient : TEmailSendMode::esmNoSend,
                 TWebSendMode::wsmNoSend);
    SetDialogOption(edoShowAttachScreenshotOption, c.screenshot);
    SetDialogOption(edoShowCopyToClipOption, c.copy);
    fOptions.SetSupportURL(c.supportURL);
    TDetailedDialog dialog = Open();
    EXPECT_EQ(dialog.CheckBoxAreaHeight(), c.area)
        << c.sendMode << c.screenshot << c.copy << "'" << c.supportURL << "'";
  }
}

TEST_F(DetailedDialog, TheFirstPageFallsBackToGeneralWhenItsSectionIsNotKept) {
  struct TCase {
    bool modules, assembler;
    TForegroundType wanted, opened;
    int32_t tab;
    size_t tabs;
  };
  // General and the call stack are there in each case, and each of the two log options adds two
  // pages. Tab numbers count only the pages present, so the assembler page is tab 2 when the
  // module and process pages are missing.
  const TCase cases[] = {
      {true, true, ftCPU, ftCPU, 5, 6},
      {true, false, ftCPU, ftGeneral, 0, 4},
      {false, true, ftAssembler, ftAssembler, 2, 4},
      {false, true, ftProcesses, ftGeneral, 0, 4},
      {false, false, ftCallStack, ftCallStack, 1, 2},
  };
  for (const TCase& c : cases) {
    TLogOptions kept;
    kept.Set(TLogOption::loSaveModulesAndProcessesSections, c.modules);
    kept.Set(TLogOption::loSaveAssemblerAndCPUSections, c.assembler);
    fOptions.SetLogOptions(kept);
    fOptions.SetForegroundTab(c.wanted);
    TDetailedDialog dialog = Open();
    EXPECT_EQ(dialog.CurrentPage(), c.opened);
    EXPECT_EQ(dialog.SelectedTab(), c.tab);
    EXPECT_EQ(dialog.Controls().TabPages.size(), c.tabs);
    dialog.SelectTab(1);
    EXPECT_EQ(dialog.CurrentPage(), ftCallStack);
  }
}

TEST_F(DetailedDialog, EachWayOutRecordsTheUsersChoice) {
  enum class TWay { OK, Terminate, Escape, Close, Unseen, AutoClose };
  struct TCase {
    const char* name;
    TWay way;
    bool uncheckSend;
    bool checkCopy;
    bool sent, terminate, cancelled, copy;
  };
  // Close has the outcome of OK, checked copy box included. Terminate still sends the report.
  // Escape drops both sending and copying, and it alone sets the cancelled flag.
  const TCase cases[] = {
      {"ok", TWay::OK, false, false, true, false, false, false},
      {"ok, send unchecked", TWay::OK, true, false, false, false, false, false},
      {"ok, copy checked", TWay::OK, false, true, true, false, false, true},
      {"terminate", TWay::Terminate, false, false, true, true, false, false},
      {"escape", TWay::Escape, false, true, false, false, true, false},
      {"close", TWay::Close, false, true, true, false, false, true},
      {"auto-close", TWay::AutoClose, false, false, true, false, false, false},
      {"never on screen", TWay::Unseen, false, true, false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShared();
    ExceptionDialogState().ErrorCount = 5;
    SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
    fOptions.SetAutoCloseDialogSecs(2);
    // The default is set anew for each case because a dialog left with the send box cleared
    // switches it off.
    SetDialogOption(edoSendErrorReportChecked, true);
    // Open is not used here since it paints, and the unseen case needs a dialog without that call.
    TDetailedDialog dialog(fOptions, "Division by zero", fSettingsFile);
    dialog.Init();
    if (c.way != TWay::Unseen) dialog.Paint();
    if (c.uncheckSend) dialog.Controls().SendChecked = false;
    if (c.checkCopy) dialog.Controls().CopyChecked = true;
    switch (c.way) {
      case TWay::OK: dialog.PressOK(); break;
      case TWay::Terminate: dialog.PressTerminate(); break;
      case TWay::Escape: dialog.PressEscape(); break;
      case TWay::Close: dialog.Close(); break;
      // For a dialog that was not painted, the check ends it with nothing sent and nothing copied,
      // although the copy box is checked.
      case TWay::Unseen: dialog.VisibilityCheck(); break;
      case TWay::AutoClose:
        // Two ticks use up the two seconds set above.
        dialog.AutoCloseTick();
        dialog.AutoCloseTick();
        break;
    }
    const TExceptionDialogState& state = ExceptionDialogState();
    EXPECT_TRUE(dialog.Ended());
    EXPECT_EQ(state.DialogTypeToShow, TExceptionDialogType::edtNone);
    EXPECT_EQ(state.SendErrorReport, c.sent);
    EXPECT_EQ(state.TerminateApplication, c.terminate);
    EXPECT_EQ(state.UserCancelled, c.cancelled);
    EXPECT_EQ(state.CopyReportToClipboard, c.copy);
    // A choice the user made becomes the next dialog's default; an unseen
    // dialog changes no default.
    EXPECT_EQ(fOptions.ExceptionDialogOptions().Contains(edoSendErrorReportChecked),
              c.way == TWay::Unseen || c.sent);
  }
}

TEST_F(DetailedDialog, TheScreenshotBoxIsUsableOnlyWhileSendIsChecked) {
  SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);
  TDetailedDialog dialog = Open();
  EXPECT_TRUE(dialog.Controls().ScreenshotVisible);
  EXPECT_TRUE(dialog.Controls().ScreenshotEnabled);
  dialog.Controls().SendChecked = false;
  // Setting the field only changes the send box; this call carries the change over to the
  // screenshot box.
  dialog.SendToggled();
  EXPECT_FALSE(dialog.Controls().ScreenshotEnabled);
}

TEST_F(DetailedDialog, DetailsTogglesBetweenMessageAndPagesAndShownAgainStartsExpanded) {
  TDetailedDialog dialog = Open();
  EXPECT_FALSE(dialog.Expanded());
  EXPECT_EQ(dialog.Controls().MessageLabel, "Division by zero");
  EXPECT_EQ(dialog.Controls().DetailsCaption, "&Details >>");
  dialog.PressDetails();
  EXPECT_TRUE(dialog.Expanded());
  EXPECT_EQ(dialog.Controls().DetailsCaption, "<< &Details");
  EXPECT_EQ(dialog.Controls().MessageLabel,
            "An error has occurred during program execution.\r\n"
            "Please read the following information for further details.");

  // The flag is set before the second dialog opens, which then starts with its pages showing and
  // offers no button to collapse them.
  ExceptionDialogState().ShownAgain = true;
  TDetailedDialog again = Open();
  EXPECT_TRUE(again.Expanded());
  EXPECT_FALSE(again.Controls().DetailsVisible);
}

TEST_F(DetailedDialog, StoredCoordinatesAreUsedWhenTheyFitAndCentredWhenNot) {
  struct TCase {
    const char* settings;
    TDialogCoordinates expected;
  };
  // The default size is centred: (1280 - 745) / 2 = 267 and (1000 - 468) / 2 = 266. A stored place
  // that reaches past the work area, as 600 + 800 = 1400 does, or starts before it at -1, is
  // dropped for the centre while the stored size stays. Values that are no usable numbers give the
  // defaults.
  const TCase cases[] = {
      {"", {745, 468, 267, 266, kShowNormal}},
      {"[Coordinates]\nWidth=800\nHeight=500\nLeft=10\nTop=20\nWindowsState=3\n",
       {800, 500, 10, 20, kShowMaximized}},
      {"[Coordinates]\nWidth=800\nHeight=500\nLeft=600\nTop=20\n",
       {800, 500, 240, 250, kShowNormal}},
      {"[Coordinates]\nWidth=800\nHeight=500\nLeft=-1\nTop=20\n",
       {800, 500, 240, 250, kShowNormal}},
      {"[Coordinates]\nWidth=wide\nHeight=-4\nLeft=x\nTop=\nWindowsState=0\n",
       {745, 468, 267, 266, kShowNormal}},
  };
  for (const TCase& c : cases) {
    WriteSettings(c.settings);
    // Without a check-box area the default top centres the bare height.
    const TDialogCoordinates got = LoadDialogCoordinates(fSettingsFile, {0, 0, 1280, 1000}, 0);
    EXPECT_EQ(got, c.expected) << c.settings << " -> " << got.Width << "x" << got.Height << "+"
                               << got.Left << "+" << got.Top << " " << got.WindowsState;
  }
}

TEST_F(DetailedDialog, TheExpandedWindowsPlaceIsSavedAndReadBack) {
  SetSendModes(TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend);  // area 34
  SetDialogOption(edoShowInDetailedMode, true);
  {
    TDetailedDialog dialog = Open();
    ASSERT_EQ(dialog.CheckBoxAreaHeight(), 34);
    // The height passed in includes the check-box area, but the file keeps it without: 534 - 34 =
    // 500. The stored height thus does not depend on which boxes a dialog shows.
    dialog.Resized(TSizeKind::skRestored, 700, 534);
    dialog.Moved(30, 40);
    dialog.PressOK();
  }
  EXPECT_EQ(ReadLibraryIniString(fSettingsFile, "Coordinates", "Height", ""), "500");
  const TDialogCoordinates back = LoadDialogCoordinates(fSettingsFile, {0, 0, 1280, 1000}, 34);
  EXPECT_EQ(back, (TDialogCoordinates{700, 500, 30, 40, kShowNormal}));

  // A maximised window keeps its normal size and place, and only its state
  // is written.
  {
    TDetailedDialog dialog = Open();
    dialog.Resized(TSizeKind::skRestored, 700, 534);
    dialog.Moved(30, 40);
    dialog.Resized(TSizeKind::skMaximized, 1280, 1000);
    // This move belongs to the maximised window and must not replace the stored 30 and 40.
    dialog.Moved(0, 0);
    dialog.Close();
  }
  EXPECT_EQ(LoadDialogCoordinates(fSettingsFile, {0, 0, 1280, 1000}, 34),
            (TDialogCoordinates{700, 500, 30, 40, kShowMaximized}));
}

TEST_F(DetailedDialog, ACollapsedDialogWritesNoCoordinates) {
  TDetailedDialog dialog = Open();
  dialog.Resized(TSizeKind::skRestored, 400, 200);
  dialog.PressOK();
  // The fallback text "none" tells a missing key from a stored value.
  EXPECT_EQ(ReadLibraryIniString(fSettingsFile, "Coordinates", "Width", "none"), "none");
}

TEST_F(DetailedDialog, ColumnWidthsRoundTripInTheOrderShown) {
  EXPECT_EQ(LoadColumnWidths(fSettingsFile, TListPage::lpModules),
            (std::vector<int32_t>{80, 96, 175, 50, 54, 80, 712}));
  // Eight widths are passed for seven columns; the last one does not come back.
  SaveColumnWidths(fSettingsFile, TListPage::lpModules, {1, 2, 3, 4, 5, 6, 7, 8});
  // Key numbers differ from the order shown: the sixth column is kept under ColMod6 and the
  // seventh under ColMod5.
  EXPECT_EQ(ReadLibraryIniString(fSettingsFile, "Coordinates", "ColMod5", ""), "7");
  EXPECT_EQ(ReadLibraryIniString(fSettingsFile, "Coordinates", "ColMod6", ""), "6");
  EXPECT_EQ(LoadColumnWidths(fSettingsFile, TListPage::lpModules),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  // Saving the module widths leaves the call stack page at its defaults.
  EXPECT_EQ(LoadColumnWidths(fSettingsFile, TListPage::lpCallStack),
            (std::vector<int32_t>{89, 92, 126, 126, 200, 61}));
  // A negative width and one with trailing letters give way to the defaults 134 and 232, while 0
  // is a valid width and is kept.
  WriteSettings("[Coordinates]\nColPro1=-3\nColPro2=12x\nColPro3=0\n");
  EXPECT_EQ(LoadColumnWidths(fSettingsFile, TListPage::lpProcesses),
            (std::vector<int32_t>{48, 134, 232, 0, 57, 47, 52, 330}));
}

}  // namespace
}  // namespace qm::crashreport
