// The report's tables and CPU section: call-stack blocks, the modules and
// processes tables, sections left out, registers and the memory dump, and
// the order of the parts in the whole text.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <climits>
#include <cstring>

#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/sysinfo_texts.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/report_cpu.h"
#include "crashreport/report/report_lists_tables.h"
#include "crashreport/report/report_stack_caption.h"
#include "crashreport/report/report_stack_table.h"
#include "crashreport/report/report_table.h"
#include "crashreport/report/report_text.h"
#include "report_test_facts.h"

namespace qm::crashreport {
namespace {

using testing::Lines;

// Builds call-stack rows by hand and renders them with short captions, so that the tests can
// compare whole tables.
class CallStackTable : public ::testing::Test {
protected:
  // The modules are named by full paths, while the table's Module column shows just the last part,
  // such as keywords.
  CallStackTable() {
    fProgram.Name = "/opt/qm/keywords";
    fLibrary.Name = "/lib/libc.so.6";
  }

  // The list takes the row over, so the reference returned is fetched back from the list's end.
  // The braces fill TCrashDebugInfo by position: a field inserted or moved in that type must be
  // followed here. The fixed values in the middle describe a row that is not a leak.
  TCrashDebugInfo& Add(uint32_t thread, bool running, bool error, TCrashDebugDetail detail, uintptr_t addr,
                       TCrashModuleInfo* module, const char* unit, const char* className, const char* procedure,
                       uint32_t line, uint32_t offset) {
    auto row = std::make_unique<TCrashDebugInfo>();
    *row = TCrashDebugInfo{detail, module, thread, running, error, false, "", 0, 0, addr, unit, className, procedure,
                           line, offset, ""};
    fList.Add(std::move(row));
    return *fList.GetItem(fList.Count() - 1);
  }

  // The caption function replaces the report's real captions. It shows the three row properties
  // that matter for grouping: the thread, " caller" for a stack that is not the running one, and "
  // *" for the error line.
  std::string Table() const {
    return CallStackTableText(&fList, fOptions, [](const TCrashDebugInfo& row) {
      return "T" + std::to_string(row.ThreadID) + (row.RunningThread ? "" : " caller") + (row.ErrorLine ? " *" : "");
    });
  }

