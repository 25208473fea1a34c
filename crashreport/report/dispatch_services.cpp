// The library's own sending job and services (see dispatch_services.h).
#include "crashreport/report/dispatch_services.h"

#include <unistd.h>

#include <mutex>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/events_modules.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_variables.h"
#include "crashreport/report/dialog_progress.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/dialog_view.h"
#include "crashreport/report/dispatch_archive.h"
#include "crashreport/report/email_send.h"
#include "crashreport/report/facts_windows.h"
#include "crashreport/report/report_system_facts.h"
#include "crashreport/report/tracker_send.h"
#include "crashreport/report/webapp_detect.h"
#include "crashreport/report/wire_report_log.h"

namespace qm::crashreport {

namespace {

// Supplies the real job and the callbacks that the sending step runs on. CurrentSendingJob gathers
// texts, file names and the host name into one job, while DefaultSendingServices ties the
// callbacks to events, dialogs and channels. A web attempt goes to UploadByWeb for HTTP, HTTPS and
// FTP, and for a tracker mode to the installed tracker step, which has its own lock because it can
// be replaced at run time. The e-mail and upload functions copy the job into a step structure, run
// it and copy back what the sending shares with its caller.
std::mutex& TrackerLock() {
  static std::mutex lock;
  return lock;
}
// Starts out as SendReportToTracker. The reference gives direct access to the shared function
// object, so TrackerLock must be held while it is read or assigned.
TTrackerSendStep& TrackerStep() {
  static TTrackerSendStep step = SendReportToTracker;
  return step;
}

// The buffer is zeroed and gethostname gets one byte less than its size, so a name cut to fit
// still ends in a zero byte. A failure gives an empty name.
std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The returned function refers to the job instead of copying it, so the job must outlive every
// step that holds the namer.
std::function<std::string(const std::string&)> UploadNamer(const TSendingJob& job) {
  return [&job](const std::string& file) {
    return UploadFileName(*job.Options, file, job.ComputerName, job.ExceptionTime);
  };
}

// The request function takes no arguments, so the list travels through the shared event list:
// copied in, changed by the handlers, copied out. The request must have finished when
// RunInRaisingThread returns, or the copy back would miss its changes.
void RequestList(TCrashStringList& eventList, void (*request)(), std::vector<std::string>& list) {
  eventList = list;
  RunInRaisingThread(request);
  list = eventList;
}

bool SendByEmail(const TSendingJob& job, const std::vector<std::string>& attachments) {
  const TCrashModuleOptions& options = *job.Options;
  TEmailSendStep step;
  step.Options = &options;
  step.CurrentReportText = job.ReportText;
  step.LogTextToSend = job.LogTextToSend;
  step.Attachments = attachments;
  step.Context.ShowProgressStep = [&options](TMessageType text) {
    ShowProgressStep(options.GetExpandedCustomizedText(text));
  };
  step.Context.SetProgressPosition = [](int percent) { SetProgressPosition(percent); };
  step.Context.SetMessageCounters = [](int current, int count) { SetProgressSteps(current, count); };
  step.Context.PumpProgressMessages = [] { PumpProgressMessages(); };
  step.Context.CloseProgressDialog = [] { CloseProgressDialog(); };
  // Taken from the option, not from the state of a window.
  step.Context.ProgressDialogOpen = options.CommonSendOptions().Contains(TCommonSendOption::sndShowSendDialog);
  step.Context.DefaultSenderName = SenderDisplayName();
  step.Context.UploadFileName = UploadNamer(job);
  step.NotifySendingEmail = [](bool& execute) { FireExceptionAction(TCrashLogAction::atSendingEmail, execute); };
  step.NotifyEmailSent = [](bool& execute) { FireExceptionAction(TCrashLogAction::atSentEmail, execute); };
  step.NotifyEmailError = [](bool& retry) { FireExceptionError(TCrashLogAction::atSentEmail, retry); };
  step.StartSendProgressDialog = [&options](bool modal) { StartSendProgressDialog(modal, options); };
  const bool sent = SendReportByEmail(step);
  // The e-mail step works on its own flag, so the value is copied to the shared state here, after
  // a failed send as well as a good one.
  SendingState().SendStepFlag = step.SendStepFlag;
  return sent;
}

bool UploadByWeb(const TSendingJob& job, const TWebTarget& target, const std::vector<std::string>& attachments,
                 std::vector<std::string>& customWebFields) {
  TWebSendStep step;
  step.Mode = target.Mode;
  step.Host = target.Host;
  step.Path = target.Path;
  step.User = target.User;
  step.Password = target.Password;
  step.Port = target.Port;
  step.Proxy = UploadProxyFromOptions(*job.Options);
  step.Attachments = attachments;
  // The step gets a copy of the fields and the caller's list is overwritten from it after the
  // send. Fields added by the event handlers therefore reach the caller even when the upload
  // failed.
  step.CustomWebFields = customWebFields;
  step.UploadFileName = UploadNamer(job);
  step.CustomWebFieldsRequest = [](std::vector<std::string>& fields) {
    RequestList(EventArguments().WebFieldsList, CallCustomWebFieldsRequestInModules, fields);
  };
  step.Progress = [](TUploadProgressKind kind, uint32_t total, uint32_t done) {
    SendProgressCallback(int32_t(kind), total, done);
  };
  step.CloseProgressDialog = [] { CloseProgressDialog(); };
  // HTTP and HTTPS share one function, with step.Mode carrying the difference; FTP has its own.
  const bool sent = target.Mode == TWebSendMode::wsmFTP ? SendReportByFTP(step) : SendReportByHTTP(step);
  customWebFields = step.CustomWebFields;
  return sent;
}

bool AttemptWebSend(const TSendingJob& job, const TWebTarget& target, const std::vector<std::string>& attachments,
                    std::vector<std::string>& customWebFields, bool& suppressResultMessage) {
  switch (target.Mode) {
    case TWebSendMode::wsmHTTP:
    case TWebSendMode::wsmHTTPS:
    case TWebSendMode::wsmFTP: return UploadByWeb(job, target, attachments, customWebFields);
    case TWebSendMode::wsmNoSend: return false;
    // Every mode not named above counts as a bug tracker, so a new upload mode needs its own case
    // or it would end up in the tracker step.
    default: break;
  }
  TTrackerSendStep tracker;
  {
    // Only the copy is made under the lock. The send itself may take long, and a step that called
    // SetTrackerSendStep while the lock was held would block on itself.
    std::lock_guard<std::mutex> hold(TrackerLock());
    tracker = TrackerStep();
  }
  // Uploads ask for the custom fields from inside their step through CustomWebFieldsRequest; a
  // tracker step receives them already filled in.
  RequestList(EventArguments().WebFieldsList, CallCustomWebFieldsRequestInModules, customWebFields);
  // The step is empty when SetTrackerSendStep was given an empty function. The attempt then fails
  // with a recorded error, so the caller has a reason to show.
  if (tracker) return tracker(job, target, attachments, customWebFields, suppressResultMessage);
  SetLastLibraryError(TCrashLogErrorCode::eeWebTrakerError, "Tracker: no bug-tracker channel is available.");
  return false;
}

void ShowResultMessage(const std::string& text, const std::string& caption, bool) {
  CurrentExceptionDialogView()->MessageBox(text, caption, false);
}

}  // namespace

// An attempt already running keeps the step it copied; the new one counts from the next attempt
// on.
void SetTrackerSendStep(TTrackerSendStep Step) {
  std::lock_guard<std::mutex> hold(TrackerLock());
  TrackerStep() = std::move(Step);
}

// The texts are copied into the job, but the options are only pointed at, so Options must stay
// alive as long as the job is used.
TSendingJob CurrentSendingJob(const TCrashModuleOptions& Options) {
  TSendingJob job;
  job.Options = &Options;
  const TCentralHandlerState& state = CentralHandlerState();
  const TReportTexts& texts = CurrentReportTexts();
  job.ReportText = state.ReportText;
  // The separate copy of the report text takes precedence for sending; the clipboard text above
  // always comes from the handler state.
  job.LogTextToSend = texts.ReportTextCopy.empty() ? state.ReportText : texts.ReportTextCopy;
  const std::string logFile = ExpandVariables(Options.OutputLogFile(""));
  job.Sources.TempReportFileName = TempReportFileName(logFile);
  job.Sources.ScreenshotAttachmentName = ScreenshotAttachmentName(Options, ExceptionDialogState().AttachScreenshot);
  job.Sources.LastHTMLPageAttachmentName = LastHTMLPageAttachmentName(Options, job.LastHTMLPageText);
  job.Sources.XMLLogCopyFileName = XMLLogCopyFileName(Options, logFile);
  job.TempArchiveFileName = TempArchiveFileName();
  job.ComputerName = HostName();
  job.ExceptionTime = state.HandlerStartTime;
  // Built from the temporary archive name, the computer name and the time, so those three must be
  // set before this line.
  job.KeptArchiveFileName = KeptArchiveFileName(Options, job.TempArchiveFileName, job.ComputerName, job.ExceptionTime);
  job.IsCGIApplication = IsCGIApplication();
  return job;
}

TSendingServices DefaultSendingServices() {
  TSendingServices services;
  services.NotifyAction = FireExceptionAction;
  services.NotifyError = FireExceptionError;
  services.AttachedFilesRequest = [](std::vector<std::string>& files) {
    RequestList(EventArguments().AttachedFilesList, CallAttachedFilesRequestInModules, files);
  };
  services.SendByEmail = SendByEmail;
  services.AttemptWebSend = AttemptWebSend;
  // The options are looked up when the dialog starts, not when the services are built, unlike the
  // e-mail step, which uses the options of its job.
  services.StartSendProgressDialog = [](bool modal) { StartSendProgressDialog(modal, CurrentOptions()); };
  services.CopyTextToClipboard = CopyTextToClipboard;
  services.ShowResultMessage = ShowResultMessage;
  return services;
}

}  // namespace qm::crashreport
