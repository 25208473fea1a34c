// The suite's named mutex, "Quillmark 6 mutex": the controller holds it for
// as long as it runs, and a tool that finds it held knows the controller is
// there.
//
// On this system the mutex is a lock file named after the mutex in
// $XDG_RUNTIME_DIR (else in the shared settings folder): it is held while
// an open file description has a write lock on it. The lock is an
// open-file-description lock, so it goes with the holder's process however
// that ends, and a second open of the same file, even in one process,
// conflicts with it exactly as a second process would.
#pragma once

#include <memory>
#include <string>

namespace qm::app {

inline constexpr const char* kSuiteMutexName = "Quillmark 6 mutex";

// The lock file of the suite's mutex.
std::string SuiteMutexPath();

class TSuiteMutex {
 public:
  // Takes the mutex, as the controller does at its start; nullptr when
  // another holder has it or the file cannot be made.
  static std::unique_ptr<TSuiteMutex> Create(const std::string& path);
  // A handle on the mutex when someone holds it; nullptr (no handle) when
  // no one does. Opening never takes the mutex.
  static std::unique_ptr<TSuiteMutex> Open(const std::string& path);

  TSuiteMutex(const TSuiteMutex&) = delete;
  TSuiteMutex& operator=(const TSuiteMutex&) = delete;
  ~TSuiteMutex();

 private:
  explicit TSuiteMutex(int fd) : fFd(fd) {}
  int fFd;
};

}  // namespace qm::app