  // Rows in fList point to these modules. Members are destroyed in reverse order, so declaring the
  // modules first keeps them alive for as long as the list.
  TCrashModuleInfo fProgram, fLibrary;
  TCrashStackList fList;
  TCrashModuleOptions fOptions{""};
};

// A new block starts when the thread changes and when the same thread goes from its running stack
// to its caller's. An empty bordered line parts two threads, but not a thread from its own caller
// stack. The last block is closed by the full rule.
TEST_F(CallStackTable, BlocksPerThreadStackAndRaiseRow) {
  using D = TCrashDebugDetail;
  Add(10, true, true, D::ddSourceCode, 0x401A2B, &fProgram, "main.cpp", "", "Crash", 27, 3);
  Add(10, true, false, D::ddSourceCode, 0x401B00, &fProgram, "main.cpp", "TApp", "Run", 40, 1);
  // This row knows no more than its module, and it does not appear in the expected table.
  Add(10, true, false, D::ddModule, 0x401C00, &fProgram, "", "", "", 0, 0);
  // Without a line number the Line cell stays blank instead of showing 0[0]. The name libc.so.6
  // also sets the Module column's width to 9.
  Add(11, true, false, D::ddProcedure, 0x7F001000, &fLibrary, "", "", "poll", 0, 0);
  // A bar in a cell would look like a column border, so it comes out as a question mark.
  Add(11, false, false, D::ddSourceCode, 0x401D00, &fProgram, "a|b.cpp", "", "Start", 5, 0);
  // The cells are 8, 9, 8, 5, 16 and 5 wide, 51 together, and seven borders make 58. A caption
  // spans everything between the outer borders, which leaves 56.
  const std::string rule(58, '-'), threadRule = "|" + std::string(56, '-') + "|";
  // The text must not be longer than 56 characters, since the subtraction is unsigned and would
  // wrap around.
  auto caption = [](const std::string& text) { return "|" + text + std::string(56 - text.size(), ' ') + "|"; };
  EXPECT_EQ(Table(), Lines({
                         "Call Stack Information:",
                         rule,
                         "|Address |Module   |Unit    |Class|Procedure/Method|Line |",
                         rule,
                         caption("T10 *"),
                         threadRule,
                         "|00401A2B|keywords |main.cpp|     |Crash           |27[3]|",
                         "|00401B00|keywords |main.cpp|TApp |Run             |40[1]|",
                         threadRule,
                         "|" + std::string(56, ' ') + "|",
                         caption("T11"),
                         threadRule,
                         "|7F001000|libc.so.6|        |     |poll            |     |",
                         threadRule,
                         caption("T11 caller"),
                         threadRule,
                         "|00401D00|keywords |a?b.cpp |     |Start           |5[0] |",
                         rule,
                         "",
                     }));
}

// Thread and stack are the same for both rows, so the error line alone causes the second block.
TEST_F(CallStackTable, RaiseRowStartsABlockInsideTheSameThread) {
  using D = TCrashDebugDetail;
  Add(10, true, false, D::ddSourceCode, 0x401B00, &fProgram, "main.cpp", "", "Run", 40, 1);
  Add(10, true, true, D::ddSourceCode, 0x401A2B, &fProgram, "main.cpp", "", "Crash", 27, 3);
  const std::string text = Table();
  EXPECT_NE(text.find("|T10 *"), std::string::npos);
  // With a single block captioned "T10 *" both searches would stop at the same place. Different
  // positions prove that a plain caption stands there as well.
  EXPECT_NE(text.find("|T10 "), text.find("|T10 *"));
}

// With no call-stack option set, rows without source lines are left out, whether or not their unit
// is known.
TEST_F(CallStackTable, HiddenKindsFollowTheOptions) {
  using D = TCrashDebugDetail;
  Add(10, true, false, D::ddProcedure, 0x7F001000, &fLibrary, "", "", "poll", 0, 0);
  Add(10, true, false, D::ddUnitAndProcedure, 0x7F002000, &fLibrary, "u.cpp", "", "Other", 0, 0);
  fOptions.SetCallStackOptions({});
  const std::string text = Table();
  EXPECT_EQ(text.find("poll"), std::string::npos);
  EXPECT_EQ(text.find("Other"), std::string::npos);
}

TEST_F(CallStackTable, LongCaptionIsCutAtTheRowsLastBorder) {
  Add(10, true, false, TCrashDebugDetail::ddSourceCode, 0x401B00, &fProgram, "m.cpp", "", "Run", 4, 1);
  const std::string text = CallStackTableText(&fList, fOptions, [](const TCrashDebugInfo&) {
    return std::string(200, 'c');
  });
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[4], "|" + std::string(lines[1].size() - 2, 'c') + "|");
}

// The columns shrink to their headings, as there are no cells to widen them. No line break stands
// between the two rules, so they are expected as one line of double length.
TEST_F(CallStackTable, WithoutAListTheTwoRulesRunTogether) {
  const std::string text = CallStackTableText(nullptr, fOptions, {});
  const std::string rule(std::string("|Address |Module|Unit|Class|Procedure/Method|Line|").size(), '-');
  EXPECT_EQ(text, Lines({"Call Stack Information:", rule, "|Address |Module|Unit|Class|Procedure/Method|Line|",
                         rule + rule, ""}));
}

TEST(StackGroupCaption, ThreadAndLeakCaptions) {
  TCrashModuleOptions options("");
  TCrashThreadsList threads;
  TCrashThreadInfo entry;
  entry.ID = 10;
  entry.Priority = 5;
  threads.Add(entry);
  const TStackCaptionContext context{&options, &threads, 10};
  TCrashDebugInfo row;
  row.ThreadID = 10;
  row.RunningThread = true;
  row.ErrorLine = true;
  EXPECT_EQ(ReportStackGroupCaption(row, context), "*Exception Thread: ID=10; Priority=5; Class=; [Main]");
  row.ThreadID = 12;
  row.ErrorLine = false;
  row.CustomMsg = "worker";
  EXPECT_EQ(ReportStackGroupCaption(row, context), "Running Thread: ID=12; Priority=??; Class= (worker)");
  row.RunningThread = false;
  row.CustomMsg.clear();
  // Searching backwards from position 0 can match at the very start alone, so this is a test for a
  // prefix.
  EXPECT_EQ(ReportStackGroupCaption(row, context).rfind("Calling Thread: ID=12", 0), 0u);
  // RunningThread is still false here, so the leak mark must win over the calling-thread caption.
  row.IsALeak = true;
  row.LeakType = "Data";
  row.LeakSize = 16;
  row.LeakCount = 2;
  EXPECT_EQ(ReportStackGroupCaption(row, context).front(), '+');
  EXPECT_NE(ReportStackGroupCaption(row, context).find("=16; "), std::string::npos);
}

// Every stopped thread's block starts at its current instruction; only the
// exception's own thread is the exception thread, and priorities the
// register does not know yet are read from the system.
TEST(StackGroupCaption, OtherThreadsAreRunningThreadsWithTheirPriority) {
  TCrashModuleOptions options("");
  TCrashThreadsList threads;
  TCrashThreadInfo exceptionThread;
  exceptionThread.ID = 10;
  exceptionThread.Priority = 5;
  threads.Add(exceptionThread);
  // INT_MIN marks a priority not yet known. The test uses its own thread because that one surely
  // exists, so the system can be asked for its priority.
  TCrashThreadInfo own;
  own.ID = CurrentThreadID();
  own.Priority = INT_MIN;
  threads.Add(own);
  const TStackCaptionContext context{&options, &threads, 10, 10};
  TCrashDebugInfo row;
  row.RunningThread = true;
  // The error line is set although the thread is not the exception's. The context's thread 10
  // decides, and the caption must stay "Running Thread".
  row.ErrorLine = true;
  row.ThreadID = CurrentThreadID();
  const std::string caption = ReportStackGroupCaption(row, context);
  EXPECT_EQ(caption.rfind("Running Thread: ID=" + std::to_string(CurrentThreadID()) + "; Priority=", 0), 0u)
      << caption;
  EXPECT_EQ(caption.find("??"), std::string::npos) << caption;
  row.ThreadID = 10;
  EXPECT_EQ(ReportStackGroupCaption(row, context), "*Exception Thread: ID=10; Priority=5; Class=; [Main]");
}

class ListsTables : public ::testing::Test {
protected:
  // The list owns the module, and the returned reference points into it. The date counts days, its
  // fraction being the time of day, so .5 is noon.
  TCrashModuleInfo& AddModule(uintptr_t handle, const char* name, const char* description) {
    auto module = std::make_unique<TCrashModuleInfo>();
    module->Handle = handle;
    module->Name = name;
    module->Description = description;
    module->Version = "1.2";
    module->Size = 4096;
    module->LastModified = 46000.5;
    return *fModules.Add(std::move(module));
  }

