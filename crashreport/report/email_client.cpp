// The e-mail program and mailto channels (see email_client.h).
#include "crashreport/report/email_client.h"

#include <cerrno>
#include <cstring>

#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/utils_variables.h"
#include "crashreport/report/email_message.h"
#include "crashreport/report/http_multipart.h"

namespace qm::crashreport {

// Runs the desktop's e-mail or URL opener through the caller's spawner and turns failures into the
// library's last error. SendMailClientMessageFileList splits its file text and passes on to
// SendMailClientMessage, which splits the recipients, expands variables and gets its argument list
// from MailClientArguments. SendMailtoShell is a separate path that carries everything in one URL
// from MailtoURL. Variables are expanded in the sending functions, so the two builders take their
// texts as final.
std::vector<std::string> MailClientArguments(const std::vector<std::string>& Recipients, const std::string& Subject,
                                             const std::string& Body, const std::vector<std::string>& Files,
                                             const std::vector<std::string>& FileList) {
  std::vector<std::string> arguments = {kEmailOpener, "--utf8", "--subject", Subject, "--body", Body};
  for (const auto* names : {&Files, &FileList})
    for (const std::string& file : *names)
      if (FileExists(file)) arguments.insert(arguments.end(), {"--attach", file});
  for (const std::string& recipient : Recipients)
    if (!recipient.empty() && recipient[0] != '-') arguments.push_back(recipient);
  return arguments;
}

bool SendMailClientMessage(TProcessSpawner& Spawner, const std::string& Recipients, const std::string& Subject,
                           const std::string& Body, const std::vector<std::string>& Files,
                           const std::vector<std::string>& FileList) {
  std::vector<std::string> arguments = MailClientArguments(SplitRecipients(Recipients), ExpandVariables(Subject),
                                                           ExpandVariables(Body), Files, FileList);
  // Starts as a failure value, so a spawner that reports success must also set it to 0 for the
  // message to count as sent.
  int exit_code = -1;
  if (!Spawner.RunAndWait(arguments, exit_code)) {
    SetLastLibraryError(TCrashLogErrorCode::eeEmailMAPIError, "Cannot start the e-mail program.");
    return false;
  }
  if (exit_code != 0) {
    SetLastLibraryError(TCrashLogErrorCode::eeEmailMAPIError, "Cannot send the message with the e-mail program.");
    return false;
  }
  return true;
}

bool SendMailClientMessageFileList(TProcessSpawner& Spawner, const std::string& Recipients,
                                   const std::string& Subject, const std::string& Body, const std::string& FileNames) {
  // The recipient splitter serves for files too, as the separators are the same: "a.txt; b.txt"
  // becomes two trimmed names.
  return SendMailClientMessage(Spawner, Recipients, Subject, Body, {}, SplitRecipients(FileNames));
}

std::string MailtoURL(const std::string& Address, const std::string& Subject, const std::string& Body,
                      const std::string& ReportText) {
  // Escaping keeps a "&" in the subject from starting a new URL field, and turns each line break
  // into %0D%0A.
  return "mailto:" + Address + "?Subject=" + MailtoEscape(Subject) + "&Body=" +
         MailtoEscape(Body + "\r\n\r\n\r\n" + ReportText);
}

bool SendMailtoShell(TProcessSpawner& Spawner, const std::string& Address, const std::string& Subject,
                     const std::string& Body, const std::string& ReportText) {
  std::string url = MailtoURL(Address, ExpandVariables(Subject), ExpandVariables(Body), ReportText);
  int exit_code = -1;
  // Cleared first, so that a nonzero value after a failed start comes from this call; zero selects
  // the general text below.
  errno = 0;
  if (!Spawner.RunAndWait({kURLOpener, url}, exit_code)) {
    // Saved at once, because later library calls may change errno.
    int code = errno;
    SetLastLibraryError(TCrashLogErrorCode::eeEmailShellError,
                        code != 0 ? std::strerror(code) : "Cannot start the program " + std::string(kURLOpener) + ".");
    return false;
  }
  return true;
}

}  // namespace qm::crashreport
