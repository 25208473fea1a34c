// The leak tracker's blocks: their overhead and header, overrun and second
// free detection, foreign blocks and reallocation.
#include "crashreport/capture/leak_tracker.h"

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "crashreport/capture/leak_report.h"
#include "tests/crashreport/capture/leak_test_arena.h"

namespace qm::crashreport {
namespace {

using testing::ListLength;
using testing::StackOf;
using testing::TArenaManager;

// Drives a leak tracker that sits on top of a memory manager: it wraps blocks in a header and
// footer, links them in a list, and has to cope with damaged, already freed and foreign pointers.
// Calls go into fTracker and on to fArena, which records sizes and frees, so a test can compare
// what the caller got with what reached the manager. The error hooks append to fErrors and return,
// which lets the tracker carry on after an error. The tests outside the fixture build their own
// arena and tracker, for other options or for threads.
class LeakTrackerTest : public ::testing::Test {
protected:
  explicit LeakTrackerTest(TLeaksOptions options = {TLeaksOption::loCatchLeaks,
                                                    TLeaksOption::loCatchLeaksExceptions})
      : fTracker(fArena, options, [this](TLeakStack& alloc, TLeakStack&) { alloc = fSite; }) {
    // Both hooks fill one vector, so a test sees the order of the errors and also that no second
    // one followed.
    fTracker.Hooks.Overrun = [this](int code) { fErrors.push_back(code); };
    fTracker.Hooks.SecondFree = [this](int code) { fErrors.push_back(code); };
  }

  // Stays ahead of fTracker: members are built in declaration order and destroyed in reverse, so
  // the arena exists before the tracker that refers to it and outlives it.
  TArenaManager fArena;
  // The stack callback copies this into the allocation stack, which gives the header test a known
  // value to compare with.
  TLeakStack fSite = StackOf({0x4010});
  TLeakTracker fTracker;
  std::vector<int> fErrors;
};

TEST_F(LeakTrackerTest, BlockCarriesHeaderAndFooterAroundTheCallersData) {
  auto* user = static_cast<uint8_t*>(fTracker.LeakTrackerGetMem(10));
  ASSERT_NE(user, nullptr);
  // One request reached the arena: the caller's 10 bytes plus 312 of overhead.
  ASSERT_EQ(fArena.GetMemSizes, std::vector<std::size_t>{322});
  uint8_t* block = BlockOfUserPointer(user);
  EXPECT_EQ(fTracker.FirstBlock(), block);

  TLeakBlockHeader header = ReadLeakBlockHeader(block);
  EXPECT_EQ(header.UserSize, 10u);
  EXPECT_EQ(header.BlockStatus, TLeakBlockStatus::bsInUse);
  EXPECT_EQ(header.BlockKind, TLeakBlockKind::bkData);
  EXPECT_EQ(header.HeaderGuard, LeakBlockGuard);
  EXPECT_EQ(header.AllocStack, fSite);
  EXPECT_EQ(header.PrevBlock, nullptr);
  EXPECT_EQ(header.NextBlock, nullptr);
  EXPECT_EQ(ReadFooterGuard(block, 10), LeakBlockGuard);
  // The guard sits in the header's last four bytes, right before the data.
  uint32_t guard;
  std::memcpy(&guard, user - 4, 4);
  EXPECT_EQ(guard, LeakBlockGuard);
}

TEST_F(LeakTrackerTest, HeaderReadsBackFieldByField) {
  // Filled with 0xCC rather than zeros, so a field that the writer skips reads back as a wrong
  // value and not as a plausible zero.
  std::vector<uint8_t> block(BlockOverHead, 0xCC);
  TLeakBlockHeader written;
  // The two links differ so that swapping them would show. They are only compared, so they need
  // not point to real blocks.
  written.PrevBlock = block.data() + 1;
  written.NextBlock = block.data() + 2;
  written.BlockStatus = TLeakBlockStatus::bsExcluded;
  written.BlockKind = TLeakBlockKind::bkObject;
  // Needs all 32 bits unsigned; a signed or narrower field would not give it back.
  written.UserSize = 0xFFFFFFF0;
  for (std::size_t i = 0; i < kLeakStackEntries; ++i) {
    // One stack counts up from 0x1000 and the other down from the largest address, so swapped
    // stacks or shifted entries cannot compare equal.
    written.AllocStack[i] = 0x1000 + i;
    written.FrameStack[i] = ~uintptr_t{0} - i;
  }
  // Differs from LeakBlockGuard to show that the writer stores the guard it is given.
  written.HeaderGuard = 7;
  WriteLeakBlockHeader(block.data(), written);
  TLeakBlockHeader read = ReadLeakBlockHeader(block.data());
  EXPECT_EQ(read.PrevBlock, written.PrevBlock);
  EXPECT_EQ(read.NextBlock, written.NextBlock);
  EXPECT_EQ(read.BlockStatus, written.BlockStatus);
  EXPECT_EQ(read.BlockKind, written.BlockKind);
  EXPECT_EQ(read.UserSize, written.UserSize);
  EXPECT_EQ(read.AllocStack, written.AllocStack);
  EXPECT_EQ(read.FrameStack, written.FrameStack);
  EXPECT_EQ(read.HeaderGuard, 7u);
}

TEST_F(LeakTrackerTest, OverrunIsReportedAndTheBlockStillFreed) {
  auto* user = static_cast<uint8_t*>(fTracker.LeakTrackerGetMem(10));
  // Indexes 0 to 9 belong to the caller, so index 10 is the first byte of the footer guard.
  user[10] = 0;
  fTracker.LeakTrackerFreeMem(user);
  EXPECT_EQ(fErrors, std::vector<int>{kLeakErrorOverrun});
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(user)), 1);
  EXPECT_EQ(fTracker.FirstBlock(), nullptr);
}