  TCrashModulesList fModules;
  TCrashProcessesList fProcesses;
  TCrashModuleOptions fOptions{""};
};

// The bar, CR and LF each become one question mark, so "Key|words" with its line end fills exactly
// the 11 characters of the Description heading. The file path is split: its last part goes to
// Name, the directory to Path. Seven cells of 64 characters and eight borders make the rule of 72.
TEST_F(ListsTables, ModulesRowsWithCellsMadeSafe) {
  AddModule(0x400000, "/opt/qm/keywords", "Key|words\r\n");
  EXPECT_EQ(ModulesTableText(fModules, fOptions),
            Lines({"Modules Information:", std::string(72, '-'),
                   "|Handle  |Name    |Description|Version|Size|Modified           |Path   |", std::string(72, '-'),
                   "|00400000|keywords|Key?words??|1.2    |4096|2025-12-09 12:00:00|/opt/qm|", std::string(72, '-'),
                   ""}));
}

// The heading "ModuleBase" widens the column to 10, and the handle is filled with leading zeros to
// that width rather than with blanks.
TEST_F(ListsTables, HandleFillsAWiderColumn) {
  fOptions.SetCustomizedTexts(TMessageType::mtModules_Handle, "ModuleBase");
  AddModule(0x400000, "/opt/qm/keywords", "");
  EXPECT_NE(ModulesTableText(fModules, fOptions).find("|0000400000|keywords|"), std::string::npos);
}

// Both rules remain, each on its own line, so a table without rows still has its closing border.
TEST_F(ListsTables, EmptyListsGiveHeaderAndRulesOnly) {
  const std::string rule(std::string("|ID|Name|Description|Version|Memory|Priority|Threads|Path|").size(), '-');
  EXPECT_EQ(ProcessesTableText(fProcesses, fOptions),
            Lines({"Processes Information:", rule, "|ID|Name|Description|Version|Memory|Priority|Threads|Path|",
                   rule, rule, ""}));
}

TEST_F(ListsTables, ProcessRow) {
  auto process = std::make_unique<TCrashProcessInfo>();
  process->ProcessID = 77;
  process->Name = "/usr/bin/bash";
  process->NameIsPath = true;
  process->Memory = 1024;
  process->Priority = kPriorityNormal;
  fProcesses.Add(std::move(process));
  const std::string row = "|77|bash|           |       |1024  |Normal  |??     |/usr/bin|";
  EXPECT_NE(ProcessesTableText(fProcesses, fOptions).find(row), std::string::npos);
}

// The rule also covers the colon: "Registers" has 9 characters, so there are 10 dashes. In a cell
// one character is replaced by one, so its width stays the same.
TEST(ReportTable, EmptySectionHasARuleOneLongerThanItsCaption) {
  EXPECT_EQ(EmptySectionText("Registers"), "Registers:\r\n----------\r\n\r\n");
  EXPECT_EQ(TableCellText("a|b\rc\nd"), "a?b?c?d");
}

// Memory below 4 GiB, so that the 32-bit layout can show its addresses.
class LowMemory : public ::testing::Test {
protected:
  // Each byte holds the low byte of its own offset, so the expected dump can be worked out from
  // the position: offset 256 starts again at 00.
  void SetUp() override {
    fBlock = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    // The skip leaves SetUp at once, before fBytes is set. TearDown still runs, which is why it
    // checks fBlock before unmapping.
    if (fBlock == MAP_FAILED) GTEST_SKIP() << "no memory below 4 GiB";
    fBytes = static_cast<uint8_t*>(fBlock);
    for (int i = 0; i < 4096; ++i) fBytes[i] = uint8_t(i);
  }
  void TearDown() override {
    if (fBlock != MAP_FAILED) munmap(fBlock, 4096);
  }
  // Offsets count from the start of the one mapped page and have to stay below 4096 to be
  // readable.
  uintptr_t At(std::size_t offset) const { return reinterpret_cast<uintptr_t>(fBytes + offset); }

