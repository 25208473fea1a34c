// The running processes of the computer, for the report's process table.
// The list is rebuilt by RefreshProcessesList (sysinfo_processes.h).
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/lists_locked.h"

namespace qm::crashreport {

struct TCrashProcessInfo {
  uint32_t ProcessID = 0;
  // The full path of the executable where it can be read; else the
  // command name, which may hold "/" (a kernel thread's "kworker/R-rcu_gp").
  std::string Name;
  bool NameIsPath = false;
  std::string Description;
  std::string Version;
  uint32_t Priority = 0;  // a priority class (sysinfo_texts.h)
  uint64_t Memory = 0;    // resident bytes
  uint32_t Threads = 0;
};

class TCrashProcessesList : public TLockedList<TCrashProcessInfo> {
public:
  void SortByProcessID() { SortByKey([](const TCrashProcessInfo& p) { return p.ProcessID; }); }
  // Index of the process in the sorted list; -1 when absent.
  int IndexOfProcessID(uint32_t processID) const {
    const int index =
        IndexOfLastKeyAtMost([](const TCrashProcessInfo& p) { return p.ProcessID; }, processID);
    const TCrashProcessInfo* found = GetItem(index);
    return found && found->ProcessID == processID ? index : -1;
  }
};

}  // namespace qm::crashreport
