// Hooks placed in this very process: a code patch on real functions called
// from several threads before, during and after the patch; procedures too
// short or with an instruction that cannot be moved, refused and left as
// they were; an import patch on a real shared-library call; a slot patch on
// a real method table, which stays read-only.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "crashreport/capture/hook_code_patch.h"
#include "crashreport/capture/hook_elf_imports.h"
#include "crashreport/capture/hook_errors.h"
#include "crashreport/capture/hook_memory.h"
#include "crashreport/capture/hook_slots.h"

// Procedures whose first instructions a patch cannot take: one of three
// bytes, and one that starts with a loop instruction.
asm(R"(
  .text
  .globl qm_hook_test_too_short
  .type qm_hook_test_too_short, @function
  .p2align 4
qm_hook_test_too_short:
  xor %eax, %eax
  ret
  .size qm_hook_test_too_short, .-qm_hook_test_too_short
  .globl qm_hook_test_loop_first
  .type qm_hook_test_loop_first, @function
  .p2align 4
qm_hook_test_loop_first:
  loop 1f
  mov $7, %eax
  ret
1:
  mov $7, %eax
  ret
  .size qm_hook_test_loop_first, .-qm_hook_test_loop_first
)");
extern "C" int qm_hook_test_too_short();
extern "C" int qm_hook_test_loop_first();

// The procedure patched while other threads call it. Its first instruction
// fills the jump's five bytes, which lie within one 8-byte word written in
// one store: a calling thread is before the patch or past it, never inside
// it. (A thread paused between two instructions the jump covers would go
// on in the middle of the jump; the program places its patches before its
// other threads start.)
asm(R"(
  .text
  .globl qm_hook_test_times_three_plus_one
  .type qm_hook_test_times_three_plus_one, @function
  .p2align 4
qm_hook_test_times_three_plus_one:
  mov $3, %eax
  imul %edi, %eax
  add $1, %eax
  ret
  .size qm_hook_test_times_three_plus_one, .-qm_hook_test_times_three_plus_one
)");
extern "C" int qm_hook_test_times_three_plus_one(int value);

namespace qm::crashreport {
namespace {

std::atomic<int> gHookCalls{0};
std::atomic<const void*> gTrampoline{nullptr};

int CallOnTrampoline(int value) { return reinterpret_cast<int (*)(int)>(const_cast<void*>(gTrampoline.load()))(value); }

int (&TimesThreePlusOne)(int) = qm_hook_test_times_three_plus_one;

int HookedTimesThreePlusOne(int value) {
  gHookCalls.fetch_add(1, std::memory_order_relaxed);
  return CallOnTrampoline(value);
}

TEST(LiveCodePatch, RunsTheHookWhilePatchedAndTheProcedureAsItWasThroughTheTrampoline) {
  TPatchedProcedures patches;
  std::atomic<bool> stop{false};
  std::atomic<long> wrong{0};
  std::atomic<long> calls{0};
  int (*volatile function)(int) = TimesThreePlusOne;
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      for (int i = 0; !stop.load(); ++i) {
        if (function(i + t) != (i + t) * 3 + 1) wrong.fetch_add(1);
        calls.fetch_add(1);
      }
    });
  const auto waitForCalls = [&](long more) {
    const long until = calls.load() + more;
    while (calls.load() < until) std::this_thread::yield();
  };
  waitForCalls(1000);
  for (int round = 0; round < 20; ++round) {
    patches.HookProcedure(reinterpret_cast<const void*>(&TimesThreePlusOne),
                          reinterpret_cast<const void*>(&HookedTimesThreePlusOne), "TimesThreePlusOne", &gTrampoline);
    const int before = gHookCalls.load();
    waitForCalls(1000);
    EXPECT_GT(gHookCalls.load(), before);
    EXPECT_EQ(CallOnTrampoline(10), 31);
    ASSERT_TRUE(patches.UnhookProcedure(reinterpret_cast<const void*>(&TimesThreePlusOne)));
    waitForCalls(1000);
  }
  stop = true;
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(patches.Count(), 0u);
  const int after = gHookCalls.load();
  EXPECT_EQ(function(4), 13);
  EXPECT_EQ(gHookCalls.load(), after);
}

// A second, different hook of a hooked procedure would never run; saying
// so (instead of handing back the first hook's trampoline as if it had
// been installed) keeps the first hook in place all the same.
TEST(LiveCodePatch, SameHookAgainKeepsTheFirstTrampolineAnotherHookIsRefused) {
  TPatchedProcedures patches;
  const void* target = reinterpret_cast<const void*>(&TimesThreePlusOne);
  const void* first =
      patches.HookProcedure(target, reinterpret_cast<const void*>(&HookedTimesThreePlusOne), "a", &gTrampoline);
  EXPECT_EQ(patches.HookProcedure(target, reinterpret_cast<const void*>(&HookedTimesThreePlusOne), "a"), first);
  std::atomic<const void*> secondCallOn{nullptr};
  EXPECT_THROW(
      patches.HookProcedure(target, reinterpret_cast<const void*>(&qm_hook_test_too_short), "b", &secondCallOn),
      EHookingError);
  EXPECT_EQ(secondCallOn.load(), nullptr);
  EXPECT_EQ(patches.Count(), 1u);
  const int before = gHookCalls.load();
  int (*volatile function)(int) = TimesThreePlusOne;
  EXPECT_EQ(function(2), 7);
  EXPECT_EQ(gHookCalls.load(), before + 1) << "the first hook still runs";
  patches.RemoveAll();
  EXPECT_EQ(patches.Count(), 0u);
  EXPECT_EQ(TimesThreePlusOne(1), 4);
}

