// The facts of the exception being handled that the dialogs and the report
// read: the object and address of the last raise the library saw, the last
// non-null ones, the filter's custom message, and a copy of the raising
// thread's stack taken at the raise (at most kRaiseStackDumpCapacity bytes,
// guarded by its own lock).
//
// Exception objects are opaque pointers to polymorphic objects; the safety
// checks (safety_objects.h) tell whether one is valid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::crashreport {

inline constexpr uint32_t kRaiseStackDumpCapacity = 102400;

const void* CurrentRaisedObject();
uintptr_t CurrentRaiseAddress();
bool CurrentIsException();
const void* LastRaisedObject();
uintptr_t LastRaiseAddress();

// The matching filter's custom message when there is one, else the message
// the central handler keeps for the current exception.
std::string CurrentExceptionMessage();
void SetFilterCustomMessage(std::string text);
void SetCurrentExceptionMessage(std::string text);

// Notes a raise; a null object or address leaves the "last" facts as they
// are. RecordRaisedException returns the object so that a hook can pass it on.
void NoteRaisedException(const void* obj, uintptr_t addr, bool isException);
const void* RecordRaisedException(const void* obj, uintptr_t addr, bool isException);

// The raise stack dump. The buffer is taken at start-up and released at
// shut-down; without it SaveRaiseStackDump keeps nothing.
void AllocateRaiseStackDump();
void ReleaseRaiseStackDump();

// Copies the calling thread's stack from its noted RaiseStackPosition (from
// the current position when that lies outside the thread's stack) up to the
// stack's top, at most kRaiseStackDumpCapacity bytes. With isCallReturn the
// address is a return address and the call before it (5 bytes) is kept.
// Memory that cannot be read leaves an empty dump.
void SaveRaiseStackDump(uintptr_t addr, bool isCallReturn);

struct TRaiseStackDump {
  uint32_t DumpThreadID = 0;
  uintptr_t DumpAddress = 0;
  uintptr_t DumpStart = 0;  // the stack address the copy starts at
  std::vector<uint8_t> Bytes;  // DumpSize bytes
};
// A copy taken under the dump's lock.
TRaiseStackDump RaiseStackDump();

}  // namespace qm::crashreport
