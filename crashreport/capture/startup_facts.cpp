// The start folder and start time.
#include "crashreport/capture/startup_facts.h"
#include "crashreport/capture/utils_variables.h"

#include <unistd.h>

#include <mutex>

namespace qm::crashreport {
namespace {

// Holds the start folder and time under one lock: NoteStartFacts writes both, and the readers
// return copies. An empty folder counts as not noted and makes StartFolder ask for the current
// one.
std::mutex gStartFactsLock;
std::string gStartFolder;
platform::TDateTime gStartTime = 0;

}  // namespace

void NoteStartFacts() {
  // Fetched before locking, so readers never wait on the folder query.
  std::string folder = CurrentFolder();
  std::lock_guard lock(gStartFactsLock);
  gStartFolder = std::move(folder);
  gStartTime = platform::Now();
}

std::string StartFolder() {
  {
    std::lock_guard lock(gStartFactsLock);
    if (!gStartFolder.empty())
      return gStartFolder;
  }
  return CurrentFolder();
}

platform::TDateTime StartTime() {
  std::lock_guard lock(gStartFactsLock);
  return gStartTime;
}

}  // namespace qm::crashreport
