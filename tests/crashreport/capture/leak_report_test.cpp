// The leak report: which rows a leak keeps, the totals and shared address,
// and the one exception that reports every leak.
#include "crashreport/capture/leak_report.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/leak_tracker.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/options_module.h"
#include "tests/crashreport/capture/intercept_test_library.h"
#include "tests/crashreport/capture/leak_test_arena.h"

namespace qm::crashreport {
namespace {

using testing::RawStackOf;
using testing::SiteOf;
using testing::StackOf;
using testing::TCallsEverywhereMemory;
using testing::TArenaManager;

// Addresses below 0x100 lie in a module without debug data, 0x1xx in
// procedures without line information, 0x2xx on source lines.
void FakeLookup(uintptr_t addr, TCrashDebugInfo& row, bool) {
  row.Addr = addr;
  if (addr == 0) row.DebugDetail = TCrashDebugDetail::ddNone;
  else if (addr < 0x100) row.DebugDetail = TCrashDebugDetail::ddModule;
  else if (addr < 0x200) row.DebugDetail = TCrashDebugDetail::ddProcedure;
  else {
    row.DebugDetail = TCrashDebugDetail::ddSourceCode;
    row.Line = static_cast<uint32_t>(addr);
  }
}

struct TReported {
  std::string Message;
  uintptr_t Address;
  std::vector<uintptr_t> Rows;
};

class LeakReportTest : public ::testing::Test {
protected:
  LeakReportTest()
      : fReport(FakeLookup, [this](const EMemoryLeak& leak, uintptr_t address, TCrashStackList& stack) {
          TReported reported{leak.what(), address, {}};
          for (int i = 0; i < stack.Count(); ++i) reported.Rows.push_back(stack.GetItem(i)->Addr);
          fReported.push_back(reported);
        }) {}
  // The report's reset builds the library's unit names, which only the
  // library's stop frees: the next test starts with none, as a program does.
  ~LeakReportTest() override { FreeLibraryUnitNames(); }

  void Add(std::vector<uintptr_t> addresses, uint32_t size = 16, uint32_t count = 1) {
    fReport.Internal_AddLeak("Data", size, count, addresses);
  }

