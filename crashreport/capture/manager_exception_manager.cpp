// ExceptionManager: the program's caught exceptions into the handling road.
#include "crashreport/capture/manager_exception_manager.h"

#include <mutex>

#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_objects.h"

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

}  // namespace qm::crashreport
