// The terminate handler and how it finds the exception and its throw site.
#include "crashreport/capture/intercept_terminate.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_state.h"

namespace qm::crashreport {
namespace {

constexpr int kMaxFrames = 64;

std::atomic<std::terminate_handler> gPreviousHandler{nullptr};

std::string DemangledName(const char* mangled) {
  if (mangled == nullptr)
    return {};
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

bool IsThrowRoutine(void* frame) {
  Dl_info info{};
  if (dladdr(frame, &info) == 0 || info.dli_sname == nullptr)
    return false;
  return std::strstr(info.dli_sname, "__cxa_throw") != nullptr ||
         std::strstr(info.dli_sname, "__cxa_rethrow") != nullptr ||
         std::strstr(info.dli_sname, "rethrow_exception") != nullptr;
}

// Leaves the exception to whatever handled terminations before, without
// this library reporting the abort that follows a second time.
[[noreturn]] void PassToPreviousHandler() {
  signal(SIGABRT, SIG_DFL);
  if (const std::terminate_handler previous = gPreviousHandler.load())
    previous();
  std::abort();
}

[[noreturn]] void LibraryTerminateHandler() {
  const std::exception_ptr current = std::current_exception();
  std::exception_ptr substitute;
  const void* obj = CurrentExceptionObject(current, substitute);
  if (obj == nullptr || !LibraryActive)
    PassToPreviousHandler();
  const bool passOn = GeneralRaiseHandler(obj, ThrowAddressOnStack(), true);
  if (passOn)
    PassToPreviousHandler();
  _exit(1);
}

}  // namespace

void InstallTerminateHandler() {
  const std::terminate_handler previous = std::set_terminate(LibraryTerminateHandler);
  if (previous != LibraryTerminateHandler)
    gPreviousHandler = previous;
}

void RemoveTerminateHandler() {
  if (std::get_terminate() == LibraryTerminateHandler)
    std::set_terminate(gPreviousHandler.exchange(nullptr));
}

uintptr_t ThrowAddressOnStack() {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // The last throw-routine frame: the sanitizer's wrapper of the routine
  // sits between it and the program.
  int lastThrowFrame = -1;
  for (int i = 0; i < count; ++i)
    if (IsThrowRoutine(frames[i]))
      lastThrowFrame = i;
  if (lastThrowFrame < 0 || lastThrowFrame + 1 >= count)
    return 0;
  return reinterpret_cast<uintptr_t>(frames[lastThrowFrame + 1]);
}

const void* CurrentExceptionObject(const std::exception_ptr& current, std::exception_ptr& substitute) {
  if (!current)
    return nullptr;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& thrown) {
    // The object lives as long as current holds it.
    return &thrown;
  } catch (...) {
    substitute = std::make_exception_ptr(EUnknownException(DemangledName(abi::__cxa_current_exception_type()->name())));
  }
  try {
    std::rethrow_exception(substitute);
  } catch (const std::exception& stand_in) {
    return &stand_in;
  }
}

}  // namespace qm::crashreport
