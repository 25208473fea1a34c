// Planning and placing code patches.
#include "crashreport/capture/hook_code_patch.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "crashreport/capture/hook_decoder64.h"
#include "crashreport/capture/hook_errors.h"
#include "crashreport/capture/hook_memory.h"

namespace qm::crashreport {

namespace {

// Redirects procedures by overwriting their first five bytes with a jump. HookProcedure resolves
// stubs, takes a page near the target and has PlanTrampoline64 decode the displaced instructions
// and re-aim them for their new address. It then fills and seals the page and writes the jump
// last, so that a call arriving through it finds relay and trampoline complete. The patch records
// hold the saved bytes from which UnhookProcedure and RemoveAll restore the targets, and one lock
// per TPatchedProcedures serialises all of this.
constexpr size_t kPatchJumpSize = 5;
// jmp [rip+0] followed by the 64-bit address it jumps to.
constexpr size_t kAbsoluteJumpSize = 14;
constexpr size_t kTrampolineOffset = 16;
// More than the displaced instructions can take: five instructions of up
// to 15 bytes.
constexpr size_t kCodeWindow = 80;

void AppendAbsoluteJump(std::vector<uint8_t>& code, uintptr_t target) {
  // The zero displacement makes the jump read its destination from the eight bytes right after it,
  // so no register is changed and any 64-bit address is in reach.
  const uint8_t jump[6] = {0xFF, 0x25, 0, 0, 0, 0};
  code.insert(code.end(), jump, jump + 6);
  for (int i = 0; i < 8; ++i) code.push_back(static_cast<uint8_t>(target >> (8 * i)));
}

bool FitsRel32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

void PutRel32(uint8_t* at, int64_t value) {
  // The cast would silently drop high bits, so callers test the value with FitsRel32 first.
  const auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int64_t SignedDisplacement(const uint8_t* at, int32_t size) {
  // Displacements are signed: the single byte 0xFE means -2, a branch backwards.
  if (size == 1) return static_cast<int8_t>(at[0]);
  int32_t value = 0;
  std::memcpy(&value, at, 4);
  return value;
}

// Copies one relative branch to Out (which stands at OutAddress), aimed at
// the absolute Target; false when it cannot be moved.
bool MoveBranch(const uint8_t* instruction, const TDecodedInstruction64& decoded, uintptr_t Target,
                uintptr_t OutAddress, std::vector<uint8_t>& Out) {
  std::vector<uint8_t> moved;
  if (decoded.BranchDisplacementSize == 4) {
    moved.assign(instruction, instruction + decoded.Length);
  } else if (decoded.Opcode >= 0x70 && decoded.Opcode <= 0x7F) {
    // The near form keeps the condition in the low nibble: 74 (je) becomes 0F 84.
    moved = {0x0F, static_cast<uint8_t>(0x80 + (decoded.Opcode - 0x70)), 0, 0, 0, 0};
  } else if (decoded.Opcode == 0xEB) {
    moved = {0xE9, 0, 0, 0, 0};
  } else {
    return false;  // loop and jump-if-count-zero have no near form
  }
  // Counted from the end of the moved instruction, whose size may differ from the original. A
  // six-byte jump at 0x500010 to 0x401020 gets 0x401020 - 0x500016 = -0xFEFF6.
  const int64_t displacement = static_cast<int64_t>(Target - (OutAddress + moved.size()));
  if (!FitsRel32(displacement)) return false;
  // In all three forms the displacement is the last four bytes.
  PutRel32(moved.data() + moved.size() - 4, displacement);
  Out.insert(Out.end(), moved.begin(), moved.end());
  return true;
}

}  // namespace

std::string PlanTrampoline64(const uint8_t* Code, size_t Available, uintptr_t CodeAddress,
                             uintptr_t TrampolineAddress, TTrampolinePlan& Out) {
  // Emptied first and filled only at the end, so a refusal leaves no half-made plan.
  Out = TTrampolinePlan{};
  std::vector<TDecodedInstruction64> instructions;
  size_t displaced = 0;
  // Whole instructions are taken until the jump fits: lengths 1, 3 and 4 give 8 displaced bytes.
  while (displaced < kPatchJumpSize) {
    TDecodedInstruction64 decoded;
    if (!DecodeInstruction64(Code + displaced, Available - displaced, decoded))
      return "an instruction at offset " + std::to_string(displaced) + " cannot be decoded";
    displaced += static_cast<size_t>(decoded.Length);
    // An ending instruction is refused only when it leaves fewer than five bytes, because the jump
    // would then overwrite whatever follows the procedure.
    if (displaced < kPatchJumpSize && EndsProcedure64(Code + displaced - decoded.Length, decoded))
      return "the procedure ends after " + std::to_string(displaced) + " bytes";
    instructions.push_back(decoded);
  }
  std::vector<uint8_t> code;
  size_t at = 0;
  for (const TDecodedInstruction64& decoded : instructions) {
    const uint8_t* instruction = Code + at;
    const uintptr_t end = CodeAddress + at + decoded.Length;
    // Taken from the code produced so far, not from at, because widened short branches make the
    // trampoline longer than the original.
    const uintptr_t outAddress = TrampolineAddress + code.size();
    if (decoded.BranchDisplacementSize != 0) {
      const uintptr_t target = end + static_cast<uintptr_t>(SignedDisplacement(
                                         instruction + decoded.BranchDisplacementAt, decoded.BranchDisplacementSize));
      // Such a target would land in the patch jump or its remains. The first address after the
      // displaced bytes is allowed, as it stays unchanged.
      if (target >= CodeAddress && target < CodeAddress + displaced)
        return "a branch leads into the displaced instructions";
      if (!MoveBranch(instruction, decoded, target, outAddress, code)) return "a branch cannot be moved";
    } else if (decoded.RipDisplacementAt != 0) {
      const uintptr_t operand =
          end + static_cast<uintptr_t>(SignedDisplacement(instruction + decoded.RipDisplacementAt, 4));
      // Rip-relative operands count from the end of the whole instruction, immediate included. A
      // seven-byte load at 0x401000 with displacement 0x10 reads 0x401017; moved to 0x500010 it
      // needs 0x401017 - 0x500017 = -0xFF000.
      const int64_t moved = static_cast<int64_t>(operand - (outAddress + decoded.Length));
      if (!FitsRel32(moved)) return "a rip-relative operand is out of reach";
      code.insert(code.end(), instruction, instruction + decoded.Length);
      PutRel32(code.data() + code.size() - decoded.Length + decoded.RipDisplacementAt, moved);
    } else {
      code.insert(code.end(), instruction, instruction + decoded.Length);
    }
    at += static_cast<size_t>(decoded.Length);
  }
  AppendAbsoluteJump(code, CodeAddress + displaced);
  Out.Displaced = displaced;
  Out.Code = std::move(code);
  return {};
}

const void* SkipJumpStub(const void* Code) {
  const auto* bytes = static_cast<const uint8_t*>(Code);
  // Eleven bytes cover the longest stub: a four-byte marker, one prefix and the six-byte jump.
  if (bytes == nullptr || ReadableBytesAt(reinterpret_cast<uintptr_t>(bytes), 11) < 11) return Code;
  size_t at = 0;
  const uint8_t marker[4] = {0xF3, 0x0F, 0x1E, 0xFA};
  if (std::memcmp(bytes, marker, 4) == 0) at = 4;
  if (bytes[at] == 0xF2) ++at;
  if (bytes[at] != 0xFF || bytes[at + 1] != 0x25) return Code;
  // The slot is found from the end of the jump. Only one jump is followed, even if the destination
  // is itself a stub.
  const uintptr_t slot = reinterpret_cast<uintptr_t>(bytes + at + 6) +
                         static_cast<uintptr_t>(SignedDisplacement(bytes + at + 2, 4));
  if (ReadableBytesAt(slot, sizeof(void*)) < sizeof(void*)) return Code;
  const void* destination = nullptr;
  std::memcpy(&destination, reinterpret_cast<const void*>(slot), sizeof destination);
  return destination;
}

const void* TPatchedProcedures::HookProcedure(const void* Target, const void* Hook, const std::string& Name,
                                              std::atomic<const void*>* CallOn) {
  Target = SkipJumpStub(Target);
  Hook = SkipJumpStub(Hook);
  if (Target == nullptr) throw EProcNull(Name);
  std::lock_guard lock(fLock);
  const auto target = reinterpret_cast<uintptr_t>(Target);
  // Targets are compared after stubs are resolved, so hooking through a stub and hooking directly
  // find the same record.
  for (const TPatchedProcedure& patched : fPatched)
    if (patched.Target == target) {
      if (patched.Hook != reinterpret_cast<uintptr_t>(Hook)) throw EHookingError(Name);
      if (CallOn != nullptr) CallOn->store(reinterpret_cast<const void*>(patched.Trampoline));
      return reinterpret_cast<const void*>(patched.Trampoline);
    }
  const size_t available = ReadableBytesAt(target, kCodeWindow);
  void* page = available != 0 ? AllocatePageNear(target) : nullptr;
  if (page == nullptr) throw EHookingError(Name);
  const auto pageAddress = reinterpret_cast<uintptr_t>(page);
  TTrampolinePlan plan;
  std::vector<uint8_t> relay;
  AppendAbsoluteJump(relay, reinterpret_cast<uintptr_t>(Hook));
  // Measured from the end of the five-byte jump to the start of the page, where the relay stands.
  const int64_t toRelay = static_cast<int64_t>(pageAddress - (target + kPatchJumpSize));
  if (!PlanTrampoline64(static_cast<const uint8_t*>(Target), available, target, pageAddress + kTrampolineOffset, plan)
           .empty() ||
      !FitsRel32(toRelay)) {
    FreeCodePage(page);
    throw EHookingError(Name);
  }
  std::memcpy(page, relay.data(), relay.size());
  std::memcpy(static_cast<uint8_t*>(page) + kTrampolineOffset, plan.Code.data(), plan.Code.size());
  uint8_t jump[kPatchJumpSize] = {0xE9};
  PutRel32(jump + 1, toRelay);
  TPatchedProcedure record;
  record.Target = target;
  record.Hook = reinterpret_cast<uintptr_t>(Hook);
  record.Page = page;
  record.Trampoline = pageAddress + kTrampolineOffset;
  record.TrampolineSize = plan.Code.size();
  // Only five bytes need saving even when more were displaced, since the jump overwrites no
  // others. They have to be read before the jump is written.
  record.SavedBytes.assign(static_cast<const uint8_t*>(Target), static_cast<const uint8_t*>(Target) + kPatchJumpSize);
  record.Name = Name;
  if (CallOn != nullptr) CallOn->store(reinterpret_cast<const void*>(record.Trampoline));
  if (!SealCodePage(page) || !WriteProtectedBytes(const_cast<void*>(Target), jump, kPatchJumpSize)) {
    FreeCodePage(page);
    throw EHookingError(Name);
  }
  fPatched.push_back(std::move(record));
  return reinterpret_cast<const void*>(fPatched.back().Trampoline);
}

bool TPatchedProcedures::UnhookProcedure(const void* Address) {
  std::lock_guard lock(fLock);
  const auto address = reinterpret_cast<uintptr_t>(Address);
  const auto patched = std::find_if(fPatched.begin(), fPatched.end(), [&](const TPatchedProcedure& p) {
    // Address is compared as given, without following stubs, so the trampoline that HookProcedure
    // returned is the surest key.
    return p.Target == address || p.Trampoline == address;
  });
  if (patched == fPatched.end()) return false;
  WriteProtectedBytes(reinterpret_cast<void*>(patched->Target), patched->SavedBytes.data(), patched->SavedBytes.size());
  fPatched.erase(patched);
  return true;
}

void TPatchedProcedures::RemoveAll() {
  std::lock_guard lock(fLock);
  // If two targets lie less than five bytes apart, the later patch saved part of the earlier jump;
  // undoing it first lets the original bytes be written last.
  for (auto patched = fPatched.rbegin(); patched != fPatched.rend(); ++patched)
    WriteProtectedBytes(reinterpret_cast<void*>(patched->Target), patched->SavedBytes.data(), patched->SavedBytes.size());
  fPatched.clear();
}

size_t TPatchedProcedures::Count() const {
  std::lock_guard lock(fLock);
  return fPatched.size();
}

}  // namespace qm::crashreport