  void* fBlock = MAP_FAILED;
  uint8_t* fBytes = nullptr;
};

// The first address is shown as a stack of 4-byte values, the second as bytes with their
// characters. Nine lines of headings and registers come before 16 dump lines.
TEST_F(LowMemory, CpuSectionIn32BitLayout) {
  TCrashModuleOptions options("");
  // The values are given in the order in which they are printed, row by row: the first two share
  // the line of EAX and EDI, and the last is EIP.
  const TRegisterValues registers{1, 2, 3, 4, 5, 6, 7, 0x401A2B};
  const std::string text = BuildCPUSectionText(options, registers, At(0), At(256), kCpuLayout32);
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 9u + 16u);
  EXPECT_EQ(lines[0], "Registers:");
  EXPECT_EQ(lines[1], std::string(29, '-'));
  EXPECT_EQ(lines[2], "EAX: 00000001   EDI: 00000002");
  EXPECT_EQ(lines[5], "EDX: 00000007   EIP: 00401A2B");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "Stack:               Memory Dump:");
  // A stack entry is 8 digits, a colon, a blank and 8 digits: 18. A dump row is 10 for the
  // address, 48 for the bytes, a blank and 16 characters: 75.
  EXPECT_EQ(lines[8], std::string(18, '-') + "   " + std::string(75, '-'));
  char first[120];
  // The bytes 00 01 02 03 read as one little-endian value give 03020100. With the three blanks
  // between the columns this prefix is 31 characters long, where the byte columns begin.
  std::snprintf(first, sizeof first, "%08llX: 03020100   %08llX: ", (unsigned long long)At(0),
                (unsigned long long)At(256));
  EXPECT_EQ(lines[9].substr(0, 31), first);
  EXPECT_EQ(lines[9].substr(31, 48), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
  // Bytes 00 to 0F are control characters and are shown as full stops. Column 79 is the blank
  // after the 48 characters of bytes.
  EXPECT_EQ(lines[9].substr(79), " ................");
  char second[20];
  std::snprintf(second, sizeof second, "%08llX: ", (unsigned long long)(At(256) + 16));
  EXPECT_EQ(lines[10].substr(21, 10), second);
  // The third row starts 32 bytes in, at value 0x20, so its characters are the printable ones from
  // the blank to the slash.
  EXPECT_EQ(lines[11].substr(80), " !\"#$%&'()*+,-./");
  // 18 + 3 + 75 = 96 characters, and the line end that SplitLines removed brings them to 98.
  for (std::size_t i = 9; i < lines.size(); ++i) EXPECT_EQ(lines[i].size() + 2, 98u);
}

