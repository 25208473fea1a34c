// Temporary file names, the attachment list and upload names.
#include "crashreport/report/reportfiles_names.h"

#include <unistd.h>

#include <cstdio>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_variables.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

// Works out where a report's temporary files go, which files are attached and what an uploaded
// file is called. Temporary names pass through InTempFolder and are empty when there is no private
// folder; for the optional files an empty name can also mean that the options don't ask for them.
// Callers therefore have to test for an empty name before using it. BuildAttachmentList picks from
// names gathered beforehand, and UploadFileName needs no folder at all.
bool Sends(const TCrashModuleOptions& options, TCommonSendOption option) {
  return options.CommonSendOptions().Contains(option);
}

std::string InTempFolder(const std::string& name) {
  const std::string folder = ReportTempFolder();
  // Joined without adding a separator, so the folder must already end in one. With no folder the
  // result is empty rather than a bare name, which would point into the current directory.
  return folder.empty() ? std::string() : folder + name;
}

// name + "__" + addition, before the extension.
std::string WithSuffix(const std::string& name, const std::string& addition) {
  const std::string extension = ExtractFileExt(name);
  // "bugs.log" with "PC1" becomes "bugs__PC1.log"; a name without an extension gets the suffix at
  // its end.
  return name.substr(0, name.size() - extension.size()) + "__" + addition + extension;
}

std::string TimeStamp(platform::TDateTime time) {
  const platform::TDateParts parts = platform::DecodeDateTime(time);
  // Zero-padded fields from year down to second make 14 characters for a four-digit year, so such
  // stamps sort by time as plain text.
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", parts.year, parts.month, parts.day, parts.hour,
                parts.minute, parts.second);
  return text;
}

}  // namespace

std::string ReportTempFolder() {
  const std::string& folder = platform::PrivateTempFolder();
  // Tested before the separator is added, so that a missing folder stays empty and callers can
  // recognise it.
  return folder.empty() ? std::string() : WithTrailingBackslash(folder);
}

std::string TempReportFileName(const std::string& logFilePath) {
  return InTempFolder(ExtractFileName(logFilePath));
}

std::string XMLLogCopyFileName(const TCrashModuleOptions& options, const std::string& logFilePath) {
  if (!Sends(options, TCommonSendOption::sndSendXMLLogCopy)) return {};
  // Takes the log's own name with the extension replaced: "app.log" gives "app.xml" in the
  // temporary folder.
  return InTempFolder(ChangeFileExt(ExtractFileName(logFilePath), ".xml"));
}

std::string ScreenshotFileName(const TCrashModuleOptions& options) {
  return Sends(options, TCommonSendOption::sndSendScreenshot) ? InTempFolder("Screenshot.png") : std::string();
}

std::string LastHTMLPageFileName(const TCrashModuleOptions& options) {
  return Sends(options, TCommonSendOption::sndSendLastHTMLPage) ? InTempFolder("LastHTMLPage.html")
                                                                : std::string();
}

std::string TempArchiveFileName() { return InTempFolder("BugReport.zip"); }

std::string TempProcessFileName(uintptr_t moduleInstance) {
  char name[40];
  // Process id and module instance as eight hex digits each: id 4660 and instance 0x400000 give
  // "0000123400400000.bin". The mask keeps the low 32 bits, which holds the second field to eight
  // digits.
  std::snprintf(name, sizeof name, "%08X%08X.bin", static_cast<unsigned>(getpid()),
                static_cast<unsigned>(moduleInstance & 0xFFFFFFFFu));
  return InTempFolder(name);
}

std::string ScreenshotAttachmentName(const TCrashModuleOptions& options, bool attachScreenshot) {
  // Needs both the caller's flag and the send option, which ScreenshotFileName checks.
  return attachScreenshot ? ScreenshotFileName(options) : std::string();
}

std::string LastHTMLPageAttachmentName(const TCrashModuleOptions& options, const std::string& pageToAttach) {
  // The page is only tested for being empty; the name comes from the options and the folder.
  return pageToAttach.empty() ? std::string() : LastHTMLPageFileName(options);
}

void BuildAttachmentList(const TCrashModuleOptions& options, const TAttachmentSources& sources, bool ForEMail,
                         std::vector<std::string>& List) {
  // Whatever the caller's list held before is dropped.
  List.clear();
  SplitByCharSet(options.AttachedFiles(), List, MakeCharSet(";"), false, false);
  // For e-mail the temporary report is attached only when logs are not appended and it has a name;
  // for other channels it is added without either test.
  if (!ForEMail || (!options.AppendLogs() && !sources.TempReportFileName.empty()))
    List.push_back(sources.TempReportFileName);
  for (const std::string* name : {&sources.ScreenshotAttachmentName, &sources.LastHTMLPageAttachmentName,
                                  &sources.XMLLogCopyFileName})
    if (!name->empty()) List.push_back(*name);
  // Expansion comes after the split, so a ";" inside an expanded value does not divide an entry.
  // It covers the added file names as well as the configured ones.
  for (std::string& entry : List) entry = ExpandVariables(entry);
}

std::string UploadFileName(const TCrashModuleOptions& options, const std::string& path,
                           const std::string& computerName, platform::TDateTime exceptionTime) {
  std::string name = ExtractFileName(path);
  // The computer name goes in first and the time second, so with both options "bugs.log" ends up
  // as "bugs__", the computer name, "__", the time stamp and ".log".
  if (Sends(options, TCommonSendOption::sndAddComputerNameInFileName))
    name = WithSuffix(name, ComputerNameForFileName(computerName));
  if (Sends(options, TCommonSendOption::sndAddDateInFileName)) name = WithSuffix(name, TimeStamp(exceptionTime));
  return name;
}

}  // namespace qm::crashreport
