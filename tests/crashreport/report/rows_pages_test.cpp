// The list pages' rows: call-stack groups with their headers, separators,
// images and line cells; module and process rows; column widths; and the
// group headers for threads and leaks.
#include "crashreport/report/rows_pages.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/stack_list.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/report/rows_group_header.h"
#include "dialog_test_support.h"
#include "ide_listener.h"
#include "tests/crashreport/report/fixed_font_metrics.h"

namespace qm::crashreport {
namespace {

using enum TCrashDebugDetail;

// Tests put a call stack together frame by frame, turn it into list rows and compare the cells.
// fStack takes over the frames and also the module records, to which the frames hold bare
// pointers, so a module has to be made with Module() before the frames that name it.
class ListPages : public testing::TDialogFixture {
protected:
  TCrashModuleInfo* Module(const char* name, TCrashModuleType type) {
    auto module = std::make_unique<TCrashModuleInfo>();
    module->Name = name;
    module->ModuleType = type;
    return fStack.KeepModuleInfo(std::move(module));
  }

  void AddFrame(uint32_t thread, bool running, bool errorLine, TCrashDebugDetail detail,
                TCrashModuleInfo* module, const char* procedure, uint32_t line, uint32_t offset,
                uintptr_t address = 0) {
    auto row = std::make_unique<TCrashDebugInfo>();
    row->ThreadID = thread;
    row->RunningThread = running;
    row->ErrorLine = errorLine;
    row->DebugDetail = detail;
    row->ModuleInfo = module;
    // Without an address a frame gets 0x401000 plus the number of frames before it, so each such
    // frame has its own and the first reads 00401000.
    row->Addr = address != 0 ? address : 0x401000 + fStack.Count();
    row->UnitName = "Unit1";
    row->ProcedureName = procedure;
    row->Line = line;
    row->ProcOffsetLine = offset;
    fStack.Add(std::move(row));
  }

  TListViewItems MakeList() {
    // The columns are read from the settings file when this is called, so a test that stores
    // widths has to do so first.
    return TListViewItems(ListPageColumns(TListPage::lpCallStack, fOptions, fSettingsFile), fFont);
  }

  testing::TFixedFont fFont{4, 13};
  TCrashStackList fStack;
};

TEST_F(ListPages, CallStackRowsFormGroupsPerThreadWithSeparatorsBeforeRunningThreads) {
  TCrashModuleInfo* main = Module("/opt/app/keywords", TCrashModuleType::mtMainModule);
  TCrashModuleInfo* libc = Module("/lib/libc.so.6", TCrashModuleType::mtOSLibrary);
  // Six frames give eight rows: the ddUnitAndProcedure frame and the ddModule frame get none,
  // while three headers and one separator are added, 6 - 2 + 3 + 1 = 8.
  AddFrame(100, true, true, ddSourceCode, main, "Crash", 120, 3);
  AddFrame(100, true, false, ddProcedure, libc, "raise", 0, 0);
  AddFrame(100, true, false, ddUnitAndProcedure, main, "hidden", 0, 0);
  AddFrame(200, false, false, ddSourceCode, main, "Caller", 0, 0);
  AddFrame(300, true, false, ddProcedure, nullptr, "worker", 0, 0);
  AddFrame(300, true, false, ddModule, libc, "", 0, 0);

  TListViewItems list = MakeList();
  // The header text comes from the caller's function; this short one keeps the expected texts
  // independent of the real header format.
  AddCallStackRows(list, fStack, fOptions, [](const TCrashDebugInfo& row) {
    return "thread " + std::to_string(row.ThreadID);
  });

  struct TExpected {
    bool header, separator;
    const char* text;  // header text, or the procedure cell
    // Compared with Param for a header, where it holds the thread bits, and with Bmp for the other
    // rows, where it is the image.
    int32_t colourOrImage;
    int32_t widthStep;
  };
  // Thread 200 is not running, so it counts as the caller of thread 100 and nests below it without
  // a separator. Thread 300 is running, so a separator comes first and the depth returns to 0. The
  // exception bit is set just for thread 100, which has the error line.
  const TExpected expected[] = {
      {true, false, "thread 100", kRunningThreadBit | kExceptionThreadBit, 0},
      {false, false, "Crash", kImageSourceRow, 0},
      {false, false, "raise", kImageSystemModule, 0},
      {true, false, "thread 200", 0, 1},
      {false, false, "Caller", kImageSourceRow, 1},
      {false, true, "", kNoRowImage, 0},
      {true, false, "thread 300", kRunningThreadBit, 0},
      {false, false, "worker", kImageSystemModule, 0},
  };
  // The loop below takes its range from the list and reads the table with the same index, so a
  // different count has to end the test here.
  ASSERT_EQ(list.Count(), static_cast<int32_t>(std::size(expected)));
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TListViewItemRec& row = list.Row(i);
    const TExpected& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.IsParent, e.header);
    EXPECT_EQ(row.Empty, e.separator);
    EXPECT_EQ(row.WidthStep, e.widthStep);
    if (e.header) {
      EXPECT_EQ(row.Header, e.text);
      EXPECT_EQ(row.Param, e.colourOrImage);
    } else {
      EXPECT_EQ(row.Bmp, e.colourOrImage);
      if (!e.separator) {
        EXPECT_EQ(row.Cols[4], e.text);
      }
    }
  }
  EXPECT_EQ(list.Row(1).Cols[0], "00401000");
  EXPECT_EQ(list.Row(1).Cols[1], "keywords");
  EXPECT_EQ(list.Row(1).Cols[5], "120[3]");
  EXPECT_EQ(list.Row(2).Cols[5], "");
  // This frame has no module: its name cell is empty, and its image is the one for system modules.
  EXPECT_EQ(list.Row(7).Cols[1], "");