// The stack part needs 16 values of 4 bytes, 64 in all, but 32 are left in the page; the code part
// needs 16 rows of 16 bytes, 256, but 128 are left. One part that cannot be read empties the whole
// dump. The same address may serve both parts.
TEST_F(LowMemory, UnreadableMemoryGivesNoDump) {
  EXPECT_EQ(MemoryDumpText(At(4096 - 32), At(0), kCpuLayout32), "");
  EXPECT_EQ(MemoryDumpText(At(0), At(4096 - 128), kCpuLayout32), "");
  EXPECT_EQ(SplitLines(MemoryDumpText(At(0), At(0), kCpuLayout32)).size(), 16u);
}

// The question marks are filled with blanks to the width of a register value, which keeps the
// columns in line. Address 0 gives no dump, so the text ends with the rule under its headings. A
// context without flags, like a null one, yields no register values.
TEST(CpuSection, UnknownRegistersAreQuestionMarks) {
  TCrashModuleOptions options("");
  const std::string text = BuildCPUSectionText(options, std::nullopt, 0, 0, kCpuLayout32);
  EXPECT_NE(text.find("EAX: ????       EDI: ????    \r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(std::string(75, '-') + "\r\n"));
  TCpuContext unknown;
  EXPECT_FALSE(RegisterValuesOf(&unknown));
  EXPECT_FALSE(RegisterValuesOf(nullptr));
}

TEST(CpuSection, NativeLayoutShowsWholeAddresses) {
  TCrashModuleOptions options("");
  // The arrays are just large enough for 16 rows: 16 bytes of code and one 8-byte stack value in
  // each. A smaller one would have the dump read beyond its end.
  std::array<uint8_t, 256> code{};
  std::array<uint64_t, 16> stack{};
  stack[0] = 0x1122334455667788;
  TCpuContext context;
  // The flags say which registers are valid. A context left without them gives no values at all,
  // as the test before shows.
  context.ContextFlags = kContextControlAndInteger;
  context.Rip = 0x7FFF00001234;
  const std::string text =
      BuildCPUSectionText(options, RegisterValuesOf(&context), reinterpret_cast<uintptr_t>(stack.data()),
                          reinterpret_cast<uintptr_t>(code.data()), kCpuLayout64);
  EXPECT_NE(text.find("RDX: 0000000000000000   RIP: 00007FFF00001234"), std::string::npos);
  EXPECT_NE(text.find(": 1122334455667788   "), std::string::npos);
  const std::vector<std::string> lines = SplitLines(text);
  // A stack entry now takes 16 + 2 + 16 = 34 characters and a dump row 18 + 48 + 1 + 16 = 83, with
  // three blanks between them.
  EXPECT_EQ(lines.back().size(), 34u + 3u + 83u);
}

// Feeds the whole report from fixed facts, so that its parts can be compared without a real crash.
class WholeReport : public ::testing::Test {
protected:
  void SetUp() override {
    // The zone is set before the inputs are used, because the report writes their times in local
    // time.
    testing::UseUTCZone();
    fInput.Options = &fOptions;
    fInput.Header = testing::FixedHeaderInput();
    fInput.Facts = testing::FixedSystemFacts();
    fInput.BuildAssembler = [](uintptr_t, const std::string& caption, std::string& text, std::string& header) {
      header = caption + ":\r\n----";
      text = "asm\r\n";
    };
  }

  TCrashModuleOptions fOptions{""};
  TReportTextInput fInput;
};

// The full text must be the exact sum of the parts, with the separators spelled out here. A part
// that gains or loses a line end of its own breaks this comparison.
TEST_F(WholeReport, PartsInTheirOrder) {
  const TReportTextParts texts = BuildReportText(fInput);
  EXPECT_EQ(texts.ConsolePrefix,
            "An error has occurred during program execution.\r\nPlease read the following information for further "
            "details.\r\n\r\n");
  EXPECT_EQ(texts.ReportText, texts.GeneralText + "\r\n" + texts.TablesText + "Assembler Information:\r\n----\r\n" +
                                  "asm\r\n\r\n" + texts.CPUText);
  EXPECT_EQ(texts.ReportTextCopy, texts.ReportText);
  EXPECT_TRUE(texts.GeneralText.starts_with("CrashLog 6.1.03\r\n\r\nApplication:\r\n"));
  EXPECT_TRUE(texts.TablesText.starts_with("Call Stack Information:\r\n"));
  // The line end in front makes sure that the title begins a line and is not part of some other
  // text.
  EXPECT_NE(texts.TablesText.find("\r\nModules Information:\r\n"), std::string::npos);
  EXPECT_NE(texts.TablesText.find("\r\nProcesses Information:\r\n"), std::string::npos);
  EXPECT_TRUE(texts.CPUText.starts_with("Registers:\r\n"));
}

// A section switched off keeps its caption and rule, so the report's outline stays the same. The
// assembler function's "asm" must not appear although the function is set.
TEST_F(WholeReport, SectionsLeftOutByTheLogOptions) {
  fOptions.SetLogOptions({});
  const TReportTextParts texts = BuildReportText(fInput);
  EXPECT_EQ(texts.CPUText, "Registers:\r\n----------\r\n\r\n");
  EXPECT_EQ(texts.AssemblerHeader, "Assembler Information:\r\n----------------------");
  EXPECT_EQ(texts.AssemblerText, "");
  EXPECT_TRUE(texts.TablesText.ends_with("Modules Information:\r\n--------------------\r\n\r\n"
                                         "Processes Information:\r\n----------------------\r\n\r\n"));
}

TEST_F(WholeReport, StepMarkersInOrder) {
  std::vector<int32_t> steps;
  // The function keeps a reference to steps, which therefore has to outlive the call below. The
  // markers are compared as a whole list, so a step that is missing, repeated or moved fails the
  // test.
  fInput.Header.SetHandlerStep = [&steps](int32_t step) { steps.push_back(step); };
  BuildReportText(fInput);
  EXPECT_EQ(steps, (std::vector<int32_t>{7021, 7022, 702200, 702233, 7028, 7040}));
}

}  // namespace
}  // namespace qm::crashreport
