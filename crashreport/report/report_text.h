// The whole text of one exception's report: the header sections, the
// call-stack, modules and processes tables, the assembler section and the
// CPU section, as the dialogs show it, the log file keeps it and the
// sending channels send it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/stack_list.h"
#include "crashreport/report/report_cpu.h"
#include "crashreport/report/report_header.h"
#include "crashreport/report/report_stack_table.h"

namespace qm::crashreport {

// Builds the assembler section for the exception address: its listing and
// its header (the caption given, ":", CR LF and a rule).
using TAssemblerSectionBuilder = std::function<void(uintptr_t ExceptionAddress, const std::string& HeaderText,
                                                    std::string& Text, std::string& Header)>;

// The handler's state for the exception being reported.
struct TReportTextInput {
  const TCrashModuleOptions* Options = nullptr;
  TReportHeaderInput Header;
  TSystemFacts Facts;
  const TCrashStackList* CallStack = nullptr;  // null: no call stack was built
  // The threads register, for the block captions; null: none.
  TCrashThreadsList* Threads = nullptr;
  uint32_t MainThreadID = 0;
  uint32_t ExceptionThreadID = 0;
  // The block captions; empty gives ReportStackGroupCaption.
  TStackGroupCaption StackCaption;
  TCrashModulesList* Modules = nullptr;      // read under its lock; null: empty
  TCrashProcessesList* Processes = nullptr;  // read under its lock; null: empty
  const TCpuContext* Context = nullptr;      // null: registers unknown
  uintptr_t StackPoint = 0;                  // at the exception
  // Empty: the library's own assembler section over this process.
  TAssemblerSectionBuilder BuildAssembler;
  TCpuTextLayout CpuLayout = kNativeCpuLayout;
};

struct TReportTextParts {
  std::string ConsolePrefix;  // also the heading of web error pages
  std::string GeneralText;
  std::string TablesText;
  std::string AssemblerHeader;
  std::string AssemblerText;
  std::string CPUText;
  std::string ReportText;
  std::string ReportTextCopy;  // what is saved and sent
};

// Input.Options must be set.
TReportTextParts BuildReportText(const TReportTextInput& Input);

}  // namespace qm::crashreport
