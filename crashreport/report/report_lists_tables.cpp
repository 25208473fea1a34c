// The modules and processes tables (see report_lists_tables.h).
#include "crashreport/report/report_lists_tables.h"

#include <cstdio>

#include "crashreport/capture/sysinfo_texts.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/report/report_exception_texts.h"
#include "crashreport/report/report_table.h"
#include "platform/rt/datetime.h"

namespace qm::crashreport {
namespace {

// Builds the modules and processes tables by copying each list entry into a row of strings and
// giving columns and rows to TableSectionText. Columns are matched to cells by position, so the
// caption list and the row initializer in each function must be changed together. The lists are
// shared, and each is kept locked from before its first entry is read until the function returns.
constexpr std::size_t kHandleDigits = 8;

// Fields are padded with zeros, as in 2024-03-05 07:08:09, so four-digit years give 19 characters
// and the texts sort by time.
std::string ModifiedText(platform::TDateTime value) {
  const platform::TDateParts parts = platform::DecodeDateTime(value);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                parts.hour, parts.minute, parts.second);
  return buffer;
}

// The count is a minimum, and no digit is cut off; the width pass in ModulesTableText relies on
// this. The cast is needed because the * in the format takes an int.
std::string HexDigits(uint64_t value, std::size_t digits) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%0*llX", int(digits), static_cast<unsigned long long>(value));
  return buffer;
}

std::vector<TTableColumn> Columns(const TCrashModuleOptions& options, std::initializer_list<TMessageType> captions,
                                  std::size_t firstMinimumWidth) {
  std::vector<TTableColumn> columns;
  // The list of columns is empty just for the first caption, so the minimum width goes to that
  // column and the others get 0.
  for (TMessageType caption : captions)
    columns.push_back({options.GetExpandedCustomizedText(caption), columns.empty() ? firstMinimumWidth : 0});
  return columns;
}

}  // namespace

std::string ModulesTableText(const TCrashModulesList& Modules, const TCrashModuleOptions& Options) {
  using M = TMessageType;
  const std::vector<TTableColumn> columns =
      Columns(Options, {M::mtModules_Handle, M::mtModules_Name, M::mtModules_Description, M::mtModules_Version,
                        M::mtModules_Size, M::mtModules_LastModified, M::mtModules_Path},
              kHandleDigits);
  // Taken before the first of two passes, so both see the same entries and the width found fits
  // the rows written.
  TListLockScope lock(Modules);
  // Every handle fills its column: as many digits as the widest handle or
  // the caption.
  std::size_t handleWidth = std::max(columns[0].Caption.size(), kHandleDigits);
  // Formatting with 8 digits shows the true length of a longer handle: 7F0012345000 gives 12, and
  // a handle 400000 is then written as 000000400000.
  for (int i = 0; i < Modules.Count(); ++i)
    handleWidth = std::max(handleWidth, HexDigits(Modules.GetItem(i)->Handle, kHandleDigits).size());
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < Modules.Count(); ++i) {
    // The reference points into the list, so it may be used just while the lock is held.
    const TCrashModuleInfo& module = *Modules.GetItem(i);
    rows.push_back({HexDigits(module.Handle, handleWidth), TableCellText(ExtractFileName(module.Name)),
                    TableCellText(module.Description), TableCellText(module.Version), std::to_string(module.Size),
                    ModifiedText(module.LastModified), TableCellText(ModuleFolder(module.Name))});
  }
  return TableSectionText(Options.GetExpandedCustomizedText(M::mtDialog_ModulesHeader), columns, rows);
}

std::string ProcessesTableText(const TCrashProcessesList& Processes, const TCrashModuleOptions& Options) {
  using M = TMessageType;
  // The first column needs no minimum here, since process numbers are written in plain decimal
  // without padding.
  const std::vector<TTableColumn> columns =
      Columns(Options, {M::mtProcesses_ID, M::mtProcesses_Name, M::mtProcesses_Description, M::mtProcesses_Version,
                        M::mtProcesses_Memory, M::mtProcesses_Priority, M::mtProcesses_Threads, M::mtProcesses_Path},
              0);
  std::vector<std::vector<std::string>> rows;
  TListLockScope lock(Processes);
  for (int i = 0; i < Processes.Count(); ++i) {
    const TCrashProcessInfo& process = *Processes.GetItem(i);
    // The thread count goes through NumberOrUnknown because it may not have been obtained; the
    // memory figure is written as stored.
    rows.push_back({std::to_string(process.ProcessID), TableCellText(ProcessFileName(process)),
                    TableCellText(process.Description), TableCellText(process.Version),
                    std::to_string(process.Memory), PriorityClassToText(process.Priority),
                    NumberOrUnknown(process.Threads), TableCellText(ProcessFolder(process))});
  }
  return TableSectionText(Options.GetExpandedCustomizedText(M::mtDialog_ProcessesHeader), columns, rows);
}

}  // namespace qm::crashreport
