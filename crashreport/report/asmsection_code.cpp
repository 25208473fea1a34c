// Reading the window of code and aligning the listing on instruction
// boundaries.
#include "crashreport/report/asmsection_code.h"

#include "crashreport/capture/hook_decoder.h"
#include "crashreport/capture/hook_decoder64.h"

namespace qm::crashreport {

// Copies a range of code once and finds instruction boundaries in that copy. Reading byte by byte
// with a flag for each keeps one unreadable byte from spoiling its neighbours, and the extra bytes
// after Last let an instruction that starts there be decoded whole. FindListingStart tests start
// addresses with WalkTo, whose steps take their lengths from InstructionLength, which in turn sees
// only what Window returns.
TCodeSnapshot::TCodeSnapshot(const TProcessMemory& Memory, uintptr_t First, uintptr_t Last, bool LongMode)
    : fFirst(First), fLongMode(LongMode) {
  const size_t size = Last >= First ? Last - First + kMaxInstructionLength : 0;
  fBytes.resize(size);
  fReadable.resize(size);
  for (size_t i = 0; i < size; ++i) fReadable[i] = Memory.Read(First + i, &fBytes[i], 1);
}

TCodeWindow TCodeSnapshot::Window(uintptr_t Address) const {
  if (Address < fFirst || Address - fFirst >= fBytes.size()) return TCodeWindow{nullptr, 0, Address};
  const size_t start = Address - fFirst;
  size_t length = 0;
  // Stops at the first unreadable byte, so a decoder gets one unbroken run and may see a truncated
  // instruction.
  while (length < kMaxInstructionLength && start + length < fBytes.size() &&
         fReadable[start + length])
    ++length;
  return TCodeWindow{length > 0 ? &fBytes[start] : nullptr, length, Address, fLongMode};
}

bool TCodeSnapshot::InstructionLength(uintptr_t Address, int32_t& Length) const {
  const TCodeWindow window = Window(Address);
  if (!fLongMode) return GetInstructionLength(window.Bytes, window.Length, Length);
  TDecodedInstruction64 decoded;
  const bool known = window.Length != 0 && DecodeInstruction64(window.Bytes, window.Length, decoded);
  // An unknown byte has length 1, not 0, so that a walk over it still advances.
  Length = known ? decoded.Length : 1;
  return known;
}

namespace {

// One step of the walks: a whole instruction, or one undecodable byte.
uintptr_t Step(const TCodeSnapshot& Code, uintptr_t Address, bool& Counted) {
  int32_t length = 1;
  Counted = Code.InstructionLength(Address, length);
  return Address + static_cast<uintptr_t>(length);
}

// Where a walk from Address stops on reaching or passing Target, with the
// number of instructions it went over.
uintptr_t WalkTo(const TCodeSnapshot& Code, uintptr_t Address, uintptr_t Target, int32_t& Count) {
  Count = 0;
  while (Address < Target) {
    bool counted = false;
    Address = Step(Code, Address, counted);
    if (counted) ++Count;
  }
  return Address;
}

}  // namespace

uintptr_t FindListingStart(const TCodeSnapshot& Code, uintptr_t First, uintptr_t Target,
                           int32_t MaxBefore) {
  uintptr_t start = Target;
  int32_t count = 0;
  for (uintptr_t candidate = First; candidate <= Target; ++candidate) {
    // Overshooting Target means this candidate's instruction boundaries do not line up with it.
    // Trying the lowest address first gives the longest lead-in; at Target itself the walk takes
    // no step, so it matches with a count of 0.
    if (WalkTo(Code, candidate, Target, count) == Target) {
      start = candidate;
      break;
    }
  }
  // The count is that of the accepted walk: with 14 instructions and MaxBefore 10, four are
  // skipped. Undecodable bytes are stepped over without counting.
  for (int32_t skipped = 0; skipped < count - MaxBefore;) {
    bool counted = false;
    start = Step(Code, start, counted);
    if (counted) ++skipped;
  }
  return start;
}

}  // namespace qm::crashreport
