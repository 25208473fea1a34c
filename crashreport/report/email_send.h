// The e-mail step of the sending of a report: the action and error events
// around it, the retries a handler asks for, and the choice of channel by
// the module's EMailSendMode (the library's own SMTP to the configured
// server, SMTP straight to the recipients' mail exchangers, or the user's
// e-mail program with a "mailto:" URL as fall-back). Also the temporary
// copy of the report text that the sending step attaches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/options_enums.h"
#include "crashreport/report/email_smtp.h"
#include "crashreport/report/email_spawner.h"

namespace qm::crashreport {

class TCrashModuleOptions;

struct TEmailSendStep {
  // The options of the module, read afresh for every attempt.
  const TCrashModuleOptions* Options = nullptr;
  // The report just built, and the log text to send (the report, or the
  // whole log when the options ask for it).
  std::string CurrentReportText;
  std::string LogTextToSend;
  std::vector<std::string> Attachments;

  TEmailContext Context;
  TProcessSpawner* Spawner = nullptr;  // the desktop's programs; a TPosixSpawner when null

  // The library's events: the action events may clear Execute to stop the
  // step, the error event may set Retry to try again.
  std::function<void(bool& Execute)> NotifySendingEmail;
  std::function<void(bool& Execute)> NotifyEmailSent;
  std::function<void(bool& Retry)> NotifyEmailError;
  std::function<void(bool Modal)> StartSendProgressDialog;

  // The sending step's flags, as the events last left them.
  bool SendStepFlag = false;
  bool SendRetryFlag = false;
};

bool IsSMTPSendMode(TEmailSendMode Mode);
// Whether Text ends with three CR LF pairs.
bool EndsWithReportSeparator(const std::string& Text);
// Three CR LF pairs and the log text when AppendLogs is set; else empty.
std::string AppendedLogText(bool AppendLogs, const std::string& LogTextToSend);

bool SendReportByEmail(TEmailSendStep& Step);

// Writes the log text to send, ended by three CR LF pairs, to Path (the
// library's temporary report file); errors are ignored, as the copy is
// only an attachment.
void SaveLogTextCopy(const std::string& Path, const std::string& LogTextToSend);

}  // namespace qm::crashreport