  TLeakReport fReport;
  std::vector<TReported> fReported;
};

TEST_F(LeakReportTest, LeakAddressIsSharedFirstAddressOrNil) {
  fReport.Internal_ResetLeaks();
  EXPECT_EQ(fReport.LeakAddress(), kLeakAddressNotSet);
  Add({0x210, 0x220});
  EXPECT_EQ(fReport.LeakAddress(), 0x210u);
  Add({0x210, 0x230});
  EXPECT_EQ(fReport.LeakAddress(), 0x210u);
  Add({0x250});
  EXPECT_EQ(fReport.LeakAddress(), 0u);
  Add({0x210});
  EXPECT_EQ(fReport.LeakAddress(), 0u);
}

struct TRowCase {
  const char* Name;
  std::vector<uintptr_t> Addresses;
  std::vector<uintptr_t> KeptRows;  // empty: the leak is left out
};

const TRowCase kRowCases[] = {
    {"AllOnSourceLines", {0x210, 0x220}, {0x210, 0x220}},
    {"ModuleRowsBeforeTheFirstProcedureDropped", {0x10, 0x20, 0x210, 0x30, 0x220}, {0x210, 0x220}},
    {"LaterProcedureRowsWithoutLineKept", {0x210, 0x110, 0x220}, {0x210, 0x110, 0x220}},
    {"FirstProcedureWithoutLineDropsTheLeak", {0x10, 0x110, 0x210}, {}},
    {"OnlyModuleRowsDropTheLeak", {0x10, 0x20, 0}, {}},
};

class LeakRowTest : public LeakReportTest, public ::testing::WithParamInterface<TRowCase> {};

TEST_P(LeakRowTest, FirstProcedureRowDecidesTheLeak) {
  const TRowCase& c = GetParam();
  fReport.Internal_ResetLeaks();
  fReport.Internal_AddLeak(std::string(70, 'T'), 48, 3, c.Addresses);
  const TCrashStackList& stack = *fReport.LeakCallStack();
  ASSERT_EQ(stack.Count(), static_cast<int>(c.KeptRows.size()));
  for (int i = 0; i < stack.Count(); ++i) {
    const TCrashDebugInfo& row = *stack.GetItem(i);
    EXPECT_EQ(row.Addr, c.KeptRows[i]);
    EXPECT_TRUE(row.IsALeak);
    EXPECT_EQ(row.LeakType, std::string(64, 'T'));
    EXPECT_EQ(row.LeakSize, 48u);
    EXPECT_EQ(row.LeakCount, 3u);
  }
  EXPECT_EQ(fReport.LeakTotalSize(), c.KeptRows.empty() ? 0u : 48u);
  EXPECT_EQ(fReport.LeakTotalCount(), c.KeptRows.empty() ? 0u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeakRowTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LeakReportTest, AllLeaksAreReportedAsOneException) {
  fReport.Internal_ResetLeaks();
  Add({0x210, 0x220}, 48, 3);
  Add({0x230}, 16, 1);
  fReport.Internal_ShowLeaks();
  ASSERT_EQ(fReported.size(), 1u);
  EXPECT_EQ(fReported[0].Message, "Memory Leak: Total size=64 - Count=4");
  EXPECT_EQ(fReported[0].Address, 0u);
  EXPECT_EQ(fReported[0].Rows, (std::vector<uintptr_t>{0x210, 0x220, 0x230}));
  EXPECT_EQ(fReport.LeakCallStack(), nullptr);
}

TEST_F(LeakReportTest, NoKeptLeakReportsNothing) {
  fReport.Internal_ResetLeaks();
  Add({0x110, 0x210});
  fReport.Internal_ShowLeaks();
  EXPECT_TRUE(fReported.empty());
  EXPECT_EQ(fReport.LeakCallStack(), nullptr);
}

TEST(LeakMessageText, ModuleTextsGoToTheirPlaces) {
  TCrashModuleOptions options("");
  options.SetCustomizedTexts(TMessageType::mtCallStack_LeakCaption, "Caption");
  options.SetCustomizedTexts(TMessageType::mtCallStack_LeakSize, "Size");
  options.SetCustomizedTexts(TMessageType::mtCallStack_LeakCount, "Blocks");
  options.SetCustomizedTexts(TMessageType::mtException_LeakMemoryOverrun, "Overrun");
  options.SetCustomizedTexts(TMessageType::mtException_LeakMultiFree, "Twice");
  const TLeakTexts texts = LeakTextsOf(options);
  EXPECT_EQ(LeakMessage(texts, 64, 4), "Caption: Size=64 - Blocks=4");
  EXPECT_EQ(texts.MemoryOverrun, "Overrun");
  EXPECT_EQ(texts.MultiFree, "Twice");
  TLeakReport report({}, {}, texts);
  EXPECT_THROW(
      {
        try {
          report.RaiseMultiFree();
        } catch (const EMultiFree& error) {
          EXPECT_STREQ(error.what(), "Twice");
          throw;
        }
      },
      EMultiFree);
}

TEST(LeakMessageText, TotalsAboveTwoGigabytesStayPositive) {
  TLeakTexts texts;
  texts.LeakCaption = "Fuite";
  EXPECT_EQ(LeakMessage(texts, 0x90000000u, 2), "Fuite: Total size=2415919104 - Count=2");
}

// A tracker whose blocks are allocated at the site set last, and a report
// that keeps the messages of what it reports.
class LeakReportWithTracker : public ::testing::Test {
protected:
  // As LeakReportTest: the names the report's reset built go with the test.
  ~LeakReportWithTracker() override { FreeLibraryUnitNames(); }
  TArenaManager fArena;
  TLeakStack fSite{};
  TLeakTracker fTracker{fArena, {TLeaksOption::loCatchLeaks},
                        [this](TLeakStack& alloc, TLeakStack&) { alloc = RawStackOf(fSite); }};
  std::vector<std::string> fMessages;
  TLeakReport fReport{[](uintptr_t addr, TCrashDebugInfo& row, bool first) { FakeLookup(SiteOf(addr), row, first); },
                      [this](const EMemoryLeak& leak, uintptr_t, TCrashStackList&) { fMessages.push_back(leak.what()); }};
};

TEST_F(LeakReportWithTracker, TrackerLeaksBecomeOneReport) {
  fReport.InstallHooks(fTracker);
  fSite = StackOf({0x210, 0x300});
  for (int i = 0; i < 3; ++i) fTracker.LeakTrackerGetMem(16);
  fSite = StackOf({0x220});
  fTracker.LeakTrackerGetMem(16);
  fSite = StackOf({0x110});  // no source line: left out
  fTracker.LeakTrackerGetMem(1000);
  fTracker.LeakTrackerShutDown({}, TCallsEverywhereMemory());
  EXPECT_EQ(fMessages, std::vector<std::string>{"Memory Leak: Total size=64 - Count=4"});
}

// The library's shut-down saves the options; the report, made after the
// library stopped, takes its texts from the file, which the tracker's
// shut-down then deletes.
TEST_F(LeakReportWithTracker, OptionsHandedOverAtShutDownGiveTheReportItsTexts) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "leak-hand-over";
  std::filesystem::create_directories(folder);
  const std::string handOver = (folder / "options.bin").string();
  TCrashModuleOptions options("");
  InstallLeakReportHooks(fTracker, fReport, options, handOver);
  options.SetCustomizedTexts(TMessageType::mtCallStack_LeakCaption, "Fuite");
  ASSERT_TRUE(SaveLeakOptionsFile(options));
  ASSERT_TRUE(std::filesystem::exists(handOver));
  // What the library's stop left of the options.
  options.SetCustomizedTexts(TMessageType::mtCallStack_LeakCaption, "Memory Leak");
  fSite = StackOf({0x210});
  fTracker.LeakTrackerGetMem(16);
  fTracker.LeakTrackerShutDown({}, TCallsEverywhereMemory());
  EXPECT_EQ(fMessages, std::vector<std::string>{"Fuite: Total size=16 - Count=1"});
  EXPECT_FALSE(std::filesystem::exists(handOver));
  // The hand-over is over: a later stop of the library saves nothing.
  EXPECT_FALSE(SaveLeakOptionsFile(options));
  std::filesystem::remove_all(folder);
}

// Without a handler of its own the report takes the road of every other
// exception: the central handler gets the leak with the leaks' rows as its
// call stack, no raising-thread step runs meanwhile, and the log loses its
// assembler and processor sections.
class CentralLeakReport : public testing::StartedLibrary {};

TEST_F(CentralLeakReport, TheLeaksReachTheCentralHandlerWithTheirOwnStack) {
  std::vector<uintptr_t> rows;
  std::string message;
  uintptr_t address = 1;
  bool leakClass = false, stepRan = false, assemblerWanted = true;
  SetCentralExceptionHandler([&](const TCentralHandlerCall& call) {
    const auto* leak = static_cast<const EMemoryLeak*>(call.Obj);
    message = leak->what();
    leakClass = IsObjectOfClassName(call.Obj, "EMemoryLeak");
    address = call.Addr;
    for (int i = 0; call.CallStack != nullptr && i < call.CallStack->Count(); ++i)
      rows.push_back(call.CallStack->GetItem(i)->Addr);
    RunInRaisingThread([&] { stepRan = true; });
    assemblerWanted = CurrentCrashLogOptions().LogOptions().Contains(TLogOption::loSaveAssemblerAndCPUSections);
    return false;
  });
  TLogOptions withAssembler = CurrentCrashLogOptions().LogOptions();
  withAssembler.Include(TLogOption::loSaveAssemblerAndCPUSections);
  CurrentCrashLogOptions().SetLogOptions(withAssembler);

  TLeakReport report(FakeLookup);
  report.Internal_ResetLeaks();
  report.Internal_AddLeak("Data", 48, 3, std::vector<uintptr_t>{0x210, 0x220});
  report.Internal_AddLeak("Data", 16, 1, std::vector<uintptr_t>{0x210});
  report.Internal_ShowLeaks();

  EXPECT_EQ(message, "Memory Leak: Total size=64 - Count=4");
  EXPECT_TRUE(leakClass);
  EXPECT_EQ(address, 0x210u);  // the first address both leaks share
  EXPECT_EQ(rows, (std::vector<uintptr_t>{0x210, 0x220, 0x210}));
  EXPECT_FALSE(stepRan);
  EXPECT_FALSE(assemblerWanted);
  EXPECT_FALSE(LeakReportRunning());
}

}  // namespace
}  // namespace qm::crashreport
