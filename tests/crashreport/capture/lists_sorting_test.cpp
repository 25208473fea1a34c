// Registers sorted and searched by address, handle and process identifier
// as unsigned values, so that entries above 2^31 (and above 2^63) keep
// their place.
#include <gtest/gtest.h>

#include "crashreport/capture/lists_functions.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"

namespace qm::crashreport {
namespace {

// Deliberately out of order. As a signed 32-bit number 0x80000000 would be negative, and so would
// the first value as a signed 64-bit one; either would then sort before 0x1000.
constexpr uintptr_t kAddresses[] = {0xFFFFFFFF00001000u, 0x80000000u, 0x7FFFFFF0u, 0x1000u,
                                    0x100000000u};

TEST(ListsSorting, FunctionsByUnsignedAddress) {
  TCrashFunctionsList list;
  for (uintptr_t address : kAddresses)
    list.Add(std::make_unique<TCrashFunctionInfo>(TCrashFunctionInfo{"f", address, 16}));
  list.SortByAddress();
  const uintptr_t sorted[] = {0x1000u, 0x7FFFFFF0u, 0x80000000u, 0x100000000u,
                              0xFFFFFFFF00001000u};
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.GetItem(i)->Addr, sorted[i]) << i;

  // A lookup gives the last function that starts at or below the address, and -1 below the first
  // one. The size of 16 sets no limit: 0xFFFFFFFF is far past the end of the function at
  // 0x80000000 and still gives its index 2.
  const std::pair<uintptr_t, int> lookups[] = {
      {0xFFF, -1},         {0x1000, 0},          {0x7FFFFFFF, 1}, {0x80000000, 2},
      {0x80000004, 2},     {0xFFFFFFFF, 2},      {0x100000000, 3}, {0xFFFFFFFF00000FFF, 3},
      {UINTPTR_MAX, 4}};
  for (const auto& [address, index] : lookups)
    EXPECT_EQ(list.IndexOfAddress(address), index) << std::hex << address;
}

TEST(ListsSorting, ModulesByUnsignedHandle) {
  TCrashModulesList list;
  for (uintptr_t address : kAddresses) {
    auto entry = std::make_unique<TCrashModuleInfo>();
    entry->Handle = address;
    list.Add(std::move(entry));
  }
  list.SortByHandle();
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LT(list.GetItem(i - 1)->Handle, list.GetItem(i)->Handle);
  EXPECT_EQ(list.GetItem(list.IndexOfHandle(0x80000000u))->Handle, 0x80000000u);
  // Handles must match exactly, unlike function addresses: 0x2000 lies above the entry 0x1000 and
  // is still not found.
  EXPECT_EQ(list.IndexOfHandle(0x2000), -1);
}

TEST(ListsSorting, ProcessesByUnsignedIdentifier) {
  TCrashProcessesList list;
  for (uint32_t id : {0x90000000u, 7u, 0x7FFFFFFFu, 0xFFFFFFFFu, 300u}) {
    auto entry = std::make_unique<TCrashProcessInfo>();
    entry->ProcessID = id;
    list.Add(std::move(entry));
  }
  list.SortByProcessID();
  // Sorted as unsigned numbers the order is 7, 300, 0x7FFFFFFF, 0x90000000, 0xFFFFFFFF; signed,
  // the last two would come first. Identifiers match exactly, so 8 gives -1 although it lies
  // between two entries.
  const std::pair<uint32_t, int> lookups[] = {{7, 0},           {300, 1},         {0x7FFFFFFF, 2},
                                              {0x90000000, 3},  {0xFFFFFFFF, 4},  {8, -1},
                                              {0, -1},          {0x80000000, -1}};
  for (const auto& [id, index] : lookups) EXPECT_EQ(list.IndexOfProcessID(id), index) << id;
}

TEST(ListsSorting, DeleteAndClearOutOfRangeAreHarmless) {
  TCrashFunctionsList list;
  list.Add(std::make_unique<TCrashFunctionInfo>(TCrashFunctionInfo{"only", 1, 1}));
  // With one entry, index 5 lies past the end and -1 before the start. Both calls must leave the
  // entry in place.
  list.Delete(5);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 1);
  // Index 1 is the first one past the end, and reading there gives null.
  EXPECT_EQ(list.GetItem(1), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace qm::crashreport