TEST_F(LeakTrackerTest, SecondFreeIsReportedAndNeverForwarded) {
  void* user = fTracker.LeakTrackerGetMem(10);
  fTracker.LeakTrackerFreeMem(user);
  // Checked between the two calls, so the one error found later must come from the second free.
  EXPECT_TRUE(fErrors.empty());
  fTracker.LeakTrackerFreeMem(user);
  EXPECT_EQ(fErrors, std::vector<int>{kLeakErrorSecondFree});
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(user)), 1);
}

TEST_F(LeakTrackerTest, SecondReallocIsNeverForwarded) {
  void* user = fTracker.LeakTrackerGetMem(10);
  fTracker.LeakTrackerFreeMem(user);
  // A realloc of a freed block counts as a second free: same error code, null result, and no
  // request to the arena.
  EXPECT_EQ(fTracker.LeakTrackerReallocMem(user, 20), nullptr);
  EXPECT_EQ(fErrors, std::vector<int>{kLeakErrorSecondFree});
  EXPECT_TRUE(fArena.ReallocSizes.empty());
}

TEST_F(LeakTrackerTest, ReportHooksRaiseTheirExceptions) {
  TLeakReport report({}, {});
  report.InstallHooks(fTracker);
  auto* overrun = static_cast<uint8_t*>(fTracker.LeakTrackerGetMem(4));
  // With 4 bytes requested, index 5 is the second byte of the guard; index 4 stays intact, so a
  // check of the first guard byte alone would miss this.
  overrun[5] = 1;
  // The inner handler checks the text and rethrows, because EXPECT_THROW itself looks only at the
  // type.
  EXPECT_THROW(
      {
        try {
          fTracker.LeakTrackerFreeMem(overrun);
        } catch (const EMemoryOverrun& error) {
          EXPECT_STREQ(error.what(), "Memory Overrun leak");
          throw;
        }
      },
      EMemoryOverrun);
  void* twice = fTracker.LeakTrackerGetMem(4);
  fTracker.LeakTrackerFreeMem(twice);
  EXPECT_THROW(fTracker.LeakTrackerFreeMem(twice), EMultiFree);
  // The exception leaves the tracker before the arena is called again, so the count stays at 1.
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(twice)), 1);
}

// Leaves out loCatchLeaksExceptions while the base still installs both hooks, so an empty fErrors
// means that the tracker did not call them.
class LeakTrackerQuietTest : public LeakTrackerTest {
protected:
  LeakTrackerQuietTest() : LeakTrackerTest({TLeaksOption::loCatchLeaks}) {}
};

