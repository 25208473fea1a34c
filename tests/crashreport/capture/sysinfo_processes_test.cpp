// The process table: the stat text of one process read field by field, and
// the running test found in the table with its threads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/sysinfo_processes.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

std::string StatText(const std::string& name, int nice, int threads, int policy) {
  // pid (comm) state ppid pgrp session tty tpgid flags minflt cminflt majflt
  // cmajflt utime stime cutime cstime priority nice threads itreal start
  // vsize rss ... policy (field 41)
  std::string text = "4711 (" + name + ") S 1 4711 4711 0 -1 4194560 100 0 0 0 5 3 0 0 20 " +
                     std::to_string(nice) + " " + std::to_string(threads) +
                     " 0 12345 1000000 25";
  for (int field = 25; field <= 40; ++field) text += " 0";
  return text + " " + std::to_string(policy) + " 0 0 0";
}

TEST(SysinfoProcesses, StatTextFields) {
  const auto info = ProcessInfoFromStat(StatText("odd ) (name", 5, 3, 0), 4096);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ProcessID, 4711u);
  EXPECT_EQ(info->Name, "odd ) (name");
  EXPECT_EQ(info->Threads, 3u);
  EXPECT_EQ(info->Memory, 25u * 4096);
  EXPECT_EQ(info->Priority, 16384u);
  EXPECT_EQ(ProcessInfoFromStat(StatText("rt", 0, 1, 1), 4096)->Priority, 256u);
}

TEST(SysinfoProcesses, MalformedStatTextsAreSkipped) {
  const char* cases[] = {"", "4711", "4711 (name", "x (name) S 1", "4711 (name) S 1 2 3",
                         "4711 (name) S 1 4711 4711 0 -1 1 1 0 0 0 5 3 0 0 20 x 3 0 1 1 25"};
  for (const char* text : cases) EXPECT_FALSE(ProcessInfoFromStat(text, 4096).has_value()) << text;
}

TEST(SysinfoProcesses, OwnProcessIsListedWithItsThreads) {
  CreateRuntimeLists();
  std::mutex guard;
  std::condition_variable changed;
  bool release = false;
  {
    TCrashThread worker([&] {
      std::unique_lock lock(guard);
      changed.wait(lock, [&] { return release; });
    });
    RefreshProcessesList();
    {
      std::lock_guard lock(guard);
      release = true;
    }
    changed.notify_all();
  }
  const int index = RunningProcesses->IndexOfProcessID(static_cast<uint32_t>(getpid()));
  ASSERT_GE(index, 0);
  const TCrashProcessInfo* own = RunningProcesses->GetItem(index);
  EXPECT_EQ(own->Name, ApplicationFileName());
  EXPECT_GE(own->Threads, 2u);
  EXPECT_GT(own->Memory, 0u);
  for (int i = 1; i < RunningProcesses->Count(); ++i)
    EXPECT_LT(RunningProcesses->GetItem(i - 1)->ProcessID, RunningProcesses->GetItem(i)->ProcessID);
  FreeRuntimeLists();
}

}  // namespace
}  // namespace qm::crashreport
