// The about message; see about_box.h.
#include "app/about_box.h"

#include <unistd.h>

#include <fstream>

#include "crashreport/capture/sysinfo_modules.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::app {

namespace {

constexpr int64_t kBytesPerMegabyte = 1024 * 1024;

}  // namespace

// Rounds to the nearest megabyte by adding half a megabyte before the integer division: 1,572,863
// bytes show as 1 MB, 1,572,864 as 2 MB. An empty version drops its whole phrase, comma included.
std::u16string AboutAndMemoryText(int64_t resident_bytes, const std::string& version) {
  const int64_t megabytes = (resident_bytes + kBytesPerMegabyte / 2) / kBytesPerMegabyte;
  return u"Quillmark " + platform::Tool_Name(platform::current_tool_var) + u" for Linux" +
         (version.empty() ? u"" : u", version " + platform::Utf8ToUtf16(version)) + u"\r\rMemory in use: " +
         platform::Utf8ToUtf16(std::to_string(megabytes)) + u" MB";
}

// Multiplies the second field of statm by the page size: 2,560 pages of 4,096 bytes give
// 10,485,760, shown as 10 MB. Both fields must parse, or the result is 0.
int64_t ResidentBytes() {
  // Pages: the whole program, then those resident.
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

void ShowAboutAndMemory() {
  platform::ShowMessageBox(platform::Tool_Name(platform::current_tool_var),
                           AboutAndMemoryText(ResidentBytes(), crashreport::ApplicationVersion()));
}

}  // namespace qm::app
