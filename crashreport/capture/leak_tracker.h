// The leak-tracking memory manager: wraps every block it hands out in a
// header and a footer (leak_block.h), keeps the blocks in use in a list,
// detects overruns and second frees when a block is freed, and at shut-down
// hands what is left in the list to the final pass (leak_final.h).
//
// The tracker does the real work through the memory manager it is given (the
// saved manager) and is never installed process-wide by this program: it is
// an object that its owner routes allocations through. Like any manager that
// recognises its blocks by a guard, it reads the BlockOverHead bytes before
// every pointer it is asked to free, so the saved manager's blocks must have
// readable bytes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crashreport/capture/leak_block.h"
#include "crashreport/capture/leak_spinlock.h"
#include "crashreport/capture/options_enums.h"
#include "crashreport/capture/stack_memory.h"

namespace qm::crashreport {

// The manager the tracker calls for the real work.
class TLeakMemoryManager {
public:
  virtual ~TLeakMemoryManager() = default;
  virtual void* GetMem(std::size_t size) = 0;
  virtual int FreeMem(void* pointer) = 0;
  virtual void* ReallocMem(void* pointer, std::size_t size) = 0;
};

// Error codes handed to the overrun and second-free hooks.
inline constexpr int kLeakErrorOverrun = 1;
inline constexpr int kLeakErrorSecondFree = 2;

// Fills the two stacks of a new block: the call addresses leading to the
// allocation, and the return addresses along the frame chain.
using TLeakStackCapture = std::function<void(TLeakStack& AllocStack, TLeakStack& FrameStack)>;

struct TLeakHooks {
  std::function<void(int ErrorCode)> Overrun;
  std::function<void(int ErrorCode)> SecondFree;
  std::function<void()> AfterShutDown;
  std::function<void()> LeakListStart;
  std::function<void(const std::string& TypeName, uint32_t Size, uint32_t Count, const TLeakStack& AllocStack)>
      EachLeak;
  std::function<void()> LeakListEnd;
};

// The type name of a leaked object block, from its data; empty when the
// data hold no class the program knows.
using TLeakClassNameOf = std::function<std::string(const void* UserData)>;
// The names of the classes a leaked object's class inherits from, nearest
// first; without it no class is taken to inherit from another.
using TLeakAncestorsOf = std::function<std::vector<std::string>(const void* UserData)>;

class TLeakTracker {
public:
  TLeakTracker(TLeakMemoryManager& SavedManager, TLeaksOptions Options, TLeakStackCapture Capture = {});
  TLeakTracker(const TLeakTracker&) = delete;
  TLeakTracker& operator=(const TLeakTracker&) = delete;

  // New blocks get headers only while tracking, which begins with
  // loCatchLeaks in the options.
  void SetTracking(bool Tracking) { fTracking = Tracking; }
  bool Tracking() const { return fTracking; }
  TLeaksOptions LeaksOptions() const { return fOptions; }
  TLeakHooks Hooks;

  // Null when the saved manager has no room or the size cannot carry the
  // block's overhead.
  void* LeakTrackerGetMem(std::size_t Size, TLeakBlockKind Kind = TLeakBlockKind::bkData);
  // A second free of one of our blocks is reported and never reaches the
  // saved manager (it would corrupt its heap); the result is then 0.
  int LeakTrackerFreeMem(void* Pointer);
  // A foreign block (handed out before tracking began) keeps its data: it
  // is moved behind a new header instead of having its first bytes taken
  // for one.
  void* LeakTrackerReallocMem(void* Pointer, std::size_t Size);

  // Tracking off, the final pass over the blocks left (their stacks read
  // against Code), then the after-shut-down hook.
  void LeakTrackerShutDown(const TLeakClassNameOf& ClassNameOf, const TStackMemory& Code,
                           const TLeakAncestorsOf& AncestorsOf = {});
  // Whether the tracker's code lives in a shared library rather than in the
  // executable, which leaves more of the framework's blocks behind.
  static bool RunsInLibrary();

  // The list, first to last; for the final pass, which holds ListLock().
  uint8_t* FirstBlock() const { return fFirstBlock; }
  TLeakSpinLock& ListLock() { return fListLock; }
  TLeakMemoryManager& SavedManager() { return fSaved; }
  // Empties the list without touching its blocks (they were freed).
  void ForgetAllBlocks() { fFirstBlock = fLastBlock = nullptr; }

private:
  struct TCheckResult {
    bool Recognised = false;
    bool FreedBefore = false;
    int Error = 0;
    uint32_t UserSize = 0;  // of a block in use until now
  };

  static bool FitsOverhead(std::size_t Size);
  void* InitLeakBlock(uint8_t* Block, std::size_t Size, TLeakBlockKind Kind);
  TCheckResult CheckLeakBlock(uint8_t* Block);
  void Retrack(uint8_t* Block);
  void ReportBlockError(int Error);
  void LinkAtEnd(uint8_t* Block);
  void Unlink(uint8_t* Block);

  TLeakMemoryManager& fSaved;
  TLeaksOptions fOptions;
  TLeakStackCapture fCapture;
  bool fTracking;
  TLeakSpinLock fListLock;
  uint8_t* fFirstBlock = nullptr;
  uint8_t* fLastBlock = nullptr;
};

}  // namespace qm::crashreport
