// Reading crash-reports.txt into the crash-report options.
#include "app/crash_report_settings.h"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>

#include "app/crash_handlers.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "platform/rt/files.h"
#include "platform/rt/messages.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

namespace {

using crashreport::TCrashModuleOptions;
using crashreport::TEmailSendMode;
using crashreport::TWebSendMode;

// Reads crash-report settings from a text of name = value lines and sets them on the library's
// options. LoadCrashReportSettings fetches the text, and ApplyCrashReportSettings looks up the
// name on each line in the table from Settings() and calls that entry's apply function. A refused
// line adds a message and the lines after it are still applied, so one slip does not cost the
// other settings. The folder goes back to the loader in a string of its own, because the crash
// handlers must learn of it as well as the options. The messages are shown together at the end.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadYesNo(const std::string& value, bool& out) {
  // The spellings are exact, so "Yes" is refused. The comma expression assigns out and then
  // returns true; a refusal leaves out alone.
  if (value == "yes" || value == "on" || value == "1") return out = true, true;
  if (value == "no" || value == "off" || value == "0") return out = false, true;
  return false;
}

bool ReadNumber(const std::string& value, int32_t low, int32_t high, int32_t& out) {
  // from_chars takes no leading blank or plus sign and reports overflow as an error, and the test
  // of end refuses trailing characters, as in 25x. The range is tested after the number is stored:
  // 70000 with a limit of 65535 gives false but leaves 70000 in out, so callers must not use out
  // after a false.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
  return error == std::errc() && end == value.data() + value.size() && out >= low && out <= high;
}

// One setting: apply sets a value, false when the value is not one it
// takes; takes says which values those are.
struct TSetting {
  // Library settings go to options; folder takes the one value that the loader handles after the
  // whole text is read.
  std::function<bool(const std::string& value, TCrashModuleOptions& options, std::string& folder)> apply;
  std::string takes;
};

// The setter is captured as a member pointer, so one lambda body serves the yes/no settings, and
// the options object is supplied at the call.
TSetting YesNo(void (TCrashModuleOptions::*set)(bool)) {
  return {[set](const std::string& value, TCrashModuleOptions& options, std::string&) {
            bool on = false;
            if (!ReadYesNo(value, on)) return false;
            (options.*set)(on);
            return true;
          },
          "yes or no"};
}

// An empty value is accepted too, so the line "email.user =" sets an empty text. This apply does
// not refuse a value, so its takes text reaches no message.
TSetting Text(void (TCrashModuleOptions::*set)(std::string)) {
  return {[set](const std::string& value, TCrashModuleOptions& options, std::string&) {
            (options.*set)(value);
            return true;
          },
          "any text"};
}

// The limits are used for the check and also spelt into takes, so the two cannot disagree: limits
// of 1 and 65535 read "a whole number 1 .. 65535".
TSetting Number(int32_t low, int32_t high, std::function<void(TCrashModuleOptions&, int32_t)> set) {
  return {[low, high, set](const std::string& value, TCrashModuleOptions& options, std::string&) {
            int32_t number = 0;
            if (!ReadNumber(value, low, high, number)) return false;
            set(options, number);
            return true;
          },
          "a whole number " + std::to_string(low) + " .. " + std::to_string(high)};
}

bool SetSendMode(const std::string& value, TCrashModuleOptions& options, std::string&) {
  static const std::map<std::string, std::pair<TEmailSendMode, TWebSendMode>> modes = {
      {"none", {TEmailSendMode::esmNoSend, TWebSendMode::wsmNoSend}},
      {"email", {TEmailSendMode::esmSMTPClient, TWebSendMode::wsmNoSend}},
      {"email-direct", {TEmailSendMode::esmSMTPServer, TWebSendMode::wsmNoSend}},
      {"mail-program", {TEmailSendMode::esmEmailClient, TWebSendMode::wsmNoSend}},
      {"http", {TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTP}},
      {"https", {TEmailSendMode::esmNoSend, TWebSendMode::wsmHTTPS}},
      {"ftp", {TEmailSendMode::esmNoSend, TWebSendMode::wsmFTP}},
      {"tracker-1", {TEmailSendMode::esmNoSend, TWebSendMode::wsmBugTracker1}},
      {"tracker-2", {TEmailSendMode::esmNoSend, TWebSendMode::wsmBugTracker2}},
      {"tracker-3", {TEmailSendMode::esmNoSend, TWebSendMode::wsmBugTracker3}},
  };
  const auto mode = modes.find(value);
  if (mode == modes.end()) return false;
  // Both modes are set whichever way is chosen, so a later send line undoes an earlier one: http
  // after email turns email sending off.
  options.SetEMailSendMode(mode->second.first);
  options.SetWebSendMode(mode->second.second);
  return true;
}