TEST_F(LeakTrackerQuietTest, WithoutCatchingErrorsNothingIsReportedButNothingFreedTwice) {
  auto* user = static_cast<uint8_t*>(fTracker.LeakTrackerGetMem(10));
  user[10] = 0;
  fTracker.LeakTrackerFreeMem(user);
  fTracker.LeakTrackerFreeMem(user);
  EXPECT_TRUE(fErrors.empty());
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(user)), 1);
}

TEST_F(LeakTrackerTest, ForeignBlockIsFreedUnchanged) {
  // Taken straight from the arena, so it has no header, and the tracker has to hand on the very
  // same pointer.
  void* foreign = fArena.GetMem(10);
  fTracker.LeakTrackerFreeMem(foreign);
  EXPECT_EQ(fArena.FreeCountOf(foreign), 1);
  EXPECT_TRUE(fErrors.empty());
}

TEST_F(LeakTrackerTest, ForeignBlockReallocatedKeepsItsDataAndBecomesTracked) {
  const char text[] = "foreign data";
  auto* foreign = static_cast<char*>(fArena.GetMem(sizeof text));
  std::memcpy(foreign, text, sizeof text);
  auto* moved = static_cast<char*>(fTracker.LeakTrackerReallocMem(foreign, 40));
  ASSERT_NE(moved, nullptr);
  EXPECT_STREQ(moved, text);
  // The block grows in place of a new GetMem: 40 + 312 = 352 bytes. Its data began at the block's
  // start and must end up behind the new header.
  EXPECT_EQ(fArena.ReallocSizes, std::vector<std::size_t>{40 + kLeakBlockOverhead});
  EXPECT_EQ(fTracker.FirstBlock(), BlockOfUserPointer(moved));
  EXPECT_EQ(ReadLeakBlockHeader(BlockOfUserPointer(moved)).UserSize, 40u);
  fTracker.LeakTrackerFreeMem(moved);
  EXPECT_TRUE(fErrors.empty());
}

TEST_F(LeakTrackerTest, TrackedBlockReallocatedMovesWithItsData) {
  auto* user = static_cast<char*>(fTracker.LeakTrackerGetMem(6));
  std::memcpy(user, "hello", 6);
  auto* grown = static_cast<char*>(fTracker.LeakTrackerReallocMem(user, 100));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "hello");
  // Still one entry: the old address must leave the list when the new one enters it.
  EXPECT_EQ(ListLength(fTracker), 1);
  EXPECT_EQ(ReadFooterGuard(BlockOfUserPointer(grown), 100), LeakBlockGuard);
}

TEST_F(LeakTrackerTest, FailedReallocLeavesTheBlockTracked) {
  void* user = fTracker.LeakTrackerGetMem(6);
  fArena.FailReallocs = true;
  EXPECT_EQ(fTracker.LeakTrackerReallocMem(user, 100), nullptr);
  // As with the standard realloc, a failure leaves the old block with the caller, so it must still
  // be linked and its guards intact for the free below.
  EXPECT_EQ(fTracker.FirstBlock(), BlockOfUserPointer(user));
  fTracker.LeakTrackerFreeMem(user);
  EXPECT_TRUE(fErrors.empty());
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(user)), 1);
}

TEST_F(LeakTrackerTest, TrackedBlockReallocatedAfterTrackingStopsComesBackPlain) {
  auto* user = static_cast<char*>(fTracker.LeakTrackerGetMem(6));
  std::memcpy(user, "hello", 6);
  // The block already has its header, so the tracker must still recognise it after tracking is
  // off.
  fTracker.SetTracking(false);
  auto* plain = static_cast<char*>(fTracker.LeakTrackerReallocMem(user, 3));
  ASSERT_NE(plain, nullptr);
  // Only 3 of the 6 bytes fit, without the terminator, hence the explicit length.
  EXPECT_EQ(std::string(plain, 3), "hel");
  // A plain block of 3 bytes without overhead came from GetMem, and the tracked one was freed.
  EXPECT_EQ(fArena.GetMemSizes.back(), 3u);
  EXPECT_EQ(fArena.FreeCountOf(BlockOfUserPointer(user)), 1);
  EXPECT_EQ(fTracker.FirstBlock(), nullptr);
}

