// Thread-local raise state, stack bounds and thread identifiers.
#include "crashreport/capture/intercept_thread_state.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm::crashreport {

TThreadRaiseState& ThreadRaiseState() {
  thread_local TThreadRaiseState state;
  return state;
}

namespace {

TStackBounds AskStackBounds() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return {};
  void* low = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known)
    return {};
  return TStackBounds{reinterpret_cast<uintptr_t>(low), reinterpret_cast<uintptr_t>(low) + size};
}

}  // namespace

TStackBounds CurrentStackBounds() {
  // Learnt once a thread: for the main thread the C library reads and
  // parses the whole list of the process's mappings to answer, and the
  // main thread asks at each thread it starts and each exception it raises.
  thread_local TStackBounds learnt;
  if (learnt.top == 0) learnt = AskStackBounds();
  return learnt;
}

uint32_t CurrentThreadID() { return uint32_t(syscall(SYS_gettid)); }

uint32_t MainThreadID() { return uint32_t(getpid()); }

}  // namespace qm::crashreport
