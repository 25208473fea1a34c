// The files around a report: the temporary copies that go with a report
// when it is sent, the list of files to attach, and the names under which
// files are uploaded.
//
// Temporary files live in a private folder of this process (mode 0700),
// not under fixed names in the shared temporary folder, where two running
// programs would overwrite each other's files and a planted link could
// redirect the writes. The names are empty when that folder cannot be made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

class TCrashModuleOptions;

// The private folder with a trailing separator; empty when it cannot be made.
std::string ReportTempFolder();

// The copy of the report text to send: the log file's name in the folder.
std::string TempReportFileName(const std::string& logFilePath);
// Its XML form; empty unless the options send an XML copy of the log.
std::string XMLLogCopyFileName(const TCrashModuleOptions& options, const std::string& logFilePath);
// Empty unless the options send a screenshot.
std::string ScreenshotFileName(const TCrashModuleOptions& options);
// Empty unless the options send the last HTML page.
std::string LastHTMLPageFileName(const TCrashModuleOptions& options);
std::string TempArchiveFileName();
// The options hand-over file of one module of this process.
std::string TempProcessFileName(uintptr_t moduleInstance);

// What a report's attachments are made of, as the handler knows them.
struct TAttachmentSources {
  std::string TempReportFileName;
  std::string ScreenshotAttachmentName;    // empty when no screenshot goes
  std::string LastHTMLPageAttachmentName;  // empty when no page goes
  std::string XMLLogCopyFileName;
};

// The screenshot file when the user keeps the screenshot attached.
std::string ScreenshotAttachmentName(const TCrashModuleOptions& options, bool attachScreenshot);
// The page file when there is a page to attach.
std::string LastHTMLPageAttachmentName(const TCrashModuleOptions& options, const std::string& pageToAttach);

// The option's attached files (split at ";", trimmed, blanks dropped), then
// the report copy (always for the web; for e-mail unless the logs are
// appended to the message), the screenshot, the last HTML page and the XML
// copy when named; every entry with its variables expanded.
void BuildAttachmentList(const TCrashModuleOptions& options, const TAttachmentSources& sources, bool ForEMail,
                         std::vector<std::string>& List);

// The file's name without folder, with "__" and the computer name (with the
// characters a file name cannot hold replaced) and/or
// "__" and the exception time ("yyyymmddhhnnss") put before its extension
// as the send options ask.
std::string UploadFileName(const TCrashModuleOptions& options, const std::string& path,
                           const std::string& computerName, platform::TDateTime exceptionTime);

}  // namespace qm::crashreport