TEST(LiveCodePatch, RefusesProceduresItCannotTakeWholeAndLeavesThemAsTheyWere) {
  TPatchedProcedures patches;
  const struct {
    const void* target;
    const char* name;
  } cases[] = {{reinterpret_cast<const void*>(&qm_hook_test_too_short), "too short"},
               {reinterpret_cast<const void*>(&qm_hook_test_loop_first), "loop first"}};
  for (const auto& c : cases) {
    uint8_t before[16];
    std::memcpy(before, c.target, sizeof before);
    try {
      patches.HookProcedure(c.target, reinterpret_cast<const void*>(&HookedTimesThreePlusOne), c.name);
      ADD_FAILURE() << c.name << " was hooked";
    } catch (const EHookingError& error) {
      EXPECT_STREQ(error.what(), ("Cannot hook the procedure \"" + std::string(c.name) + "\".").c_str());
    }
    EXPECT_EQ(std::memcmp(before, c.target, sizeof before), 0) << c.name;
  }
  EXPECT_EQ(patches.Count(), 0u);
  EXPECT_EQ(qm_hook_test_too_short(), 0);
  EXPECT_EQ(qm_hook_test_loop_first(), 7);
  EXPECT_THROW(patches.HookProcedure(nullptr, reinterpret_cast<const void*>(&HookedTimesThreePlusOne), "nil"),
               EProcNull);
}

void* gRealZlibVersion = nullptr;

const char* HookedZlibVersion() { return "hooked"; }

// Called through this program's linkage table.
[[gnu::noinline]] std::string CallZlibVersion() { return zlibVersion(); }

TEST(LiveImportPatch, DivertsARealSharedLibraryCallOfTheProgramAndPutsItBack) {
  const std::string real = CallZlibVersion();
  ASSERT_FALSE(ImportSlotsOf("", "zlibVersion").empty());
  TImportPatches imports;
  ASSERT_TRUE(imports.HookDLLProcedure({"", "libnot-loaded.so.9"}, "libz.so.1", "zlibVersion",
                                       reinterpret_cast<void*>(&HookedZlibVersion), gRealZlibVersion, false));
  ASSERT_NE(gRealZlibVersion, nullptr);
  EXPECT_EQ(CallZlibVersion(), "hooked");
  EXPECT_EQ(reinterpret_cast<const char* (*)()>(gRealZlibVersion)(), real);
  EXPECT_FALSE(imports.HookedImports().empty());
  for (const TPatchedImport& patched : imports.HookedImports()) {
    EXPECT_EQ(patched.ExportModule, "libz.so.1");
    EXPECT_EQ(*patched.Slot, reinterpret_cast<void*>(&HookedZlibVersion));
  }
  imports.RemoveAll();
  EXPECT_EQ(CallZlibVersion(), real);
  EXPECT_TRUE(imports.HookedImports().empty());
}

TEST(LiveImportPatch, ModulesNotLoadedAreSkippedAndThePreviousAddressStillGiven) {
  TImportPatches imports;
  void* previous = nullptr;
  EXPECT_FALSE(imports.HookDLLProcedure({"libnot-loaded.so.9"}, "libz.so.1", "zlibVersion",
                                        reinterpret_cast<void*>(&HookedZlibVersion), previous, false));
  EXPECT_NE(previous, nullptr);
  EXPECT_THROW(imports.HookModuleImport("", "libz.so.1", "no_such_function_anywhere", previous,
                                        reinterpret_cast<void*>(&HookedZlibVersion), "libz.so.1.none", false, false),
               EHookingError);
  EXPECT_EQ(imports.HookModuleImport("", "libz.so.1", "no_such_function_anywhere", previous,
                                     reinterpret_cast<void*>(&HookedZlibVersion), "libz.so.1.none", true, false),
            nullptr);
}

class TShape {
 public:
  virtual ~TShape() = default;
  virtual int Sides() const { return 3; }
};

int FakeSides(const TShape*) { return 99; }

[[gnu::noinline]] int SidesOf(const TShape& shape) { return shape.Sides(); }

TEST(LiveSlotPatch, ReplacesAMethodOfARealMethodTableWhichStaysReadOnly) {
  const TShape shape;
  void** table = *reinterpret_cast<void** const*>(&shape);
  // After the two destructors.
  constexpr int kSidesSlot = 2;
  ASSERT_TRUE(SlotInLoadedModule(table + kSidesSlot));
  const int protection = ProtectionOfAddress(reinterpret_cast<uintptr_t>(table + kSidesSlot));
  THookedMethodsList methods(SlotInLoadedModule);
  void* const previous = methods.HookMethodSlot(table, kSidesSlot, reinterpret_cast<void*>(&FakeSides));
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(SidesOf(shape), 99);
  EXPECT_EQ(reinterpret_cast<int (*)(const TShape*)>(previous)(&shape), 3);
  EXPECT_EQ(ProtectionOfAddress(reinterpret_cast<uintptr_t>(table + kSidesSlot)), protection);
  methods.RemoveAll();
  EXPECT_EQ(SidesOf(shape), 3);
  EXPECT_EQ(methods.Count(), 0u);
  // A table outside every module (here on the stack) is not patched.
  void* local[1] = {nullptr};
  EXPECT_EQ(methods.HookMethodSlot(local, 0, reinterpret_cast<void*>(&FakeSides)), nullptr);
  EXPECT_EQ(local[0], nullptr);
}

}  // namespace
}  // namespace qm::crashreport