// The map is built at the first call and shared afterwards, so an iterator from one call can be
// compared with end() from another. The keys are the names as written in the file, matched
// exactly.
const std::map<std::string, TSetting>& Settings() {
  static const std::map<std::string, TSetting> settings = {
      {"keep", YesNo(&TCrashModuleOptions::SetSaveLogFile)},
      {"folder",
       {[](const std::string& value, TCrashModuleOptions&, std::string& folder) {
          // Refused because LoadCrashReportSettings takes an empty string to mean that no folder
          // was given.
          if (value.empty()) return false;
          folder = value;
          return true;
        },
        "a folder"}},
      {"reports-kept", Number(1, 1000000, [](TCrashModuleOptions& o, int32_t n) { o.SetErrorsNumberToSave(n); })},
      {"send",
       {SetSendMode, "none, email, email-direct, mail-program, http, https, ftp, tracker-1, tracker-2 or tracker-3"}},
      {"email.to", Text(&TCrashModuleOptions::SetEMailAddresses)},
      {"email.subject", Text(&TCrashModuleOptions::SetEMailSubject)},
      {"email.from", Text(&TCrashModuleOptions::SetSMTPFrom)},
      {"email.server", Text(&TCrashModuleOptions::SetSMTPHost)},
      {"email.port", Number(1, 65535, [](TCrashModuleOptions& o, int32_t n) { o.SetSMTPPort(uint16_t(n)); })},
      {"email.user", Text(&TCrashModuleOptions::SetSMTPUserID)},
      {"email.password", Text(&TCrashModuleOptions::SetSMTPPassword)},
      {"web.url", Text(&TCrashModuleOptions::SetWebURL)},
      {"web.port", Number(1, 65535, [](TCrashModuleOptions& o, int32_t n) { o.SetWebPort(n); })},
      {"web.user", Text(&TCrashModuleOptions::SetWebUserID)},
      {"web.password", Text(&TCrashModuleOptions::SetWebPassword)},
      {"tracker.project", Text(&TCrashModuleOptions::SetTrakerProject)},
      {"tracker.category", Text(&TCrashModuleOptions::SetTrakerCategory)},
      {"tracker.assign-to", Text(&TCrashModuleOptions::SetTrakerAssignTo)},
      {"freeze.watch", YesNo(&TCrashModuleOptions::SetFreezeActivate)},
      {"freeze.seconds", Number(1, 86400, [](TCrashModuleOptions& o, int32_t n) { o.SetFreezeTimeout(n); })},
  };
  return settings;
}

}  // namespace

std::vector<std::string> ApplyCrashReportSettings(const std::string& text, TCrashModuleOptions& options,
                                                  std::string& ReportFolder) {
  std::vector<std::string> messages;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in an editor.
    ++number;
    // The text from the first # on is dropped, so a value cannot contain that sign. Trimming also
    // removes the \r of a Windows line end, since getline splits at \n.
    const std::string content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const size_t equals = content.find('=');
    // The split is at the first =, so a value may hold more of them: "web.url = q?a=b" gives the
    // value q?a=b. A line without = is kept whole as the name and refused below.
    const std::string name = equals == std::string::npos ? content : Trimmed(content.substr(0, equals));
    const std::string value = equals == std::string::npos ? std::string() : Trimmed(content.substr(equals + 1));
    const std::string line_number = "line " + std::to_string(number) + ": ";
    const auto setting = Settings().find(name);
    // Must come before apply is called, because setting may be the map's end and cannot be
    // dereferenced then.
    if (equals == std::string::npos || setting == Settings().end())
      messages.push_back(line_number + "\"" + content + "\" is not a setting it knows");
    else if (!setting->second.apply(value, options, ReportFolder))
      messages.push_back(line_number + name + " takes " + setting->second.takes + ", not \"" + value + "\"");
  }
  return messages;
}

void LoadCrashReportSettings() {
  const std::string path = platform::GetUserReadWriteFolder() + "/" + kCrashReportSettingsFileName;
  const std::optional<std::string> text = platform::ReadOptionalUserFile(path, "crash reports keep their settings");
  if (!text) return;
  std::string folder;
  std::vector<std::string> messages;
  try {
    // The options are fetched before the function starts, so if that throws, no line has been
    // applied and there are no messages to show.
    messages = ApplyCrashReportSettings(*text, crashreport::CurrentCrashLogOptions(), folder);
  } catch (const crashreport::ECrashLogAssertion&) {
    return;  // the library was not started in this program
  }
  // Handled after the whole text, so the last folder line wins. It takes the place of the folder
  // ChooseCrashReportFolder set earlier.
  if (!folder.empty()) {
    platform::ForceDirectories(folder);
    // Needed besides SetOutputPath: ExceptionNotifyHandler copies this folder into the failing
    // module's options and would otherwise bring the former one back.
    SetCrashReportFolder(folder);
    crashreport::CurrentCrashLogOptions().SetOutputPath(folder.back() == '/' ? folder : folder + '/');
  }
  if (messages.empty()) return;
  std::string said = "Some crash-report settings in " + path + " were left out:";
  // The refused lines are gathered into one message, so the user closes a single window however
  // many there are.
  for (const std::string& message : messages) said += "\n" + message;
  platform::ShowErrorMessage(platform::Utf8ToUtf16(said));
}

}  // namespace qm::app
