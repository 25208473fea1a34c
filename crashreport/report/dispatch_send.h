// The sending step of a report: the temporary files that go with it, its
// attachments packed into one archive, the e-mail channel and then the web
// channel (upload or bug tracker), each wrapped in the library's action and
// error events, the outcome told to the user, and on failure the report
// put on the clipboard and its archive kept. Temporary files are removed
// whatever happened.
//
// The channels, events and user-facing effects are reached through
// TSendingServices, so that the order and the flags of the step can be
// followed with fakes; dispatch_services.h gives the library's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/capture/events_record.h"
#include "crashreport/capture/options_enums.h"
#include "crashreport/report/reportfiles_names.h"
#include "crashreport/report/upload_report.h"

namespace qm::crashreport {

class TCrashModuleOptions;

// What one sending works on: the options of the exception's module and the
// texts and file names of its report.
struct TSendingJob {
  const TCrashModuleOptions* Options = nullptr;
  std::string ReportText;       // the report, for the clipboard
  std::string LogTextToSend;    // the report (or the whole log) that is sent
  std::string LastHTMLPageText;  // the program's last web page, when one goes
  TAttachmentSources Sources;   // the temporary report file and the other attachments
  std::string TempArchiveFileName;
  std::string KeptArchiveFileName;
  // What the upload names of the attachments are made of.
  std::string ComputerName;
  platform::TDateTime ExceptionTime = 0;
  // A CGI program leaves its last HTML page file in place.
  bool IsCGIApplication = false;
};

// The web target as the web step hands it to a channel: the URL split,
// with port, user and password taken from the options.
struct TWebTarget {
  TWebSendMode Mode = TWebSendMode::wsmNoSend;
  std::string Protocol;
  std::string Host;
  std::string Path;
  std::string User;
  std::string Password;
  uint16_t Port = 0;
};

struct TSendingServices {
  // The library's events, run where its events must run.
  std::function<void(TCrashLogAction Action, bool& Execute)> NotifyAction;
  std::function<void(TCrashLogAction Action, bool& Retry)> NotifyError;
  std::function<void(std::vector<std::string>& Files)> AttachedFilesRequest;
  // The whole e-mail step with its own events and retries.
  std::function<bool(const TSendingJob& Job, const std::vector<std::string>& Attachments)> SendByEmail;
  // One attempt of the web channel. A failed attempt has recorded the
  // library's last error; SuppressResultMessage is set by a channel that
  // told the user itself.
  std::function<bool(const TSendingJob& Job, const TWebTarget& Target, const std::vector<std::string>& Attachments,
                     std::vector<std::string>& CustomWebFields, bool& SuppressResultMessage)>
      AttemptWebSend;
  std::function<void(bool Modal)> StartSendProgressDialog;
  std::function<void(const std::string& Text)> CopyTextToClipboard;
  std::function<void(const std::string& Text, const std::string& Caption, bool Success)> ShowResultMessage;
};

// The flags and lists the sending step shares with the events and
// channels; one set per process, touched only under HandlerLock.
struct TSendingState {
  bool SendStepFlag = false;
  bool SendRetryFlag = false;
  std::vector<std::string> AttachmentList;
  std::vector<std::string> CustomWebFields;
};
TSendingState& SendingState();

// The whole sending step; true when every configured channel delivered.
bool SendReportByConfiguredModes(const TSendingJob& Job, const TSendingServices& Services);

// Fills the attachment list, lets handlers add to it, drops files that do
// not exist, zips the rest into the temporary archive and leaves the
// archive's path as the list's only line. An archive left from an earlier
// preparation is removed first, so that it is never sent in place of this
// one. True when an archive was written.
bool PrepareAttachments(const TSendingJob& Job, const TSendingServices& Services, bool ForEMail);

// The web channel's step: the "sending" event may veto it; an attempt is
// repeated while the error event asks for it; the "sent" event follows the
// last attempt. True when the last attempt succeeded.
bool SendReportByWeb(const TSendingJob& Job, const TSendingServices& Services, bool& SuppressResultMessage);

// The web URL split and overridden by the options' port, user and password;
// a port of 0 in both takes the usual one of the mode (or of an "https"
// tracker URL).
TWebTarget WebTargetFromOptions(const TCrashModuleOptions& Options);

}  // namespace qm::crashreport
