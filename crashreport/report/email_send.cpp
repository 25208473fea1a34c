// The e-mail step with its events and retries (see email_send.h).
#include "crashreport/report/email_send.h"

#include <fstream>

#include "crashreport/capture/options_module.h"
#include "crashreport/report/email_client.h"

namespace qm::crashreport {

namespace {

// The appending, the end check and the saved copy share this one constant, so they agree on what
// closes a log text.
const std::string kReportSeparator = "\r\n\r\n\r\n";

// One attempt through the channel the options name; none names no channel.
bool AttemptEmail(TEmailSendStep& step, const TCrashModuleOptions& options) {
  // This mode counts as a failed attempt, so the caller raises the error event for it too.
  if (options.EMailSendMode() == TEmailSendMode::esmNoSend) return false;
  std::string message = options.EMailMessage() + AppendedLogText(options.AppendLogs(), step.LogTextToSend);
  if (IsSMTPSendMode(options.EMailSendMode())) {
    // The dialog is asked to be modal exactly when sending does not run in a separate thread.
    if (step.StartSendProgressDialog)
      step.StartSendProgressDialog(!options.CommonSendOptions().Contains(TCommonSendOption::sndSendInSeparatedThread));
    // The attachments go in as FileList and Files stays empty. In server mode the host, port, user
    // and password given here are replaced before use.
    return SendSMTPToRecipients(step.Context, options.EMailSendMode() == TEmailSendMode::esmSMTPServer,
                                options.SMTPFrom(), options.SMTPHost(), options.SMTPPort(), options.SMTPUserID(),
                                options.SMTPPassword(), options.EMailAddresses(), options.EMailSubject(), message, {},
                                step.Attachments);
  }
  TPosixSpawner own_spawner;
  TProcessSpawner& spawner = step.Spawner ? *step.Spawner : own_spawner;
  // The "mailto:" fall-back runs only when the first way returns false. It gets the plain message
  // and the current report separately, not the message with the log text appended.
  return SendMailClientMessage(spawner, options.EMailAddresses(), options.EMailSubject(), message, {},
                               step.Attachments) ||
         SendMailtoShell(spawner, options.EMailAddresses(), options.EMailSubject(), options.EMailMessage(),
                         step.CurrentReportText);
}

}  // namespace

bool IsSMTPSendMode(TEmailSendMode Mode) {
  return Mode == TEmailSendMode::esmSMTPClient || Mode == TEmailSendMode::esmSMTPServer;
}

bool EndsWithReportSeparator(const std::string& Text) {
  // The size test must come first, as the subtraction would wrap around for a text shorter than
  // the separator.
  return Text.size() >= kReportSeparator.size() &&
         Text.compare(Text.size() - kReportSeparator.size(), kReportSeparator.size(), kReportSeparator) == 0;
}

std::string AppendedLogText(bool AppendLogs, const std::string& LogTextToSend) {
  return AppendLogs ? kReportSeparator + LogTextToSend : std::string();
}

bool SendReportByEmail(TEmailSendStep& Step) {
  Step.SendStepFlag = true;
  if (Step.NotifySendingEmail) Step.NotifySendingEmail(Step.SendStepFlag);
  if (!Step.SendStepFlag) return false;
  do {
    // Null Options fail the attempt without a channel being tried.
    Step.SendStepFlag = Step.Options != nullptr && AttemptEmail(Step, *Step.Options);
    // Cleared before the error event, so the loop ends unless the handler sets it during this very
    // attempt.
    Step.SendRetryFlag = false;
    if (!Step.SendStepFlag && Step.NotifyEmailError) Step.NotifyEmailError(Step.SendRetryFlag);
  } while (Step.SendRetryFlag);
  // Taken before the last event: a handler that changes the flag alters Step but not the returned
  // result. That event follows a failed sending as well.
  bool result = Step.SendStepFlag;
  if (Step.NotifyEmailSent) Step.NotifyEmailSent(Step.SendStepFlag);
  return result;
}

void SaveLogTextCopy(const std::string& Path, const std::string& LogTextToSend) {
  if (Path.empty()) return;
  std::ofstream file(Path, std::ios::binary | std::ios::trunc);
  file << LogTextToSend;
  if (!EndsWithReportSeparator(LogTextToSend)) file << kReportSeparator;
}

}  // namespace qm::crashreport
