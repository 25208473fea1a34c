// The log file: each line is appended with its own open and close, so a
// crash loses at most the line being written.
#include "platform/rt/log.h"

#include <cstdio>

#include "platform/rt/datetime.h"
#include "platform/rt/utf.h"

namespace qm::platform {

bool keeping_log = false;

namespace {
std::string& LogPath() {
  static std::string path;
  return path;
}
}  // namespace

void SetLogFilename(const std::string& path) { LogPath() = path; }
const std::string& LogFilename() { return LogPath(); }

void AddToLogFile(std::string_view text_utf8, bool with_time) {
  if (!keeping_log || LogPath().empty()) return;
  std::FILE* file = std::fopen(LogPath().c_str(), "ab");
  if (file == nullptr) return;
  std::string line;
  if (with_time) line = Utf16ToUtf8(DateTimeToString(Now())) + " ";
  line.append(text_utf8);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void AddToLogFile(std::u16string_view text, bool with_time) {
  AddToLogFile(std::string_view(Utf16ToUtf8(text)), with_time);
}

void LogUnitQuit(std::string_view unit_name) {
  std::string line = "quit ";
  line.append(unit_name);
  line.append(", ");
  AddToLogFile(std::string_view(line), false);
}

}  // namespace qm::platform
