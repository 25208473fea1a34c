// The crash-report handlers and their installation.
#include "app/crash_handlers.h"

#include <filesystem>
#include <string_view>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/rt/tool_programs.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

using crashreport::TCrashExceptionRecord;
using crashreport::TCrashLogAction;

namespace {

// Hooks the program into the crash-report library: it picks a writable folder for reports and
// supplies three callbacks that log what the library is doing. The folder is kept in one
// function-local string, which SetCrashReportFolder writes, ExceptionNotifyHandler copies into the
// failing module's options and RemoveCrashHandlers empties. InstallCrashHandlers starts with the
// program's folder as output path, and ChooseCrashReportFolder can replace it once the shared
// settings are bound.
std::string& ReportFolder() {
  static std::string folder;
  return folder;
}

void Log(std::string_view line, bool flag = true) {
  // Callers build their text even when logging is off; it is dropped here.
  if (platform::keeping_log) platform::AddToLogFile(line, flag);
}

// The path ready to take a file name: with a trailing '/', but an empty
// path stays empty (the name alone).
std::string AsFolderPrefix(std::string path) {
  // A slash added to an empty path would name the root folder. The first test prevents that and
  // also keeps back() from being called on an empty string.
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// "<output path>/<module file name>.clf": where the report is saved.
std::string SavedReportName(const TCrashExceptionRecord& record) {
  // Without module options there is no module name to build from, so the result is just the
  // folder.
  if (record.CurrentModuleOptions == nullptr) return AsFolderPrefix(ReportFolder());
  const crashreport::TCrashModuleOptions& options = *record.CurrentModuleOptions;
  // The directory is dropped and the extension replaced: /opt/q/tool.exe with the output path
  // /tmp/r gives /tmp/r/tool.clf.
  const std::string module =
      std::filesystem::path(options.ModuleName()).filename().replace_extension(".clf").string();
  return AsFolderPrefix(options.OutputPath()) + module;
}

void LogModules(const TCrashExceptionRecord& record) {
  if (record.ModulesList == nullptr) return;
  // The number shown follows the list position, so a null item leaves a gap: items 0 and 2 are
  // logged as Module 1 and Module 3.
  for (int i = 0; i < record.ModulesList->Count(); ++i)
    if (const crashreport::TCrashModuleInfo* module = record.ModulesList->GetItem(i))
      Log("Module " + std::to_string(i + 1) + ": " + module->Name);
}

// What failed, by action; empty for the web actions.
std::string_view FailureText(TCrashLogAction action) {
  switch (action) {
    case TCrashLogAction::atShowingException: return "Failed to show";
    case TCrashLogAction::atShownException: return "Failed to complete showing";
    case TCrashLogAction::atSavingLogFile: return "Failed to save";
    case TCrashLogAction::atSavedLogFile: return "Failed to complete save";
    case TCrashLogAction::atSendingEmail: return "Failed to send";
    case TCrashLogAction::atSentEmail: return "Failed to complete send";
    case TCrashLogAction::atTerminatingApplication: return "Failed to quit";
    default: return "";
  }
}

// The folder exists (made when missing) and a report can be written in it.
bool CanWriteInFolder(const std::string& folder) {
  // The order matters. An empty name must be refused first, since AsFolderPrefix would keep it
  // empty and the write test would then try the current directory. The folder is made before a
  // file is tried in it.
  return !folder.empty() && crashreport::ForceFolders(folder) &&
         crashreport::CanWriteFile(AsFolderPrefix(folder) + "keywords.clf");
}

}  // namespace

std::string ChooseCrashReportFolder() {
  for (const std::string& folder : {platform::GetUserReadWriteFolder(), platform::ProgramFolder()}) {
    if (!CanWriteInFolder(folder)) continue;
    // Stands outside the try, so the handlers get the folder even when the library's options
    // cannot be reached.
    SetCrashReportFolder(folder);
    try {
      crashreport::CurrentCrashLogOptions().SetOutputPath(AsFolderPrefix(folder));
    } catch (const crashreport::ECrashLogAssertion&) {
      // The library was not started in this program: nothing to point.
    }
    return folder;
  }
  // Reached when both folders failed; ReportFolder() then keeps its earlier value.
  platform::ShowErrorMessage(platform::Utf8ToUtf16(
      "Crash reports cannot be saved: neither the folder " + platform::GetUserReadWriteFolder() +
      " nor the folder " + platform::ProgramFolder() + " can be written."));
  return {};
}

void SetCrashReportFolder(const std::string& folder) { ReportFolder() = folder; }
const std::string& CrashReportFolder() { return ReportFolder(); }

void ExceptionNotifyHandler(const TCrashExceptionRecord& record, bool& Handled) {
  // With no report folder chosen, the module keeps the output path it already has.
  if (record.CurrentModuleOptions != nullptr && !ReportFolder().empty())
    record.CurrentModuleOptions->SetOutputPath(ReportFolder());
  Log("Quillmark Error noticed");
  Log("Outputpath = " + ReportFolder());
  Handled = true;
}

void ExceptionActionNotifyHandler(const TCrashExceptionRecord& record, TCrashLogAction action, bool& Execute) {
  Execute = true;
  switch (action) {
    case TCrashLogAction::atShowingException:
      LogModules(record);
      Log("Showing error");
      break;
    case TCrashLogAction::atShownException: Log("finished showing"); break;
    // The path comes from the record's options, which ExceptionNotifyHandler may have pointed at
    // the report folder.
    case TCrashLogAction::atSavingLogFile: Log("Saving error in " + SavedReportName(record)); break;
    case TCrashLogAction::atSavedLogFile: Log("Saved"); break;
    case TCrashLogAction::atSendingEmail: Log("Sending email"); break;
    case TCrashLogAction::atSentEmail: Log("Sent email"); break;
    case TCrashLogAction::atTerminatingApplication: Log("Quitting"); break;
    default: break;  // the web messages
  }
}

void ExceptionErrorNotifyHandler(const TCrashExceptionRecord&, TCrashLogAction action, bool&) {
  if (!platform::keeping_log) return;
  // Logged for the web actions too; their FailureText is empty, so no second line follows.
  Log("***", false);
  if (const std::string_view failed = FailureText(action); !failed.empty()) Log(failed);
}

void InstallCrashHandlers() {
  try {
    // Throws when the library is not running. The catch lets the three assignments below go ahead
    // all the same.
    crashreport::CurrentCrashLogOptions().SetOutputPath(platform::ProgramFolder());
  } catch (const crashreport::ECrashLogAssertion&) {
    // The library was not started in this program: nothing to point.
  }
  crashreport::ExceptionNotify = ExceptionNotifyHandler;
  crashreport::ExceptionActionNotify = ExceptionActionNotifyHandler;
  crashreport::ExceptionErrorNotify = ExceptionErrorNotifyHandler;
}

void RemoveCrashHandlers() {
  Log("quitting exception_handling_unit\r\n" + std::string(50, '*'));
  // Emptied so that a later installation does not start with the old folder.
  ReportFolder().clear();
  crashreport::ExceptionNotify = nullptr;
  crashreport::ExceptionActionNotify = nullptr;
  crashreport::ExceptionErrorNotify = nullptr;
}

}  // namespace qm::app
