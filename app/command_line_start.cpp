// The command line's effect at the first idle moment.
#include "app/command_line_start.h"

#include <filesystem>
#include <optional>

#include "app/crash_test_faults.h"
#include "app/list_window_files.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/list_type_files.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/tool_files.h"
#include "platform/rt/tool_programs.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/stored_file_check.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

namespace {

using platform::list_type;

// Why a file that is no list of this tool cannot be opened: a zip is told
// why it is no batch of key-word lists; anything else that only files
// named *.txt are read as texts.
std::u16string WhyNotOpened(const std::string& file) {
  if (const std::optional<std::u16string> why = WhyNoBatchZip(file, platform::current_tool_var)) return *why;
  return u"it is no key-word list or key-word database, and only a file whose name ends in .txt is read as a text";
}

// A list of another tool is named as such; anything else cannot be read,
// and the user is told why.
void TellCannotOpen(const std::string& file, list_type type) {
  const std::optional<platform::tool_type> owner = platform::ToolTypeFromListType(type);
  if (type != list_type::NoList && owner && *owner != platform::current_tool_var)
    platform::WrongToolForFile(platform::Utf8ToUtf16(file), *owner);
  else
    platform::FailedToRead(platform::Utf8ToUtf16(file), WhyNotOpened(file));
}

// The log's account of the file the command line names: what was asked,
// whether it is there, and what it is taken for (its list type's
// signature and the tool its extension belongs to).
void LogFileToOpen(const std::string& parameter, bool found, list_type type) {
  if (!platform::keeping_log) return;
  platform::AddToLogFile("parameter: \"" + parameter + "\"");
  platform::AddToLogFile((found ? "file found: " : "cannot find: ") + parameter);
  const std::optional<platform::tool_type> owner =
      platform::ToolTypeFromListType(platform::ListTypeFromFileExt(std::filesystem::path(parameter).extension().string()));
  platform::AddToLogFile("file to open: " + (found ? parameter : std::string()) + "\r\n\ttype = " +
                         platform::list_signature32(type) + "\r\n\ttool = " +
                         (owner ? platform::GetShortToolFilename(*owner) : std::string()));
}

TFirstIdleOutcome Open(const std::string& file, TCommandLineOpener& opener) {
  if (!platform::DriveAndFileExist(file)) {
    LogFileToOpen(file, false, list_type{});
    platform::FailedToFind(platform::Utf8ToUtf16(file));
    return TFirstIdleOutcome::Failed;
  }
  const list_type type = CommandLineFileListType(file);
  LogFileToOpen(file, true, type);
  ThrowWhileOpeningWhenAsked();
  bool opened = false;
  switch (type) {
    case list_type::KeyWords:
    case list_type::KeyWordsDatabase:
      opened = opener.OpenFileAndShow(file, type);
      if (opened && platform::IsAZipFile(file)) return TFirstIdleOutcome::OfferedToChoose;
      break;
    case list_type::Texts: {
      // A long text is read for seconds, yielding to the loop: the
      // window's close then waits for the reading to stop, and other
      // commands for its end, as during a command.
      const platform::TWorkInProgress work;
      opened = opener.MakeKeyWordsFromTextFile(file);
      break;
    }
    default:
      TellCannotOpen(file, type);
      return TFirstIdleOutcome::Failed;
  }
  if (opened) return TFirstIdleOutcome::Opened;
  return platform::panic_mode != 0 ? TFirstIdleOutcome::Stopped : TFirstIdleOutcome::Failed;
}

bool NoParameters(const TCommandLineParams& params) { return params.empty() || params.front().empty(); }

// Nothing but a tool's name was given: it names the tool, not a file.
bool OnlyAToolNamed(const TQMParamsFound& found) {
  return found.Has(pfToolName) && found.formatted_params == platform::GetShortToolFilename(found.tool_wanted);
}

}  // namespace

list_type CommandLineFileListType(const std::string& file) {
  list_type stored{};
  if (platform::IsAQuillmark32BitFile(file, stored)) return stored;
  // A batch's zip holds key-word lists, one of which the user picks.
  if (platform::IsAZipFile(file) && platform::IsStoredFileForTool(file, platform::current_tool_var))
    return list_type::KeyWords;
  return platform::ListTypeFromFileExt(std::filesystem::path(file).extension().string());
}

TFirstIdleOutcome StartUpOnFirstIdle(const TCommandLineParams& params, TCommandLineOpener& opener,
                                     TQMParamsFound& found) {
  found = TQMParamsFound{};
  if (NoParameters(params)) {
    const std::string last = platform::GetLastFileName(static_cast<int32_t>(platform::current_tool_var));
    if (!platform::GetRetrieveLastFile() || !platform::DriveAndFileExist(last))
      return TFirstIdleOutcome::NothingToOpen;
    return Open(last, opener);
  }
  ParseCommandLine(params, found);
  StartRequestedLog(found);
  if (platform::keeping_log)
    platform::AddToLogFile(platform::FormatResource("_QMLoadingX", {platform::Utf8ToUtf16(found.formatted_params)}),
                           true);
  if (found.formatted_params.empty() || OnlyAToolNamed(found)) return TFirstIdleOutcome::NothingToOpen;
  return Open(found.formatted_params, opener);
}

}  // namespace qm::app
