// The faults the end-to-end crash-report tests ask for (see the header).
#include "app/crash_test_faults.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "platform/services/message_numbers.h"
#include "platform/window/application.h"
#include "platform/window/window_handles.h"

namespace qm::app {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
// What the lowered data limit leaves above what the program uses already.
constexpr std::size_t kDataHeadroom = std::size_t(256) << 20;

// Unchecked, so that the read reaches the processor even in a build that
// checks for null reads.
// The pointer itself is volatile too: an optimising compiler that sees a
// read through a known null pointer may drop it or put a trap in its place.
[[gnu::noinline, gnu::no_sanitize_undefined]] void ReadThroughNullPointerForCrashTest() {
  volatile int* volatile nowhere = nullptr;
  std::printf("%d\n", *nowhere);
}

[[gnu::noinline]] void ThrowFromCommandForCrashTest() {
  throw std::runtime_error("A command failed on purpose for the crash-report test.");
}

// The string's routine is the runtime library's own: the throw is made
// there.
[[gnu::noinline]] void ThrowFromRuntimeLibraryForCrashTest() {
  const std::string empty;
  std::printf("%s\n", empty.substr(1).c_str());
}

[[gnu::noinline]] void ThrowFromWorkerThreadForCrashTest() {
  throw std::runtime_error("A worker thread failed on purpose for the crash-report test.");
}

// The window thread waits for the worker as the program waits for its
// readers: handling its messages, among them the report's dialog, until
// the worker's thread is gone (its report is made after its work ended).
void RunFailingWorkerForCrashTest() {
  crashreport::TCrashThread worker([] { ThrowFromWorkerThreadForCrashTest(); });
  const std::string task = "/proc/self/task/" + std::to_string(worker.ThreadID());
  platform::TMessageLoop& loop = platform::Application()->Messages();
  while (access(task.c_str(), F_OK) == 0) {
    loop.WaitForMessage(100);
    loop.ProcessMessages();
  }
}

[[gnu::noinline]] void HangMainLoopForCrashTest() {
  crashreport::TCrashModuleOptions& options = crashreport::CurrentCrashLogOptions();
  options.SetFreezeTimeout(1);
  options.SetFreezeActivate(true);
  for (;;) pause();
}

// The data segment's size now (VmData), in bytes; 0 when unknown.
std::size_t DataSegmentSize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmData:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// The blocks stay taken, as memory that another part of the program holds.
std::vector<void*>& HeldBlocks() {
  static std::vector<void*> blocks;
  return blocks;
}

// Blocks are taken with malloc and its failure becomes std::bad_alloc here,
// as operator new does: a build with the address checker ends the program
// in its own report when operator new finds no memory.
[[gnu::noinline]] void ExhaustMemoryForCrashTest() {
  const rlimit limit{DataSegmentSize() + kDataHeadroom, RLIM_INFINITY};
  setrlimit(RLIMIT_DATA, &limit);
  HeldBlocks().reserve(2 * kDataHeadroom / kBlockSize);
  for (;;) {
    void* block = std::malloc(kBlockSize);
    if (block == nullptr) {
      // As when a large request fails: what is left is smaller than a
      // block, perhaps nothing, and the throw itself needs a little memory
      // (the address checker ends the run if its own bookkeeping finds
      // none). One block given back leaves that little, no more.
      if (!HeldBlocks().empty()) {
        std::free(HeldBlocks().back());
        HeldBlocks().pop_back();
      }
      throw std::bad_alloc();
    }
    // Touched, so that the memory is really the program's.
    static_cast<volatile char*>(block)[0] = 1;
    HeldBlocks().push_back(block);
  }
}

bool FaultAsked(std::string_view fault) {
  const char* asked = std::getenv(kCrashTestFaultVariable);
  return asked != nullptr && fault == asked;
}

class TFaultWindow final : public platform::TMessageTarget {
 public:
  explicit TFaultWindow(std::string fault) : fFault(std::move(fault)), fHandle(platform::RegisterWindow(*this)) {}
  platform::TWindowHandle Handle() const { return fHandle; }

  void WindowProc(platform::TMessage& message) override {
    if (message.Msg != platform::QM_FAIL_NOW) return;
    if (fFault == "null-read") ReadThroughNullPointerForCrashTest();
    if (fFault == "throw-in-command") ThrowFromCommandForCrashTest();
    if (fFault == "throw-in-library") ThrowFromRuntimeLibraryForCrashTest();
    if (fFault == "throw-in-thread") RunFailingWorkerForCrashTest();
    if (fFault == "hang") HangMainLoopForCrashTest();
    if (fFault == "out-of-memory") ExhaustMemoryForCrashTest();
  }

 private:
  const std::string fFault;
  const platform::TWindowHandle fHandle;
};

}  // namespace

[[gnu::noinline]] void ThrowWhileOpeningWhenAsked() {
  if (FaultAsked("throw-while-opening"))
    throw std::runtime_error("Opening the file failed on purpose for the crash-report test.");
}

void InjectCrashTestFaultWhenAsked() {
  const char* fault = std::getenv(kCrashTestFaultVariable);
  if (fault == nullptr || *fault == '\0') return;
  // Lives as long as the program: the message may come at any time.
  static TFaultWindow window(fault);
  platform::PostMessageW(window.Handle(), platform::QM_FAIL_NOW, 0, 0);
}

}  // namespace qm::app
