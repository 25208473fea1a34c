// The sending step (see dispatch_send.h).
#include "crashreport/report/dispatch_send.h"

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dispatch_archive.h"
#include "crashreport/report/email_send.h"
#include "crashreport/report/http_multipart.h"
#include "crashreport/report/http_url.h"
#include "crashreport/report/reportfiles_text.h"

namespace qm::crashreport {

namespace {

// Deletes the named files when the step ends, whichever way it ends.
class TTemporaryFiles {
public:
  // Only records the name, so a file can be added before it is created.
  void Add(std::string file) { fFiles.push_back(std::move(file)); }
  // The last added goes first.
  ~TTemporaryFiles() {
    for (auto file = fFiles.rbegin(); file != fFiles.rend(); ++file)
      if (!file->empty()) DeleteFileForced(*file);
  }

private:
  std::vector<std::string> fFiles;
};

uint16_t DefaultPortOf(const TWebTarget& target) {
  if (target.Mode == TWebSendMode::wsmFTP) return 21;
  // FTP mode has already been settled, so an "https" protocol in the URL gives 443 in the
  // remaining modes even when the mode itself is not wsmHTTPS.
  if (target.Mode == TWebSendMode::wsmHTTPS || SameTextAscii(target.Protocol, "https")) return 443;
  return 80;
}

// Without a handler the flag keeps the value the caller gave it, so that value is the default
// answer.
void Notify(const std::function<void(TCrashLogAction, bool&)>& event, TCrashLogAction action, bool& flag) {
  if (event) event(action, flag);
}

void TellOutcome(const TSendingJob& job, const TSendingServices& services, bool sent) {
  if (!services.ShowResultMessage) return;
  const TCrashModuleOptions& options = *job.Options;
  services.ShowResultMessage(
      options.GetExpandedCustomizedText(sent ? TMessageType::mtSend_SuccessMsg : TMessageType::mtSend_FailureMsg),
      options.GetExpandedCustomizedText(TMessageType::mtInformationMsgCaption), sent);
}

}  // namespace

// One state for the whole process, created on first use. PrepareAttachments fills its attachment
// list and the sending steps read it, so the order of those calls matters.
TSendingState& SendingState() {
  static TSendingState state;
  return state;
}

TWebTarget WebTargetFromOptions(const TCrashModuleOptions& Options) {
  TWebTarget target;
  target.Mode = Options.WebSendMode();
  SplitURL(Options.WebURL(), target.Protocol, target.User, target.Password, target.Host, target.Path, target.Port);
  // A port option from 1 to 65535 beats the URL's port; 0 or 70000 leaves the URL's port in place.
  // Only if that is 0 too does the default apply, which needs Mode and Protocol already set.
  if (Options.WebPort() > 0 && Options.WebPort() <= 0xFFFF) target.Port = uint16_t(Options.WebPort());
  if (target.Port == 0) target.Port = DefaultPortOf(target);
  // The options' credentials replace any that SplitURL took from the URL, even when the options
  // are empty.
  target.User = Options.WebUserID();
  target.Password = Options.WebPassword();
  return target;
}

bool PrepareAttachments(const TSendingJob& Job, const TSendingServices& Services, bool ForEMail) {
  std::vector<std::string>& list = SendingState().AttachmentList;
  list.clear();
  BuildAttachmentList(*Job.Options, Job.Sources, ForEMail, list);
  // The handler may change the list, so it runs before missing files are dropped and its own
  // additions are checked as well.
  if (Services.AttachedFilesRequest) Services.AttachedFilesRequest(list);
  std::erase_if(list, [](const std::string& file) { return !FileExists(file); });
  // CreateZipArchive leaves an old file in place when the list is empty. Without this deletion the
  // archive made for the e-mail could go out again as the web attachment.
  DeleteFileForced(Job.TempArchiveFileName);
  const bool written = CreateZipArchive(Job.TempArchiveFileName, Job.Options->ZipPassword(), list);
  // The single files are now inside the archive, so the senders get just this one name.
  list.assign(1, Job.TempArchiveFileName);
  return written;
}

bool SendReportByWeb(const TSendingJob& Job, const TSendingServices& Services, bool& SuppressResultMessage) {
  TSendingState& state = SendingState();
  const TCrashModuleOptions& options = *Job.Options;
  // Set before the event, so sending goes ahead unless a handler clears the flag. Clearing it
  // returns false, which the caller counts as a failed send.
  state.SendStepFlag = true;
  Notify(Services.NotifyAction, TCrashLogAction::atSendingWebMessage, state.SendStepFlag);
  if (!state.SendStepFlag) return false;
  const bool modalProgress = !options.CommonSendOptions().Contains(TCommonSendOption::sndSendInSeparatedThread);
  bool result = false;
  do {
    state.SendStepFlag = false;
    if (Services.StartSendProgressDialog) Services.StartSendProgressDialog(modalProgress);
    // Built anew in each round, so a retry uses the options as they stand then.
    const TWebTarget target = WebTargetFromOptions(options);
    // With no send service the result is false, and the error path below runs as for a failed
    // attempt.
    result = Services.AttemptWebSend &&
             Services.AttemptWebSend(Job, target, state.AttachmentList, state.CustomWebFields, SuppressResultMessage);
    state.SendStepFlag = result;
    // Cleared before the error event, so only its handler can ask for another round; without one
    // the loop ends after a single attempt.
    state.SendRetryFlag = false;
    if (!state.SendStepFlag) Notify(Services.NotifyError, TCrashLogAction::atSentWebMessage, state.SendRetryFlag);
  } while (state.SendRetryFlag);
  // The handler gets the state flag, not result, so changing it does not alter what is returned.
  Notify(Services.NotifyAction, TCrashLogAction::atSentWebMessage, state.SendStepFlag);
  return result;
}

bool SendReportByConfiguredModes(const TSendingJob& Job, const TSendingServices& Services) {
  TSendingState& state = SendingState();
  const TCrashModuleOptions& options = *Job.Options;
  bool suppressResultMessage = false;
  state.SendStepFlag = true;
  state.AttachmentList.clear();
  state.CustomWebFields.clear();
  ClearLastLibraryError();

  // Names are registered as the step goes along and deleted when this object is destroyed, after
  // the archive has been kept or given up below.
  TTemporaryFiles temporaries;
  temporaries.Add(Job.TempArchiveFileName);
  SaveLogTextCopy(Job.Sources.TempReportFileName, Job.LogTextToSend);
  temporaries.Add(Job.Sources.TempReportFileName);
  // For a CGI application the saved page is left on disk.
  if (!Job.IsCGIApplication) temporaries.Add(Job.Sources.LastHTMLPageAttachmentName);
  temporaries.Add(Job.Sources.XMLLogCopyFileName);
  SaveLastHTMLPage(Job.Sources.LastHTMLPageAttachmentName, Job.LastHTMLPageText);
  SaveXMLLogCopy(Job.Sources.TempReportFileName, Job.Sources.XMLLogCopyFileName, "");

  const bool emailMode = options.EMailSendMode() != TEmailSendMode::esmNoSend;
  const bool webMode = options.WebSendMode() != TWebSendMode::wsmNoSend;
  // With no channel configured this stays true, so the failure handling below is skipped.
  bool result = true;
  if (emailMode) {
    PrepareAttachments(Job, Services, true);
    const bool sent = Services.SendByEmail && Services.SendByEmail(Job, state.AttachmentList);
    // The e-mail outcome is only recorded, so a failure does not stop the web sending; both
    // channels must succeed for a true result.
    result = result && sent;
  }
  if (webMode) {
    // After an e-mail the archive and the list are still there and are reused. They are rebuilt
    // for the web only if AppendLogs is set or no e-mail was configured.
    if (!emailMode || options.AppendLogs()) PrepareAttachments(Job, Services, false);
    const bool sent = SendReportByWeb(Job, Services, suppressResultMessage);
    result = result && sent;
  }
  if (!result && options.BehaviourOptions().Contains(TBehaviourOption::boCopyLogInCaseOfError) &&
      Services.CopyTextToClipboard)
    Services.CopyTextToClipboard(Job.ReportText);
  // Nothing was sent when no channel is configured, so there is no outcome
  // to tell.
  if ((emailMode || webMode) && options.CommonSendOptions().Contains(TCommonSendOption::sndShowSuccessFailureMsg) &&
      !suppressResultMessage)
    TellOutcome(Job, Services, result);
  // This has to happen before the function returns, because the temporary archive is deleted then.
  // KeepArchive moves it to its kept name first.
  if (!result && options.BehaviourOptions().Contains(TBehaviourOption::boSaveCompressedCopyInCaseOfError) &&
      !Job.KeptArchiveFileName.empty()) {
    KeepArchive(Job.TempArchiveFileName, Job.KeptArchiveFileName);
    // Pruning comes after the move, so the new archive counts towards the limit. It also runs when
    // KeepArchive failed.
    DeleteOldArchives(ExtractFilePath(Job.KeptArchiveFileName));
  }
  return result;
}

}  // namespace qm::crashreport
