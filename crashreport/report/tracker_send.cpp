// The bug-tracker step of the web channel (see tracker_send.h).
#include "crashreport/report/tracker_send.h"

#include <cstdio>
#include <cstdlib>

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/events_record.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_variables.h"
#include "crashreport/report/dialog_progress.h"
#include "crashreport/report/dialog_view.h"
#include "crashreport/report/http_url.h"
#include "crashreport/report/report_system_facts.h"
#include "crashreport/report/upload_send_state.h"

namespace qm::crashreport {

namespace {

// Runs the web step's tracker upload: SendReportToTracker gathers the exception, options and
// system facts into a TBugPost, lets PostBugReport hold the dialogue over a connection that
// reports to the progress dialog, and turns the result into a return value, a notice or the
// library's last error. The mode picks the tracker kind, and a mode other than the first two falls
// to PhpTracker. The exception fields come from the capture state of the exception being handled,
// so the step has to run while that state is still current.
TTrackerKind KindOf(TWebSendMode Mode) {
  switch (Mode) {
    case TWebSendMode::wsmBugTracker1: return TTrackerKind::CgiTracker;
    case TWebSendMode::wsmBugTracker2: return TTrackerKind::AspTracker;
    default: return TTrackerKind::PhpTracker;
  }
}

// Results without a text of their own share the unknown-error text. srOK and srBugClosed would
// land there too, but ReportTrackerSendError returns before asking for them.
TMessageType ResultText(TSendResult Result) {
  switch (Result) {
    case TSendResult::srInvalidLogin: return TMessageType::mtSend_InvalidLoginMsg;
    case TSendResult::srInvalidSelection: return TMessageType::mtSend_InvalidSelectionMsg;
    case TSendResult::srInvalidSearch: return TMessageType::mtSend_InvalidSearchMsg;
    case TSendResult::srInvalidInsert: return TMessageType::mtSend_InvalidInsertMsg;
    case TSendResult::srInvalidModify: return TMessageType::mtSend_InvalidModifyMsg;
    default: return TMessageType::mtSend_UnknownErrorMsg;
  }
}

// The connection of the dialogue, showing its steps in the send-progress
// dialog.
TTrackerConnectionFactory ProgressConnection(const TCrashModuleOptions& Options) {
  // The lambda and the progress handler inside it hold Options by reference, so the options must
  // outlive both the factory and each connection it makes. SendReportToTracker meets this by using
  // the job's options within one call.
  return [&Options](const std::string& URL, const std::string& Proxy) -> std::unique_ptr<THTTPConnectionBase> {
    auto connection = std::make_unique<THTTPConnection>(URL, Proxy);
    connection->OnProgress = [&Options](TMessageType Text, int Position) {
      SetProgressText(Options.GetExpandedCustomizedText(Text));
      SetProgressPosition(Position);
    };
    // Connects after OnProgress is set, so that progress raised while connecting can reach the
    // dialog. The factory's contract is to hand over a connected connection.
    connection->Connect();
    return connection;
  };
}

TBugPost BugPostOf(const TSendingJob& Job, const std::vector<std::string>& Attachments,
                   const std::vector<std::string>& CustomWebFields) {
  const TCrashModuleOptions& options = *Job.Options;
  TBugPost post;
  post.Version = ApplicationVersion();
  const TCrashExceptionRecord* record = ActiveExceptionRecord();
  // Without an active exception record the class name stays empty and the post is still built.
  post.BugType = record != nullptr ? SafeClassName(record->ExceptionObject) : std::string();
  post.BugText = CurrentExceptionMessage();
  post.BugID = CentralHandlerState().ExceptionIdentifier;
  post.BaseURL =
      BuildTrackerURL(options.WebURL(), options.WebUserID(), options.WebPassword(), std::to_string(options.WebPort()));
  post.ProxyURL = BuildTrackerURL(options.ProxyURL(), options.ProxyUserID(), options.ProxyPassword(),
                                  std::to_string(options.ProxyPort()));
  post.UserName = options.TrakerUserID();
  post.Password = options.TrakerPassword();
  post.ProjectName = ExpandVariables(options.TrakerProject());
  post.Category = ExpandVariables(options.TrakerCategory());
  post.AssignTo = ExpandVariables(options.TrakerAssignTo());
  // A post carries one file: the first attachment goes along and later ones are not sent by this
  // step.
  post.AttachedFile = Attachments.empty() ? std::string() : Attachments.front();
  // Copied first and extended afterwards: the caller's list stays as it was, and the tracker data
  // lines come after the custom web fields, the order TBugPost describes.
  post.CustomFields = CustomWebFields;
  const TSystemFacts facts = GatherSystemFacts(ApplicationFileName());
  AddTrackerCustomFields(post.CustomFields, options.TrakerTrialID(), facts.OSName, facts.OSBuild,
                         options.ReproduceText());
  return post;
}

}  // namespace

std::string BuildTrackerURL(const std::string& URL, const std::string& User, const std::string& Password,
                            const std::string& PortText) {
  std::string result = URL;
  uint16_t port = 0;
  // Empty text leaves the port 0, and so does text that does not start with a number, since
  // strtoul then returns 0. The text "8080" gives 8080.
  if (!PortText.empty()) port = static_cast<uint16_t>(std::strtoul(PortText.c_str(), nullptr, 10));
  AddPortAndLogin(result, User, Password, port);
  return result;
}

void ReportTrackerSendError(TSendResult Result, const THTTPResponse& Response, const TCrashModuleOptions& Options) {
  if (Result == TSendResult::srOK || Result == TSendResult::srBugClosed) return;
  char details[64];
  // The buffer holds just the fixed text and the number, at most 41 characters with an
  // 11-character code. The server's message has no known length, so it is appended as a string
  // below.
  std::snprintf(details, sizeof details, "Error Code: %d\r\nError Message: \"", int(Response.ErrorCode));
  SetLastLibraryError(TCrashLogErrorCode::eeWebTrakerError, Options.GetExpandedCustomizedText(ResultText(Result)) +
                                                                "\r\n\r\n" + details + Response.ErrorMessage + "\"");
}

bool SendReportToTracker(const TSendingJob& Job, const TWebTarget& Target, const std::vector<std::string>& Attachments,
                         std::vector<std::string>& CustomWebFields, bool& SuppressResultMessage) {
  const TCrashModuleOptions& options = *Job.Options;
  THTTPResponse response;
  // Stays in force when an exception leaves the dialogue before a result is assigned, so a throw
  // is reported as an unknown error with the exception's text as its message.
  TSendResult result = TSendResult::srUnknownError;
  try {
    // The factory and the post are built inside the try as well, so a standard exception while
    // gathering the facts ends in the same handler as a connection failure.
    result = PostBugReport(KindOf(Target.Mode), ProgressConnection(options),
                           BugPostOf(Job, Attachments, CustomWebFields), response);
  } catch (const std::exception& error) {
    response.ErrorMessage = error.what();
  }
  // Reached after a normal result and after a caught exception alike, so the progress dialog is
  // gone before the message box below appears.
  CloseProgressDialog();
  if (result == TSendResult::srBugClosed && CurrentExceptionDialogView()->CanShowDialogs()) {
    CurrentExceptionDialogView()->MessageBox(options.GetExpandedCustomizedText(TMessageType::mtSend_BugClosedMsg),
                                             options.GetExpandedCustomizedText(TMessageType::mtInformationMsgCaption),
                                             false);
    // Set once the user has seen the closed-bug notice, so the caller need not add a result
    // message. When dialogs cannot be shown, the flag keeps the caller's value.
    SuppressResultMessage = true;
  }
  ReportTrackerSendError(result, response, options);
  return result == TSendResult::srOK || result == TSendResult::srBugClosed;
}

}  // namespace qm::crashreport
