// An exclusive advisory lock on the folder of a log file, held while a log
// is open for writing, so that two processes reporting at once cannot both
// load the same log and have the later save drop the other's report.
//
// The folder is locked rather than the log itself because saving replaces
// the log file. Locks on one folder taken in the same process share one
// hold (the library's own handling is already serialised), so a second log
// object in the process never waits for the first. A forked child holds no
// lock of its parent's.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

class TLogFolderLock {
 public:
  // Waits for the lock on the folder holding filePath. Without a folder that
  // can be opened nothing is locked (nothing can be saved there either);
  // after a wait of many seconds the log goes on without it.
  explicit TLogFolderLock(const std::string& filePath);
  TLogFolderLock(const TLogFolderLock&) = delete;
  TLogFolderLock& operator=(const TLogFolderLock&) = delete;
  ~TLogFolderLock();

  bool Held() const { return !fFolder.empty(); }

 private:
  std::string fFolder;  // the locked folder's real path; empty when none
  uint64_t fHold = 0;
};

}  // namespace qm::crashreport
