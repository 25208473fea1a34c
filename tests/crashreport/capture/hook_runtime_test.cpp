// The C++ runtime's exception routines hooked in this process: a throw made
// by the program, by a shared library it links and by a module loaded after
// the library started each reaches the library, once caught and handed
// over, with the call stack of its throw; the hooks are placed by the
// library's start and undone by its last step, after which the runtime's
// routines are byte for byte as they were and no import slot was touched.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "crashreport/capture/hook_lists.h"
#include "crashreport/capture/hook_elf_imports.h"
#include "crashreport/capture/hook_runtime.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/stack_list.h"
#include "crashreport/capture/stack_live.h"
#include "crashreport/capture/startup_library.h"
#include "throwers/throwers.h"

namespace qm::crashreport {
namespace {

[[gnu::noinline]] void ThrowInTestProgram() { throw std::runtime_error("thrown in the test program"); }

// Where a case's throw is made, and the name its call stack shows there.
struct TThrowerCase {
  const char* where;
  const char* thrower;
};

void PrintTo(const TThrowerCase& c, std::ostream* out) { *out << c.where; }

using TEntry = void (*)();

class ThrowsReachTheLibrary : public ::testing::TestWithParam<TThrowerCase> {
 protected:
  void SetUp() override { StartCrashLogLibrary(); }
  void TearDown() override {
    SetCentralExceptionHandler(nullptr);
    if (fModule != nullptr) dlclose(fModule);
    StopCrashLogLibrary();
  }

  // The entry that throws; the module is loaded now, after the start.
  TEntry Entry(const std::string& where) {
    if (where == "the program") return ThrowInTestProgram;
    if (where == "a linked library") return qm_test_linked_library_throw;
    fModule = dlopen(QM_TEST_LOADED_THROWER, RTLD_NOW | RTLD_LOCAL);
    return fModule ? reinterpret_cast<TEntry>(dlsym(fModule, "qm_test_loaded_module_throw")) : nullptr;
  }

  void* fModule = nullptr;
};

// Calls the entry, catches what it throws, as the program's loops do, and
// hands it to the library: the throwing frames are gone by then.
[[gnu::noinline]] void CatchAndHandOver(TEntry entry) {
  try {
    entry();
  } catch (const std::runtime_error&) {
    HandleCaughtException(std::current_exception(), TRaiserType::rtLocal);
  }
  asm volatile("");  // a frame of its own
}

TEST_P(ThrowsReachTheLibrary, WithTheCallStackOfTheThrow) {
  const TEntry entry = Entry(GetParam().where);
  ASSERT_NE(entry, nullptr) << dlerror();
  std::vector<std::string> procedures;
  const uint32_t thread = CurrentThreadID();
  SetCentralExceptionHandler([&](const TCentralHandlerCall& call) {
    std::vector<uintptr_t> frames;
    if (!ReportedThrowFrames(thread, call.Addr, frames)) return false;
    const auto stack = BuildUnwoundCallStack(call.Addr, frames, thread);
    for (int i = 0; i < stack->Count(); ++i) procedures.push_back(stack->GetItem(i)->ProcedureName);
    return false;
  });
  CatchAndHandOver(entry);
  ASSERT_FALSE(procedures.empty()) << "the throw did not reach the library with its stack";
  EXPECT_NE(procedures[0].find(GetParam().thrower), std::string::npos) << procedures[0];
  const auto caller = std::find_if(procedures.begin(), procedures.end(),
                                   [](const std::string& name) { return name.find("CatchAndHandOver") != std::string::npos; });
  EXPECT_NE(caller, procedures.end()) << "the stack does not reach the catching function";
}

INSTANTIATE_TEST_SUITE_P(Throwers, ThrowsReachTheLibrary,
                         ::testing::Values(TThrowerCase{"the program", "ThrowInTestProgram"},
                                           TThrowerCase{"a linked library", "ThrowInLinkedLibrary"},
                                           TThrowerCase{"a loaded module", "ThrowInLoadedModule"}),
                         [](const ::testing::TestParamInfo<TThrowerCase>& info) {
                           std::string name = info.param.where;
                           std::erase(name, ' ');
                           return name;
                         });

// The first bytes of a routine, where a patch's jump goes.
std::vector<uint8_t> Prologue(const char* routine) {
  const auto* code = static_cast<const uint8_t*>(RuntimeExceptionRoutine(routine));
  return code ? std::vector<uint8_t>(code, code + 16) : std::vector<uint8_t>{};
}

// What each of the program's import slots for the routine holds.
std::vector<void*> SlotValues(const char* routine) {
  std::vector<void*> values;
  for (void** slot : ImportSlotsOf("", routine)) values.push_back(*slot);
  return values;
}

TEST(RuntimeExceptionHooks, AreInPlaceWhileTheLibraryRunsAndUndoneByItsLastStep) {
  // Earlier tests of this process may have left them in place.
  RemoveAllHooks();
  const char* routines[] = {"__cxa_throw", "__cxa_end_catch"};
  std::vector<std::vector<uint8_t>> before;
  std::vector<std::vector<void*>> slotsBefore;
  for (const char* routine : routines) {
    before.push_back(Prologue(routine));
    slotsBefore.push_back(SlotValues(routine));
    ASSERT_EQ(before.back().size(), 16u) << routine << " is not in the runtime";
  }

  StartCrashLogLibrary();
  for (const char* routine : routines) EXPECT_EQ(Prologue(routine)[0], 0xE9) << routine << " is not patched";
  StopCrashLogLibrary();

  for (size_t i = 0; i < std::size(routines); ++i) {
    EXPECT_EQ(Prologue(routines[i]), before[i]) << routines[i];
    EXPECT_EQ(SlotValues(routines[i]), slotsBefore[i]) << routines[i];
  }
  // Throws go on as ever without the library.
  EXPECT_THROW(ThrowInTestProgram(), std::runtime_error);
}

}  // namespace
}  // namespace qm::crashreport
