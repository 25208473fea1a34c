// Code patches in this process: the first whole instructions of a
// procedure give way to a 5-byte jump, which leads (through a relay that
// reaches any address) to a hook; a trampoline holds the displaced
// instructions, moved so that they do what they did (relative branches and
// rip-relative operands get new displacements, short branches become near
// ones), and jumps on to the rest of the procedure, so that calling it runs
// the procedure as it was. Relay and trampoline share a page taken within
// reach of the procedure.
//
// A procedure that cannot be patched whole is refused and left as it was:
// one that ends before five bytes, one whose first instructions cannot be
// decoded or moved (a loop instruction, a branch into the displaced bytes,
// a displacement that no longer reaches), or one whose page cannot be
// written. Every patch is recorded and undone by UnhookProcedure or
// RemoveAll; the trampoline pages stay, since a thread may still be
// running in one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qm::crashreport {

// The code that runs the first Displaced bytes of the procedure at
// CodeAddress, placed at TrampolineAddress, and then jumps on to
// CodeAddress + Displaced.
struct TTrampolinePlan {
  size_t Displaced = 0;
  std::vector<uint8_t> Code;
};

// Plans the trampoline for the procedure whose first Available bytes are
// at Code (standing at CodeAddress). Returns why it cannot be done; empty
// when Out holds the plan.
std::string PlanTrampoline64(const uint8_t* Code, size_t Available, uintptr_t CodeAddress,
                             uintptr_t TrampolineAddress, TTrampolinePlan& Out);

// An indirect jump through a pointer (FF 25, after an optional branch-target
// marker and bnd prefix, as in a procedure-linkage stub) is followed to
// where it leads; anything else is returned as it is.
const void* SkipJumpStub(const void* Code);

struct TPatchedProcedure {
  uintptr_t Target = 0;
  uintptr_t Hook = 0;
  void* Page = nullptr;  // the relay, then the trampoline
  uintptr_t Trampoline = 0;
  size_t TrampolineSize = 0;
  std::vector<uint8_t> SavedBytes;  // the target's bytes that the jump replaced
  std::string Name;
};

class TPatchedProcedures {
 public:
  // Patches Target to jump to Hook and returns the trampoline. A null
  // Target raises EProcNull; a procedure that cannot be patched, or that
  // is patched already to another hook, raises EHookingError and is left as
  // it was. Hooking it again with the same hook returns the trampoline
  // made first. When CallOn is given, the trampoline is stored there before
  // the jump is written: a thread may run the hook at once, and the hook
  // calls on through it.
  const void* HookProcedure(const void* Target, const void* Hook, const std::string& Name,
                            std::atomic<const void*>* CallOn = nullptr);
  // Undoes the patch whose target or trampoline is Address; false when
  // none.
  bool UnhookProcedure(const void* Address);
  // Undoes every patch, the latest first.
  void RemoveAll();
  size_t Count() const;

 private:
  mutable std::mutex fLock;
  std::vector<TPatchedProcedure> fPatched;
};

}  // namespace qm::crashreport