  // Activating a row with a line changes nothing; a header toggles.
  ActivateCallStackItem(list, 1);
  EXPECT_EQ(list.ListItemCount(), 8);
  // Item 6 is the header of thread 300; closing it hides its one row, so 8 items become 7.
  ActivateCallStackItem(list, 6);
  EXPECT_EQ(list.ListItemCount(), 7);
}

// The program's own code, whose address a call-stack row can name.
void CodeOfThisProgram() {}

// The environment is told when the module that holds the row's address was
// built: for the program, the date its report gives.
TEST_F(ListPages, ARowOfTheProgramGoesToTheEnvironmentWithTheProgramsBuildDate) {
  // The modules are registered as in a running program.
  CreateRuntimeLists();
  // The build data is shared by the whole process, so the old value is kept and put back at the
  // end.
  const TProgramBuild before = ProgramBuild();
  SetProgramBuild({"1.0", 45000.5});
  // A real function's address is needed here, since the module is looked up by address; the
  // made-up default need not lie in the program.
  AddFrame(100, true, true, ddSourceCode, Module("keywords", TCrashModuleType::mtMainModule), "Crash", 120, 3,
           reinterpret_cast<uintptr_t>(&CodeOfThisProgram));
  TListViewItems list = MakeList();
  AddCallStackRows(list, fStack, fOptions, [](const TCrashDebugInfo&) { return std::string("thread"); });
  // The listener has to exist before the row is activated, or nobody would be there to receive the
  // record. Item 0 is the group's header, so the frame is item 1.
  const testing::TIDEListener listener;
  ActivateCallStackItem(list, 1);
  EXPECT_EQ(testing::ReadIDERecord(listener.Next()),
            (testing::TIDERecordFields{"", "Unit1", "", "Crash", 120, 3, 45000.5}));
  SetProgramBuild(before);
  FreeRuntimeLists();
}

