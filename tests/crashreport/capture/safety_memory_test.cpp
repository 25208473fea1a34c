// Readable-memory tests over a mapping whose second page is protected, and
// the stack bounds of the calling thread.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_reserve.h"

namespace qm::crashreport {
namespace {

// Two pages: the first readable and filled with a pattern, the second
// without any access.
class GuardedPages : public ::testing::Test {
protected:
  // Both pages come from one mapping, so they are adjacent and a block can run straight from
  // readable into protected memory. The pattern is written while access is still allowed, and only
  // then is the second page closed.
  void SetUp() override {
    page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    base = static_cast<char*>(mapped);
    std::memset(base, 0x5A, page);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  }
  void TearDown() override { munmap(base, 2 * page); }

  std::size_t page = 0;
  char* base = nullptr;
};

TEST_F(GuardedPages, ReadablePageIsReadableAndProtectedPageIsNot) {
  EXPECT_TRUE(IsReadableBlock(base, page));
  EXPECT_FALSE(IsReadableBlock(base + page, 1));
  // One byte too many is enough: the block is refused if its last byte lies on the protected page.
  EXPECT_FALSE(IsReadableBlock(base, page + 1));
}

TEST_F(GuardedPages, CountStopsAtTheProtectedPage) {
  // Starts 10 bytes before the boundary, so 10 of the 100 requested bytes count; the last check
  // below shows that the request itself is the upper limit.
  EXPECT_EQ(ReadableByteCount(base + page - 10, 100), 10u);
  EXPECT_EQ(ReadableByteCount(base + page, 100), 0u);
  EXPECT_EQ(ReadableByteCount(base, 16), 16u);
}

TEST_F(GuardedPages, SafeReadCopiesOnlyWholeReadableBlocks) {
  char copy[8] = {};
  EXPECT_TRUE(SafeRead(base + 8, copy, sizeof copy));
  EXPECT_EQ(copy[0], 0x5A);
  // Only 4 of the 8 bytes are readable, so SafeRead refuses the block, whereas CopyReadablePrefix
  // returns those 4.
  EXPECT_FALSE(SafeRead(base + page - 4, copy, sizeof copy));
  EXPECT_EQ(CopyReadablePrefix(base + page - 4, 64).size(), 4u);
}

TEST_F(GuardedPages, UnmappedMemoryIsUnreadable) {
  // Unlike the protected page, this one is no longer mapped at all, and reads must report that by
  // returning false instead of faulting.
  ASSERT_EQ(munmap(base, page), 0);
  EXPECT_FALSE(IsReadableBlock(base, 1));
  uintptr_t value = 0;
  EXPECT_FALSE(SafeReadPointer(reinterpret_cast<uintptr_t>(base), value));
  // TearDown unmaps the whole range again, which is harmless.
}

TEST(SafetyMemory, NullAndWrappingBlocksAreUnreadable) {
  EXPECT_FALSE(IsReadableBlock(nullptr, 1));
  // The end of this block overflows: UINTPTR_MAX - 3 + 16 wraps around to 12, so a plain
  // comparison of start and end would be misled.
  EXPECT_FALSE(IsReadableBlock(reinterpret_cast<const void*>(UINTPTR_MAX - 3), 16));
}

TEST(SafetyMemory, JumpStubsLeadToTheirTarget) {
  // An indirect jump whose pointer sits right behind it, then the pointer.
  alignas(8) uint8_t stub[6 + sizeof(uintptr_t)] = {0xFF, 0x25};
  // An arbitrary number that the test compares but does not follow.
  const uintptr_t target = 0x7F0012345678;
  const uintptr_t slot = reinterpret_cast<uintptr_t>(stub + 6);
  // In 64-bit code the displacement counts from the end of the six-byte jump, so 0 means the
  // pointer right behind it. In 32-bit code the field holds the absolute address of the pointer.
  const int32_t displacement =
      sizeof(void*) == 8 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(slot));
  // Copied bytewise because offset 2 is not aligned for a 32-bit value.
  std::memcpy(stub + 2, &displacement, sizeof displacement);
  std::memcpy(stub + 6, &target, sizeof target);
  const auto address = reinterpret_cast<uintptr_t>(stub);
  EXPECT_EQ(SkipJumpStub(address), target);

  // Code that does not begin with the jump bytes FF 25 gives back its own address, and so does
  // address 0.
  const uint8_t ordinaryCode[8] = {0x55, 0x48, 0x89, 0xE5, 0xC3};
  const auto ordinary = reinterpret_cast<uintptr_t>(ordinaryCode);
  EXPECT_EQ(SkipJumpStub(ordinary), ordinary);
  EXPECT_EQ(SkipJumpStub(0), 0u);
}

TEST_F(GuardedPages, JumpStubWithUnreadablePointerIsKept) {
  // The six bytes of the jump just fit at the end of the readable page, so the instruction can be
  // read but its pointer cannot. The stub's own address is then the result.
  char* stub = base + page - 6;
  const uint8_t jump[6] = {0xFF, 0x25, 0, 0, 0, 0};  // pointer on the protected page
  std::memcpy(stub, jump, sizeof jump);
  const auto address = reinterpret_cast<uintptr_t>(stub);
  EXPECT_EQ(SkipJumpStub(address), address);
}

// The stack grows downwards, so a local variable and the caller's stack pointer both have lower
// addresses than the top.
TEST(SafetyMemory, StackTopLiesAboveTheCurrentFrame) {
  int local = 0;
  const uintptr_t top = GetStackTop();
  ASSERT_NE(top, 0u);
  EXPECT_GT(top, reinterpret_cast<uintptr_t>(&local));
  EXPECT_LT(CallerStackPointer(), top);
}

// Mappings of the reserve's size without access, in /proc/self/maps.
int ReserveSizedNoAccessMappings() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t from = 0, to = 0;
    // Room for the four permission characters that %4s reads plus the terminating zero.
    char perms[5] = {};
    // The size must match exactly and the permissions must be "---p", a private mapping without
    // read, write or execute access.
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && to - from == kOutOfMemoryReserveSize &&
        std::string(perms) == "---p")
      ++count;
  }
  return count;
}

// Address space only, never touched: taking it costs no memory and no time.
TEST(SafetyReserve, IsAddressSpaceWithoutAccess) {
  // Other mappings may happen to look alike, so the test relies on the difference and not on an
  // absolute count.
  const int before = ReserveSizedNoAccessMappings();
  ASSERT_TRUE(ReserveOutOfMemoryArea());
  EXPECT_EQ(ReserveSizedNoAccessMappings(), before + 1);
  ReleaseOutOfMemoryArea();
  EXPECT_EQ(ReserveSizedNoAccessMappings(), before);
}

// Reserving again while the area is held succeeds, but calls are not counted: a single release
// gives it back. A further release with nothing held does nothing. The first check needs earlier
// tests to have released the area.
TEST(SafetyReserve, TakenOnceAndGivenBack) {
  EXPECT_FALSE(OutOfMemoryAreaReserved());
  ASSERT_TRUE(ReserveOutOfMemoryArea());
  EXPECT_TRUE(ReserveOutOfMemoryArea());
  EXPECT_TRUE(OutOfMemoryAreaReserved());
  ReleaseOutOfMemoryArea();
  EXPECT_FALSE(OutOfMemoryAreaReserved());
  ReleaseOutOfMemoryArea();
}

}  // namespace
}  // namespace qm::crashreport
