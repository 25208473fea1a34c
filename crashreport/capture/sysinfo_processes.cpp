// The process table from /proc: one stat text per process gives identifier,
// command name, nice value, scheduling policy, resident pages and thread
// count; the executable's link gives the full path where we may read it.
#include "crashreport/capture/sysinfo_processes.h"

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/sysinfo_texts.h"

namespace qm::crashreport {
namespace {

// Positions of the fields after the command name, counted from the state
// (field 3 of the stat text).
constexpr std::size_t kNiceField = 19 - 3;
constexpr std::size_t kThreadsField = 20 - 3;
// Index 21 after the name, so a usable text has at least 22 fields there.
constexpr std::size_t kResidentPagesField = 24 - 3;
constexpr std::size_t kPolicyField = 41 - 3;

template <typename TNumber>
bool ParseNumber(std::string_view text, TNumber& value) {
  // The whole text must be a number that fits the type: "12a", an empty text and an overflowing
  // value are all refused.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The fields are views into the given text, which must outlive them. Runs of blanks give no empty
// fields.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string_view::npos) {
    const std::size_t end = text.find(' ', start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    // After the last field end is npos, the search finds nothing and the loop ends.
    start = text.find_first_not_of(' ', end);
  }
  return fields;
}

// A file that cannot be opened, as when the process has just ended, gives an empty line, which
// ProcessInfoFromStat then rejects.
std::string ReadFirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

std::string ExecutablePath(uint32_t processID) {
  char buffer[4096];
  const std::string link = "/proc/" + std::to_string(processID) + "/exe";
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  // readlink adds no terminator, so the length comes from n. A result that fills the buffer may
  // have been cut off and counts as no path.
  return n > 0 && static_cast<std::size_t>(n) < sizeof buffer ? std::string(buffer, n)
                                                                : std::string();
}

std::vector<uint32_t> ProcessIDs() {
  std::vector<uint32_t> ids;
  struct TCloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
  };
  std::unique_ptr<DIR, TCloseFolder> folder(opendir("/proc"));
  if (!folder) return ids;
  while (const dirent* item = readdir(folder.get())) {
    uint32_t id = 0;
    // Process folders are the entries with purely numeric names; others, such as "self", fail the
    // parse and are skipped.
    if (ParseNumber(std::string_view(item->d_name), id) && id != 0) ids.push_back(id);
  }
  return ids;
}

}  // namespace

std::optional<TCrashProcessInfo> ProcessInfoFromStat(std::string_view statText, long pageSize) {
  // The command name sits in parentheses and may itself hold blanks and
  // parentheses, so it ends at the last closing one.
  const auto open = statText.find(" (");
  // For "7 (a) b) S" open is 1 and close is 7, so the name is the 4 characters from position 3,
  // "a) b".
  const auto close = statText.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::nullopt;
  TCrashProcessInfo info;
  if (!ParseNumber(statText.substr(0, open), info.ProcessID)) return std::nullopt;
  info.Name = std::string(statText.substr(open + 2, close - open - 2));

  const std::vector<std::string_view> fields = SplitAtBlanks(statText.substr(close + 1));
  int nice = 0;
  uint64_t residentPages = 0;
  unsigned policy = SCHED_OTHER;
  // The resident pages have the highest index of the three required fields, so this one size test
  // also covers the nice value and the thread count.
  if (fields.size() <= kResidentPagesField || !ParseNumber(fields[kNiceField], nice) ||
      !ParseNumber(fields[kThreadsField], info.Threads) ||
      !ParseNumber(fields[kResidentPagesField], residentPages))
    return std::nullopt;
  // The policy may be missing: a text that ends before it keeps SCHED_OTHER, but a policy that is
  // present and unreadable rejects the whole text.
  if (fields.size() > kPolicyField && !ParseNumber(fields[kPolicyField], policy))
    return std::nullopt;
  info.Priority = PriorityClassOfNice(nice, policy == SCHED_FIFO || policy == SCHED_RR);
  // sysconf reports failure as -1, which would become a huge factor when converted to unsigned; it
  // counts as 0 here. With 4096-byte pages, 250 resident pages give 1024000 bytes.
  info.Memory = residentPages * static_cast<uint64_t>(pageSize > 0 ? pageSize : 0);
  return info;
}

void RefreshProcessesList() {
  TCrashProcessesList* list = RunningProcesses.get();
  if (!list) return;
  const long pageSize = sysconf(_SC_PAGESIZE);
  // The lock is held from clearing to sorting, so others who take it never see a half-built list.
  TListLockScope lock(*list);
  list->Clear();
  for (uint32_t id : ProcessIDs()) {
    std::optional<TCrashProcessInfo> info =
        ProcessInfoFromStat(ReadFirstLine("/proc/" + std::to_string(id) + "/stat"), pageSize);
    if (!info) continue;
    const std::string path = ExecutablePath(id);
    // Without a readable link the command name from the stat text stays as the name.
    if (!path.empty()) {
      info->Name = path;
      info->NameIsPath = true;
    }
    // A version is found for the program's own executable and for file names with numbers after
    // ".so."; for other processes it stays empty.
    const TFileVersionTexts texts = GetFileVersionTexts(info->Name);
    info->Description = texts.Description;
    info->Version = texts.Version;
    list->Add(std::make_unique<TCrashProcessInfo>(std::move(*info)));
  }
  // readdir promises no order, so the list is sorted once it is complete.
  list->SortByProcessID();
}

}  // namespace qm::crashreport
