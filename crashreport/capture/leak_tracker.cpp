// The leak tracker's allocation entry points and its block list.
#include "crashreport/capture/leak_tracker.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "crashreport/capture/leak_final.h"
#include "crashreport/capture/sysinfo_modules.h"

namespace qm::crashreport {

// Puts a header and a footer guard around the memory of the saved manager and keeps the tracked
// blocks in a doubly linked list. New and reallocated blocks go through InitLeakBlock, which fills
// and links them; freeing and reallocating begin with CheckLeakBlock, which knows a tracked block
// by its header guard, marks it freed and unlinks it. Other blocks are passed to the saved manager
// by the caller's own pointer. fTracking only decides whether blocks get a header, so tracked ones
// are still recognised after shut-down has turned it off.
TLeakTracker::TLeakTracker(TLeakMemoryManager& SavedManager, TLeaksOptions Options, TLeakStackCapture Capture)
    : fSaved(SavedManager),
      fOptions(Options),
      fCapture(std::move(Capture)),
      fTracking(Options.Contains(TLeaksOption::loCatchLeaks)) {}

// The size is stored in 32 bits, and the overhead has to fit as well. Subtracting from the limit
// avoids a sum that could wrap around for a huge Size.
bool TLeakTracker::FitsOverhead(std::size_t Size) {
  return Size <= std::numeric_limits<uint32_t>::max() - kLeakBlockOverhead;
}

void* TLeakTracker::LeakTrackerGetMem(std::size_t Size, TLeakBlockKind Kind) {
  if (!fTracking) return fSaved.GetMem(Size);
  if (!FitsOverhead(Size)) return nullptr;
  return InitLeakBlock(static_cast<uint8_t*>(fSaved.GetMem(Size + kLeakBlockOverhead)), Size, Kind);
}

int TLeakTracker::LeakTrackerFreeMem(void* Pointer) {
  if (Pointer == nullptr) return fSaved.FreeMem(Pointer);
  uint8_t* block = BlockOfUserPointer(Pointer);
  TCheckResult check = CheckLeakBlock(block);
  if (!check.Recognised) return fSaved.FreeMem(Pointer);
  ReportBlockError(check.Error);
  // The block already went back once, so the saved manager must not get it again; the caller sees
  // 0.
  if (check.FreedBefore) return 0;
  return fSaved.FreeMem(block);
}

void* TLeakTracker::LeakTrackerReallocMem(void* Pointer, std::size_t Size) {
  if (Pointer == nullptr) return LeakTrackerGetMem(Size);
  uint8_t* block = BlockOfUserPointer(Pointer);
  TCheckResult check = CheckLeakBlock(block);
  ReportBlockError(check.Error);
  if (check.FreedBefore) return nullptr;

  if (!check.Recognised) {
    if (!fTracking) return fSaved.ReallocMem(Pointer, Size);
    if (!FitsOverhead(Size)) return nullptr;
    // The foreign data sits at the start of the grown block; it moves behind
    // the header the block is about to get.
    auto* grown = static_cast<uint8_t*>(fSaved.ReallocMem(Pointer, Size + kLeakBlockOverhead));
    if (grown == nullptr) return nullptr;
    // Source and target overlap within the same block, which memcpy does not allow.
    std::memmove(UserPointerOf(grown), grown, Size);
    return InitLeakBlock(grown, Size, TLeakBlockKind::bkData);
  }

  if (!fTracking) {
    // The caller's data lies behind our header, so the plain block it gets
    // now is a fresh one with the data copied in.
    void* plain = fSaved.GetMem(Size);
    if (plain == nullptr) {
      Retrack(block);
      return nullptr;
    }
    // Copies the smaller of the two sizes: 40 bytes when going from 100 to 40, and also when going
    // from 40 to 100.
    std::memcpy(plain, Pointer, std::min<std::size_t>(check.UserSize, Size));
    fSaved.FreeMem(block);
    return plain;
  }

  // A size that does not fit is treated like a failed reallocation. CheckLeakBlock has already
  // unlinked the block, so the manager may move it without leaving neighbours that point to the
  // old place.
  void* grown = FitsOverhead(Size) ? fSaved.ReallocMem(block, Size + kLeakBlockOverhead) : nullptr;
  if (grown == nullptr) {
    Retrack(block);
    return nullptr;
  }
  return InitLeakBlock(static_cast<uint8_t*>(grown), Size, TLeakBlockKind::bkData);
}

void TLeakTracker::LeakTrackerShutDown(const TLeakClassNameOf& ClassNameOf, const TStackMemory& Code,
                                       const TLeakAncestorsOf& AncestorsOf) {
  // Switched off first, so that allocations the final pass and its hooks make through the tracker
  // do not join the list of leaks.
  fTracking = false;
  ProcessLeaks(*this, {ClassNameOf, AncestorsOf}, Code);
  if (Hooks.AfterShutDown) Hooks.AfterShutDown();
}

// Asks for the module that holds this function's own code, which need not be the program's
// executable.
bool TLeakTracker::RunsInLibrary() {
  return IsModuleDLL(ModuleHandleOfAddress(reinterpret_cast<uintptr_t>(&TLeakTracker::RunsInLibrary)));
}

void* TLeakTracker::InitLeakBlock(uint8_t* Block, std::size_t Size, TLeakBlockKind Kind) {
  if (Block == nullptr) return nullptr;
  TLeakBlockHeader header;
  header.BlockKind = Kind;
  header.UserSize = static_cast<uint32_t>(Size);
  if (fCapture) fCapture(header.AllocStack, header.FrameStack);
  header.HeaderGuard = LeakBlockGuard;
  // Written in full before the block is linked: LinkAtEnd sets the links in this header, and a
  // walk of the list then meets only finished blocks.
  WriteLeakBlockHeader(Block, header);
  WriteFooterGuard(Block, header.UserSize);
  {
    std::lock_guard lock(fListLock);
    LinkAtEnd(Block);
  }
  return UserPointerOf(Block);
}

TLeakTracker::TCheckResult TLeakTracker::CheckLeakBlock(uint8_t* Block) {
  TCheckResult result;
  if (ReadHeaderGuard(Block) != LeakBlockGuard) return result;
  result.Recognised = true;
  const bool catchErrors = fOptions.Contains(TLeaksOption::loCatchLeaksExceptions);
  // Must come before the unlinking: the links of a block freed earlier are out of date, and using
  // them again would damage the list.
  if (ReadBlockStatus(Block) == TLeakBlockStatus::bsFreed) {
    result.FreedBefore = true;
    if (catchErrors) result.Error = kLeakErrorSecondFree;
    return result;
  }
  WriteBlockStatus(Block, TLeakBlockStatus::bsFreed);
  result.UserSize = ReadLeakBlockHeader(Block).UserSize;
  // The footer lies behind the user's bytes, so the size from the header is needed to find it.
  const bool overrun = ReadFooterGuard(Block, result.UserSize) != LeakBlockGuard;
  {
    std::lock_guard lock(fListLock);
    Unlink(Block);
  }
  if (overrun && catchErrors) result.Error = kLeakErrorOverrun;
  return result;
}

void TLeakTracker::Retrack(uint8_t* Block) {
  // A failed reallocation leaves the old block valid for the caller, so it
  // goes back into the list as it was.
  WriteBlockStatus(Block, TLeakBlockStatus::bsInUse);
  std::lock_guard lock(fListLock);
  LinkAtEnd(Block);
}

void TLeakTracker::ReportBlockError(int Error) {
  if (Error == kLeakErrorOverrun && Hooks.Overrun) Hooks.Overrun(Error);
  if (Error == kLeakErrorSecondFree && Hooks.SecondFree) Hooks.SecondFree(Error);
}

void TLeakTracker::LinkAtEnd(uint8_t* Block) {
  WritePrevBlock(Block, fLastBlock);
  WriteNextBlock(Block, nullptr);
  if (fLastBlock != nullptr) WriteNextBlock(fLastBlock, Block);
  else fFirstBlock = Block;
  fLastBlock = Block;
}

// The caller holds the list lock. Taking B out of A, B, C joins A and C; where a neighbour is
// missing, the first or last pointer of the list moves instead. B keeps its old links.
void TLeakTracker::Unlink(uint8_t* Block) {
  uint8_t* prev = ReadPrevBlock(Block);
  uint8_t* next = ReadNextBlock(Block);
  if (prev != nullptr) WriteNextBlock(prev, next);
  else fFirstBlock = next;
  if (next != nullptr) WritePrevBlock(next, prev);
  else fLastBlock = prev;
}

}  // namespace qm::crashreport
