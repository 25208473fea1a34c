// A thread of the program that the crash-report library knows about. It
// enters KnownThreads before its work starts, with its stack top and a copy
// of the starting thread's stack, and leaves when its work ends. An
// exception that escapes the work goes to the thread exception handler
// instead of ending the process. The library's own threads are plain
// std::threads and never appear in the register.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

namespace qm::crashreport {

// Receives exceptions that escape the work of a TCrashThread; when empty
// they are dropped.
std::function<void(std::exception_ptr)>& ThreadExceptionHandler();

struct TCrashThreadInfo;

// The register entry a new thread starts from, made by the thread that
// starts it: who starts it, and a copy of the starting thread's stack.
TCrashThreadInfo NewStartedThreadEntry();
// The calling (new) thread enters KnownThreads with that entry, completed
// with its own identifier and stack top; its kernel identifier.
uint32_t RegisterCurrentThread(TCrashThreadInfo entry);

class TCrashThread {
public:
  // Starts the thread and returns once it is registered.
  explicit TCrashThread(std::function<void()> work);
  // Waits for the thread to end.
  ~TCrashThread();
  TCrashThread(const TCrashThread&) = delete;
  TCrashThread& operator=(const TCrashThread&) = delete;

  void Join();
  // The kernel identifier of the thread.
  uint32_t ThreadID() const { return fThreadID; }

private:
  std::thread fThread;
  uint32_t fThreadID = 0;
};

}  // namespace qm::crashreport
