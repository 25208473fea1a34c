// The terminate handler and how it finds the exception and its throw site.
#include "crashreport/capture/intercept_terminate.h"

#include <cxxabi.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/utils_text.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

std::atomic<std::terminate_handler> gPreviousHandler{nullptr};

// Leaves the exception to whatever handled terminations before, without
// this library reporting the abort that follows a second time.
[[noreturn]] void PassToPreviousHandler() {
  signal(SIGABRT, SIG_DFL);
  if (const std::terminate_handler previous = gPreviousHandler.load())
    previous();
  std::abort();
}

// The throw being terminated on: the one this thread noted last when it
// threw this object (or a value without a class, which cannot be told
// apart), else what the stack still shows of the throw; null when neither.
const TThrowSite* ThrowSiteOf(const void* obj, bool substitute) {
  const TThrowSite& noted = LastThrowSite();
  if (noted.FrameCount != 0 && (substitute || noted.Thrown == ThrownObjectAddress(obj)))
    return &noted;
  // Static: a terminate caused by a stack overflow has little stack left.
  static TThrowSite onStack;
  return ThrowSiteOnStack(onStack) ? &onStack : nullptr;
}

[[noreturn]] void LibraryTerminateHandler() {
  const std::exception_ptr current = std::current_exception();
  std::exception_ptr substitute;
  const void* obj = CurrentExceptionObject(current, substitute);
  if (obj == nullptr || !LibraryActive)
    PassToPreviousHandler();
  const TThrowSite* site = ThrowSiteOf(obj, substitute != nullptr);
  PublishReportedThrowSite(site);
  const bool passOn = GeneralRaiseHandler(obj, site ? ThrowAddress(*site) : 0, true);
  // The run ends here without its normal end, which would remove it.
  platform::RemovePrivateTempFolderIfEmpty();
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