TEST_F(ListPages, ColumnsTakeTheirCaptionsAlignmentsAndStoredWidths) {
  SaveColumnWidths(fSettingsFile, TListPage::lpCallStack, {10, 20, 30, 40, 50, 60});
  const std::vector<TListColumn> columns =
      ListPageColumns(TListPage::lpCallStack, fOptions, fSettingsFile);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[4].Caption, "Procedure/Method");
  EXPECT_EQ(columns[4].Width, 50);
  EXPECT_EQ(columns[5].Align, TColumnAlign::caRight);
  const std::vector<TListColumn> modules =
      ListPageColumns(TListPage::lpModules, fOptions, fSettingsFile);
  EXPECT_EQ(modules[5].Caption, "Modified");
  // Widths were stored for the call stack page alone, so the modules page shows its own defaults
  // here.
  EXPECT_EQ(modules[5].Width, 80);
  EXPECT_EQ(modules[6].Caption, "Path");
  EXPECT_EQ(modules[6].Width, 712);
}

// The program's own executable takes the program's image, however its
// name ends; a package its own, any other module the system's.
TEST_F(ListPages, ModuleAndProcessRows) {
  TCrashModulesList modules;
  for (const std::string& name : {std::string("/opt/app/Keywords.EXE"), std::string("/opt/app/rtl.bpl"),
                                 std::string("/lib/libm.so.6"), ApplicationFileName()}) {
    auto module = std::make_unique<TCrashModuleInfo>();
    module->Name = name;
    module->Handle = 0x7f00;
    module->Version = "1.2.3.4";
    modules.Add(std::move(module));
  }
  TListViewItems moduleList(ListPageColumns(TListPage::lpModules, fOptions, fSettingsFile), fFont);
  AddModuleRows(moduleList, modules);
  ASSERT_EQ(moduleList.Count(), 4);
  // An ending of EXE does not make a module the program: the name is not that of the running
  // executable, which is the fourth entry.
  EXPECT_EQ(moduleList.Row(0).Bmp, kImageSystemModule);
  EXPECT_EQ(moduleList.Row(1).Bmp, kImagePackage);
  EXPECT_EQ(moduleList.Row(2).Bmp, kImageSystemModule);
  EXPECT_EQ(moduleList.Row(3).Bmp, kImageMainModule);
  // The handle is written in hex with capital letters, filled up with zeros to eight digits.
  EXPECT_EQ(moduleList.Row(0).Cols[0], "00007F00");
  EXPECT_EQ(moduleList.Row(0).Cols[1], "Keywords.EXE");
  EXPECT_EQ(moduleList.Row(0).Cols[3], "1.2.x");
  // The full name is split into the file name for column 1 and the folder, without its last slash,
  // for this one.
  EXPECT_EQ(moduleList.Row(0).Cols[6], "/opt/app");

  TCrashProcessesList processes;
  auto process = std::make_unique<TCrashProcessInfo>();
  process->ProcessID = 4242;
  process->Name = "/usr/bin/editor";
  // This tells the page that Name holds a path, which can be split into name and folder.
  process->NameIsPath = true;
  process->Threads = 0;
  processes.Add(std::move(process));
  TListViewItems processList(ListPageColumns(TListPage::lpProcesses, fOptions, fSettingsFile),
                             fFont);
  AddProcessRows(processList, processes);
  ASSERT_EQ(processList.Count(), 1);
  EXPECT_EQ(processList.Row(0).Cols[0], "4242");
  EXPECT_EQ(processList.Row(0).Cols[1], "editor");
  // A thread count of 0 is taken as unknown and shown as question marks.
  EXPECT_EQ(processList.Row(0).Cols[6], "??");
  EXPECT_EQ(processList.Row(0).Cols[7], "/usr/bin");
  EXPECT_EQ(processList.Row(0).Bmp, kImageMainModule);
}

// A thread wrapper object whose class the header names.
struct TWorkerThread {
  // The virtual destructor gives the class run-time type information. Without a virtual function,
  // the real class of an object could not be found through a pointer to a base.
  virtual ~TWorkerThread() = default;
};

