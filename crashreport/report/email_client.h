// Handing the report to the user's own e-mail program: the desktop's e-mail
// opener is started with the recipients, subject, body and attachments as
// separate arguments; when that fails, a "mailto:" URL is opened instead
// (without attachments, with the report in the body). Failures become the
// library's last error; nothing is thrown.
#pragma once

#include <string>
#include <vector>

#include "crashreport/report/email_spawner.h"

namespace qm::crashreport {

inline constexpr const char* kEmailOpener = "xdg-email";
inline constexpr const char* kURLOpener = "xdg-open";

// The opener's arguments: subject, body, one "--attach" per existing file
// (Files, then FileList), then the recipients. Recipients that would read
// as options (a leading "-") are left out.
std::vector<std::string> MailClientArguments(const std::vector<std::string>& Recipients, const std::string& Subject,
                                             const std::string& Body, const std::vector<std::string>& Files,
                                             const std::vector<std::string>& FileList);

// Subject and Body have their %NAME% variables expanded. True when the
// opener ran and ended with exit status 0.
bool SendMailClientMessage(TProcessSpawner& Spawner, const std::string& Recipients, const std::string& Subject,
                           const std::string& Body, const std::vector<std::string>& Files,
                           const std::vector<std::string>& FileList);
// The same with the files given as one text separated by "," or ";".
bool SendMailClientMessageFileList(TProcessSpawner& Spawner, const std::string& Recipients,
                                   const std::string& Subject, const std::string& Body, const std::string& FileNames);

// "mailto:<Address>?Subject=<subject>&Body=<body, three line breaks and the
// report>", escaped with MailtoEscape.
std::string MailtoURL(const std::string& Address, const std::string& Subject, const std::string& Body,
                      const std::string& ReportText);
// Opens MailtoURL; true when the opener could be started and waited for.
bool SendMailtoShell(TProcessSpawner& Spawner, const std::string& Address, const std::string& Subject,
                     const std::string& Body, const std::string& ReportText);

}  // namespace qm::crashreport