TEST_F(LeakTrackerTest, UntrackedAllocationsGetNoHeader) {
  fTracker.SetTracking(false);
  void* plain = fTracker.LeakTrackerGetMem(10);
  EXPECT_EQ(fArena.GetMemSizes, std::vector<std::size_t>{10});
  EXPECT_EQ(fTracker.FirstBlock(), nullptr);
  fTracker.LeakTrackerFreeMem(plain);
  EXPECT_EQ(fArena.FreeCountOf(plain), 1);
}

TEST(LeakTrackerOff, WithoutCatchingLeaksNothingIsTracked) {
  TArenaManager arena;
  // Grouping alone does not turn tracking on; that takes loCatchLeaks.
  TLeakTracker tracker(arena, {TLeaksOption::loGroupsSonLeaks});
  EXPECT_FALSE(tracker.Tracking());
  tracker.LeakTrackerGetMem(10);
  EXPECT_EQ(arena.GetMemSizes, std::vector<std::size_t>{10});
  EXPECT_EQ(tracker.FirstBlock(), nullptr);
}

TEST_F(LeakTrackerTest, SizeTooLargeForTheHeaderIsRefused) {
  // Adding the 312 bytes of overhead gives 0x100000137, which no longer fits in 32 bits. The
  // request is refused before the arena is asked.
  EXPECT_EQ(fTracker.LeakTrackerGetMem(std::size_t{0xFFFFFFFF}), nullptr);
  EXPECT_TRUE(fArena.GetMemSizes.empty());
}

TEST_F(LeakTrackerTest, FreeingUnlinksFromAnyPlaceInTheList) {
  void* blocks[4];
  for (void*& block : blocks) block = fTracker.LeakTrackerGetMem(8);
  // Block 1 has neighbours on both sides; 3 and then 0 stand at the two ends, so each kind of
  // unlinking happens once.
  for (int freed : {1, 3, 0}) {
    fTracker.LeakTrackerFreeMem(blocks[freed]);
  }
  ASSERT_EQ(ListLength(fTracker), 1);
  uint8_t* only = fTracker.FirstBlock();
  EXPECT_EQ(only, BlockOfUserPointer(blocks[2]));
  EXPECT_EQ(ReadPrevBlock(only), nullptr);
  EXPECT_EQ(ReadNextBlock(only), nullptr);
}

TEST(LeakTrackerThreads, ThreadsAllocatingAtOnceKeepTheListWhole) {
  TArenaManager arena;
  std::mutex arenaLock;
  // The arena itself is single-threaded; the tracker's own lock is the one
  // under test, so the arena's lock is taken only inside the arena calls.
  class TLockedArena : public TLeakMemoryManager {
  public:
    TLockedArena(TArenaManager& arena, std::mutex& lock) : fArena(arena), fLock(lock) {}
    void* GetMem(std::size_t size) override {
      // Released as soon as the call returns, so the header and links that the tracker writes
      // afterwards depend on its own lock.
      std::lock_guard guard(fLock);
      return fArena.GetMem(size);
    }
    int FreeMem(void* pointer) override {
      std::lock_guard guard(fLock);
      return fArena.FreeMem(pointer);
    }
    void* ReallocMem(void* pointer, std::size_t size) override {
      std::lock_guard guard(fLock);
      return fArena.ReallocMem(pointer, size);
    }

  private:
    TArenaManager& fArena;
    std::mutex& fLock;
  } locked(arena, arenaLock);
  TLeakTracker tracker(locked, {TLeaksOption::loCatchLeaks});
  constexpr int kThreads = 4;
  constexpr int kBlocks = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&tracker] {
      std::vector<void*> kept;
      for (int i = 0; i < kBlocks; ++i) {
        void* block = tracker.LeakTrackerGetMem(16);
        // Frees the even rounds, so unlinking races with linking; each thread keeps 100 of its 200
        // blocks.
        if (i % 2 == 0) tracker.LeakTrackerFreeMem(block);
        else kept.push_back(block);
      }
    });
  for (std::thread& thread : threads) thread.join();
  // Counted only after the joins, when nobody changes the list: 4 * 200 / 2 = 400. A lost link
  // would give another number.
  EXPECT_EQ(ListLength(tracker), kThreads * kBlocks / 2);
}

}  // namespace
}  // namespace qm::crashreport
