// ExceptionManager: the program's caught exceptions into the handling road.
#include "crashreport/capture/manager_exception_manager.h"

#include <mutex>

#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_terminate.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

bool ExceptionManager(const void* Obj, uintptr_t Addr, TRaiserType RaiserType, TModuleHandle ModuleHandle) {
  std::lock_guard handlerLock(HandlerLock());
  if (!IsHandlingEnabledForThread())
    return true;
  const void* noted = CurrentRaisedObject();
  if (!IsHandleableException(Obj) && !IsHandleableException(noted))
    return true;
  if (!IsValidObject(Obj)) {
    Obj = noted;
    Addr = LastRaiseAddress();
  }
  // Caught by the program, the exception no longer has its throwing frames:
  // the throw this thread noted for it says where it came from.
  if (const TThrowSite& site = LastThrowSite();
      Addr == 0 && site.FrameCount != 0 && site.Thrown == ThrownObjectAddress(Obj))
    Addr = ThrowAddress(site);
  TThreadRaiseState& state = ThreadRaiseState();
  if (state.StackPoint == 0)
    state.StackPoint = CallerStackPointer();

  TRaisedException raised;
  raised.Obj = Obj;
  raised.Addr = Addr;
  raised.IsFrameworkException = CurrentIsException();
  raised.RaiserType = RaiserType;
  raised.ModuleHandle = ModuleHandle;
  return HandleRaisedException(raised);
}

bool HandleCaughtException(const std::exception_ptr& exception, TRaiserType RaiserType) {
  std::exception_ptr substitute;
  const void* obj = CurrentExceptionObject(exception, substitute);
  if (obj == nullptr)
    return true;
  // A thrown value without a class stands in as another object: its throw
  // is the thread's last.
  return ExceptionManager(obj, substitute ? ThrowAddress(LastThrowSite()) : 0, RaiserType, LibraryModuleHandle());
}

void HandleEscapedThreadException(std::exception_ptr exception) {
  HandleCaughtException(exception, TRaiserType::rtUnknown);
}

}  // namespace qm::crashreport
