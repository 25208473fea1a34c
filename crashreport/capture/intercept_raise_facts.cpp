// The raise facts and the raise stack dump.
#include "crashreport/capture/intercept_raise_facts.h"

#include <algorithm>
#include <mutex>

#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/safety_memory.h"

namespace qm::crashreport {
namespace {

// Keeps two independent pieces of process-wide state, each behind its own mutex: the facts of the
// latest raise and one copy of a raising thread's stack. NoteRaisedException and the message
// setters fill the first, and each getter locks for a single read, so two getter calls may
// straddle a new raise. A dump is kept only between AllocateRaiseStackDump and
// ReleaseRaiseStackDump, and a later save overwrites it.
struct TRaiseFacts {
  const void* currentObject = nullptr;
  uintptr_t currentAddress = 0;
  bool currentIsException = false;
  const void* lastObject = nullptr;
  uintptr_t lastAddress = 0;
  std::string filterCustomMessage;
  std::string exceptionMessage;
};

std::mutex gRaiseFactsLock;
TRaiseFacts gFacts;

struct TDumpState {
  std::vector<uint8_t> buffer;  // empty until start-up takes it
  uint32_t size = 0;
  uint32_t threadID = 0;
  uintptr_t address = 0;
  uintptr_t start = 0;
};

std::mutex gDumpLock;
TDumpState gDump;

// The call instruction before a return address.
constexpr uintptr_t kCallInstructionSize = 5;

}  // namespace

const void* CurrentRaisedObject() {
  std::lock_guard lock(gRaiseFactsLock);
  return gFacts.currentObject;
}
uintptr_t CurrentRaiseAddress() {
  std::lock_guard lock(gRaiseFactsLock);
  return gFacts.currentAddress;
}
bool CurrentIsException() {
  std::lock_guard lock(gRaiseFactsLock);
  return gFacts.currentIsException;
}
const void* LastRaisedObject() {
  std::lock_guard lock(gRaiseFactsLock);
  return gFacts.lastObject;
}
uintptr_t LastRaiseAddress() {
  std::lock_guard lock(gRaiseFactsLock);
  return gFacts.lastAddress;
}

std::string CurrentExceptionMessage() {
  std::lock_guard lock(gRaiseFactsLock);
  // An empty filter message counts as none, so setting an empty text brings exceptionMessage back.
  return gFacts.filterCustomMessage.empty() ? gFacts.exceptionMessage : gFacts.filterCustomMessage;
}

void SetFilterCustomMessage(std::string text) {
  std::lock_guard lock(gRaiseFactsLock);
  gFacts.filterCustomMessage = std::move(text);
}

void SetCurrentExceptionMessage(std::string text) {
  std::lock_guard lock(gRaiseFactsLock);
  gFacts.exceptionMessage = std::move(text);
}

void NoteRaisedException(const void* obj, uintptr_t addr, bool isException) {
  std::lock_guard lock(gRaiseFactsLock);
  if (addr != 0)
    gFacts.lastAddress = addr;
  if (obj != nullptr)
    gFacts.lastObject = obj;
  // Unlike the last facts, these are overwritten even with null or 0, so a raise without an object
  // leaves currentObject null while lastObject keeps the earlier one.
  gFacts.currentAddress = addr;
  gFacts.currentObject = obj;
  gFacts.currentIsException = isException;
}

const void* RecordRaisedException(const void* obj, uintptr_t addr, bool isException) {
  NoteRaisedException(obj, addr, isException);
  return obj;
}

void AllocateRaiseStackDump() {
  std::lock_guard lock(gDumpLock);
  gDump = TDumpState{};
  gDump.buffer.assign(kRaiseStackDumpCapacity, 0);
}

void ReleaseRaiseStackDump() {
  std::lock_guard lock(gDumpLock);
  gDump = TDumpState{};
}

void SaveRaiseStackDump(uintptr_t addr, bool isCallReturn) {
  uintptr_t position = ThreadRaiseState().RaiseStackPosition;
  const TStackBounds bounds = CurrentStackBounds();
  if (position < bounds.limit || position > bounds.top)
    position = CallerStackPointer();
  // The stack grows downwards, so the live bytes lie between position and top: top 0x7000 and
  // position 0x6000 give 4096. The comparison keeps the unsigned subtraction from wrapping.
  const uintptr_t available = bounds.top > position ? bounds.top - position : 0;

  std::lock_guard lock(gDumpLock);
  if (gDump.buffer.empty())
    return;
  // When the stack is deeper than the capacity, the bytes nearest position, the innermost frames,
  // are the ones kept.
  gDump.size = uint32_t(std::min<uintptr_t>(available, kRaiseStackDumpCapacity));
  gDump.threadID = CurrentThreadID();
  // A return address of 0x401005 is kept as 0x401000; 0 stays 0 instead of wrapping.
  gDump.address = (isCallReturn && addr != 0) ? addr - kCallInstructionSize : addr;
  gDump.start = position;
  if (gDump.size > 0 && !SafeRead(reinterpret_cast<const void*>(position), gDump.buffer.data(), gDump.size))
    gDump.size = 0;
}

TRaiseStackDump RaiseStackDump() {
  std::lock_guard lock(gDumpLock);
  TRaiseStackDump dump;
  dump.DumpThreadID = gDump.threadID;
  dump.DumpAddress = gDump.address;
  dump.DumpStart = gDump.start;
  // Copies only the first size bytes, as the rest of the buffer may hold an older dump.
  dump.Bytes.assign(gDump.buffer.begin(), gDump.buffer.begin() + gDump.size);
  return dump;
}

}  // namespace qm::crashreport
