// The report side's steps in the central handler's table.
#include "crashreport/report/wire_report_steps.h"

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/central_steps.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/report/dialog_report_sections.h"
#include "crashreport/report/dialog_show.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/dispatch_thread.h"
#include "crashreport/report/facts_windows.h"
#include "crashreport/report/report_web_page.h"
#include "crashreport/report/reportfiles_names.h"
#include "crashreport/report/screenshot_capture.h"
#include "crashreport/report/webapp_page.h"
#include "crashreport/report/wire_report_log.h"
#include "crashreport/report/wire_report_texts.h"

namespace qm::crashreport {
namespace {

// The link holds addresses, not values, so a change made on either side is seen by the other at
// once; the duplicate check's result reaches the handler this way. The state object must therefore
// stay in place for as long as the link is in use.
TDialogStateLink LinkToDialogState() {
  TExceptionDialogState& state = ExceptionDialogState();
  TDialogStateLink link;
  link.DialogTypeToShow = &state.DialogTypeToShow;
  link.SendErrorReport = &state.SendErrorReport;
  link.AttachScreenshot = &state.AttachScreenshot;
  link.CopyReportToClipboard = &state.CopyReportToClipboard;
  link.UserCancelled = &state.UserCancelled;
  link.ShownAgain = &state.ShownAgain;
  link.DuplicateReport = &state.DuplicateReport;
  link.TerminateApplication = &state.TerminateApplication;
  link.ErrorCount = &state.ErrorCount;
  return link;
}

// A section inserted into the report reaches what the handler saves,
// writes to the console and copies.
void KeepHandlerReportText() { CentralHandlerState().ReportText = CurrentReportTexts().ReportText; }

// BuildCurrentReportText is installed as it is because it returns the text to the handler. The two
// insert steps return nothing, so they are wrapped to copy the changed text back afterwards;
// copying before the insertion would leave the handler with a text that lacks the new section.
void InstallReportTextSteps(TCentralReportSteps& steps) {
  steps.IdentifierHeaderText = ReportIdentifierHeaderText;
  steps.ExceptionMessageText = [](const void* Obj) { return ExceptionMessageText(ExceptionFactsOfObject(Obj)); };
  steps.BuildReportText = BuildCurrentReportText;
  steps.InsertReportListSection = [](int32_t section, const std::string& caption, const TCrashStringList& list) {
    InsertReportListSection(section, caption, list);
    KeepHandlerReportText();
  };
  steps.InsertReportTextSection = [](int32_t section, const std::string& caption, const std::string& text) {
    InsertReportTextSection(section, caption, text);
    KeepHandlerReportText();
  };
}

// The first two steps deal with their own failures and yield "no duplicate" or an empty version.
// The save has no catch here, so an exception that leaves SaveReportToLogFile goes on to whoever
// runs the step.
void InstallLogSteps(TCentralReportSteps& steps) {
  steps.CountDuplicateInLog = CountCurrentDuplicateInLog;
  steps.LastLoggedApplicationVersion = LastLoggedApplicationVersion;
  steps.SaveReportToLogFile = SaveCurrentReportToLogFile;
}

// The wrapped steps capture nothing and read the options and the handler's state when they run,
// not when they are installed. One installation at start therefore serves later exceptions with
// their own values.
void InstallUserSteps(TCentralReportSteps& steps) {
  steps.RestoreMainWindow = RestoreMainWindow;
  // Without a display nothing is captured and nothing is attached.
  steps.CaptureScreenshot = [] { CaptureScreenshot(TWindowHandle(CentralHandlerState().FocusWindow)); };
  steps.SaveScreenshot = [] { SaveScreenshotPNG(ScreenshotFileName(CurrentOptions())); };
  steps.ReleaseScreenshot = ReleaseScreenshot;
  steps.NoteDialogWorkArea = [] { ExceptionDialogState().DialogWorkArea = ActiveMonitorWorkArea(); };
  // The two messages live in the handler's state and are handed over before the dialog is shown,
  // on the first showing and on repeated ones alike, so that the dialog does not work with texts
  // of an earlier exception.
  steps.ShowExceptionDialog = [](bool firstTime) {
    SetCurrentExceptionMessage(CentralHandlerState().CurrentExceptionMessage);
    SetFilterCustomMessage(CentralHandlerState().FilterCustomMessage);
    ShowExceptionDialog(firstTime, CurrentOptions());
  };
  steps.AskHowToReproduce = [] { AskHowToReproduce(CurrentOptions()); };
  steps.ShowWebErrorPage = [](const std::string& text) {
    ShowWebErrorPage(CentralHandlerState().ConsolePrefix, text, WebErrorOutput(CurrentOptions()));
  };
  steps.CopyTextToClipboard = CopyTextToClipboard;
}

}  // namespace

void InstallCrashReportSteps() {
  // Sending lends its own steps and the facts about the program.
  InstallSendingSteps();
  // The callback edits the table it is given, so entries not assigned here keep what that table
  // already held.
  ChangeCentralReportSteps([](TCentralReportSteps& steps) {
    steps.DialogState = LinkToDialogState();
    InstallReportTextSteps(steps);
    InstallLogSteps(steps);
    InstallUserSteps(steps);
  });
  // A handler may have changed the options or the log: whether the report
  // is a duplicate is asked again after each of its steps.
  HandlingHooks().AfterRaisingThreadStep = [] {
    // Without an active exception there is no identifier to look up, so a step run outside the
    // handling of one leaves DuplicateReport as it is.
    if (ActiveExceptionRecord() != nullptr)
      CountCurrentDuplicateInLog(false);
  };
}

}  // namespace qm::crashreport
