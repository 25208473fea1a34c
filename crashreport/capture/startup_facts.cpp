// The start folder and start time.
#include "crashreport/capture/startup_facts.h"

#include <unistd.h>

#include <mutex>

namespace qm::crashreport {
namespace {

std::mutex gFactsLock;
std::string gStartFolder;
platform::TDateTime gStartTime = 0;

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr)
    return {};
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace

void NoteStartFacts() {
  std::string folder = CurrentFolder();
  std::lock_guard lock(gFactsLock);
  gStartFolder = std::move(folder);
  gStartTime = platform::Now();
}

std::string StartFolder() {
  {
    std::lock_guard lock(gFactsLock);
    if (!gStartFolder.empty())
      return gStartFolder;
  }
  return CurrentFolder();
}

platform::TDateTime StartTime() {
  std::lock_guard lock(gFactsLock);
  return gStartTime;
}

}  // namespace qm::crashreport