TEST_F(ListPages, GroupHeadersNameTheThreadOrTheLeak) {
  TWorkerThread worker;
  TCrashThreadsList threads;
  TCrashThreadInfo mainEntry;
  mainEntry.ID = 10;
  mainEntry.Priority = 5;
  threads.Add(mainEntry);
  TCrashThreadInfo unknownPriority;
  unknownPriority.ID = 11;
  // INT_MIN stands for a priority that has not been read. For such an entry the header function
  // asks the reader passed to it.
  unknownPriority.Priority = INT_MIN;
  unknownPriority.Thread = &worker;
  threads.Add(unknownPriority);
  TCrashThreadInfo gone;
  gone.ID = 12;
  gone.Priority = INT_MIN;
  threads.Add(gone);
  // The reader knows thread 11 alone. No value for the others leaves their priority as question
  // marks.
  auto reader = [](uint32_t id) -> std::optional<int32_t> {
    if (id == 11) return -3;
    return std::nullopt;
  };

  struct TCase {
    uint32_t thread;
    bool running, errorLine, marks;
    const char* customMsg;
    const char* expected;
  };
  // The argument 10 in the call names the main thread, hence [Main]. An error line makes a running
  // thread the exception thread. With marks on, that header gets a star and the class part appears
  // even when empty. Thread 77 is not in the list, and 12 is there but cannot be read, so both
  // show question marks. A custom message follows in brackets, and the ID 0x80000001 is shown as
  // 0.
  const TCase cases[] = {
      {10, true, false, false, "", "Running Thread: ID=10; Priority=5; [Main]"},
      {10, true, true, true, "", "*Exception Thread: ID=10; Priority=5; Class=; [Main]"},
      {10, true, true, false, "", "Exception Thread: ID=10; Priority=5; [Main]"},
      {77, false, false, false, "", "Calling Thread: ID=77; Priority=??"},
      {77, false, false, true, "frozen", "Calling Thread: ID=77; Priority=??; Class= (frozen)"},
      {12, true, false, false, "", "Running Thread: ID=12; Priority=??"},
      {0x80000001u, false, false, false, "", "Calling Thread: ID=0; Priority=??"},
  };
  for (const TCase& c : cases) {
    TCrashDebugInfo row;
    row.ThreadID = c.thread;
    row.RunningThread = c.running;
    row.ErrorLine = c.errorLine;
    row.CustomMsg = c.customMsg;
    EXPECT_EQ(BuildStackGroupHeader(row, c.marks, fOptions, &threads, 10, reader), c.expected);
  }

  // An unknown priority is read now and kept.
  TCrashDebugInfo row;
  row.ThreadID = 11;
  row.RunningThread = true;
  const std::string header = BuildStackGroupHeader(row, false, fOptions, &threads, 10, reader);
  EXPECT_NE(header.find("Priority=-3; Class="), std::string::npos) << header;
  // The name is searched for and not compared in full, because the class sits in an unnamed
  // namespace and how such a name is spelled depends on the compiler.
  EXPECT_NE(header.find("TWorkerThread"), std::string::npos) << header;
  // The value read for the header is written back to the list, so -3 has replaced INT_MIN.
  EXPECT_EQ(threads.GetItem(threads.FindByThreadID(11))->Priority, -3);

  TCrashDebugInfo leak;
  leak.IsALeak = true;
  leak.LeakType = "Data";
  // The size is shown as it is given: 64 with a count of 2 stays 64 and is not multiplied.
  leak.LeakSize = 64;
  leak.LeakCount = 2;
  EXPECT_EQ(BuildStackGroupHeader(leak, true, fOptions, &threads, 10, reader),
            "+Memory Leak: Type=Data; Total size=64; Count=2");
  // The custom word replaces a leak type that is exactly Data. TDataModule merely contains it and
  // stays as it is.
  fOptions.SetCustomizedTexts(TMessageType::mtCallStack_LeakData, "Daten");
  leak.LeakType = "TDataModule";
  EXPECT_EQ(BuildStackGroupHeader(leak, false, fOptions, &threads, 10, reader),
            "Memory Leak: Type=TDataModule; Total size=64; Count=2");
  leak.LeakType = "Data";
  // A leak belongs to no thread, so its header can be built with no thread list.
  EXPECT_EQ(BuildStackGroupHeader(leak, false, fOptions, nullptr, 10, reader),
            "Memory Leak: Type=Daten; Total size=64; Count=2");
}

}  // namespace
}  // namespace qm::crashreport
