// Filling the list pages from the call stack and the module and process
// lists, and what activating a call-stack row does.
#include "crashreport/report/rows_pages.h"

#include <cstdlib>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/stack_list.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/sysinfo_texts.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_coordinates.h"
#include "crashreport/report/dialog_ide_mailslot.h"
#include "crashreport/report/facts_text_measure.h"
#include "crashreport/report/report_application.h"

namespace qm::crashreport {

namespace {

// Turns captured data into text rows for three list pages, and turns an activated call-stack row
// back into source coordinates. The Add functions walk a source list, skip null entries and append
// cells in the same order as the captions in ColumnLayouts, so a column added in one place has to
// be added in the other. Call-stack rows are also filtered by detail level and split into groups
// by header rows. ActivateCallStackItem reads the cells back by position, which makes the layout
// of CallStackCells its input format.
struct TColumnLayout {
  TMessageType caption;
  TColumnAlign align;
};

constexpr TColumnAlign L = TColumnAlign::caLeft;
constexpr TColumnAlign R = TColumnAlign::caRight;

std::vector<TColumnLayout> ColumnLayouts(TListPage page) {
  using enum TMessageType;
  switch (page) {
    case TListPage::lpCallStack:
      return {{mtCallStack_Address, L}, {mtCallStack_Name, L},      {mtCallStack_Unit, L},
              {mtCallStack_Class, L},   {mtCallStack_Procedure, L}, {mtCallStack_Line, R}};
    case TListPage::lpModules:
      return {{mtModules_Handle, L},  {mtModules_Name, L}, {mtModules_Description, L},
              {mtModules_Version, R}, {mtModules_Size, R}, {mtModules_LastModified, L},
              {mtModules_Path, L}};
    case TListPage::lpProcesses:
      return {{mtProcesses_ID, L},      {mtProcesses_Name, L},   {mtProcesses_Description, L},
              {mtProcesses_Version, R}, {mtProcesses_Memory, R}, {mtProcesses_Priority, R},
              {mtProcesses_Threads, R}, {mtProcesses_Path, L}};
  }
  // Reached only when page is none of the three lists; ListPageColumns then returns no columns.
  return {};
}

// The row's detail level must be in the shown set. Main-module rows with ddUnitAndProcedure are
// dropped even when that level is in the set, while the same level from another module stays.
bool IsShownRow(const TCrashDebugInfo& row, TCrashDebugDetails shown) {
  if (!shown.Contains(row.DebugDetail)) return false;
  const bool mainModule =
      row.ModuleInfo != nullptr && row.ModuleInfo->ModuleType == TCrashModuleType::mtMainModule;
  return !(mainModule && row.DebugDetail == TCrashDebugDetail::ddUnitAndProcedure);
}

// Source detail wins over the module type, so a main-module row with ddSourceCode gets
// kImageSourceRow and not kImageMainModule.
int32_t CallStackImage(const TCrashDebugInfo& row) {
  if (row.DebugDetail == TCrashDebugDetail::ddSourceCode) return kImageSourceRow;
  if (row.ModuleInfo == nullptr) return kImageSystemModule;
  switch (row.ModuleInfo->ModuleType) {
    case TCrashModuleType::mtMainModule: return kImageMainModule;
    case TCrashModuleType::mtRuntimePackage: return kImagePackage;
    default: return kImageSystemModule;
  }
}

// Stops at the first character that is not a digit: "120[4]" gives "120", and text that starts
// with anything else gives an empty string.
std::string LeadingDigits(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  return std::string(text.substr(0, digits));
}

std::vector<std::string> CallStackCells(const TCrashDebugInfo& row) {
  std::string module;
  // A ddNone row keeps an empty module cell even when module information is present.
  if (row.DebugDetail != TCrashDebugDetail::ddNone && row.ModuleInfo != nullptr) {
    module = ExtractFileName(row.ModuleInfo->Name);
  }
  std::string line;
  if (row.Line != 0)
    line = std::to_string(row.Line) + "[" + std::to_string(row.ProcOffsetLine) + "]";
  return {AddressHex(row.Addr), module, row.UnitName, row.ClassName, row.ProcedureName, line};
}

}  // namespace

std::vector<TListColumn> ListPageColumns(TListPage page, const TCrashModuleOptions& options,
                                         std::string_view settingsFile) {
  const std::vector<TColumnLayout> columnLayouts = ColumnLayouts(page);
  const std::vector<int32_t> widths = LoadColumnWidths(settingsFile, page);
  std::vector<TListColumn> columns;
  // The settings may hold fewer widths than the page has columns; a column without one gets width
  // 0.
  for (size_t i = 0; i < columnLayouts.size(); ++i) {
    columns.push_back({options.GetExpandedCustomizedText(columnLayouts[i].caption), columnLayouts[i].align,
                       i < widths.size() ? widths[i] : 0});
  }
  return columns;
}

void AddCallStackRows(TListViewItems& list, const TCrashStackList& stack,
                      const TCrashModuleOptions& options, const TGroupHeaderBuilder& groupHeader) {
  const TCrashDebugDetails shown = CallStackDetailsShown(options.CallStackOptions());
  uint32_t previousThread = 0;
  bool previousRunning = false;
  // The initial thread 0 and false are only placeholders, so this flag forces a header above the
  // first shown row whatever its thread.
  bool first = true;
  for (int i = 0; i < stack.Count(); ++i) {
    const TCrashDebugInfo* row = stack.GetItem(i);
    if (row == nullptr || !IsShownRow(*row, shown)) continue;
    // A row with ErrorLine starts a new group even within the same thread. Otherwise shown rows of
    // threads 7, 7 and 9 get headers before the first and the third.
    const bool newGroup = first || row->ThreadID != previousThread ||
                          row->RunningThread != previousRunning || row->ErrorLine;
    if (newGroup) {
      // The blank separator comes only before a running-thread group that has rows above it.
      if (row->RunningThread && !first)
        list.AddRow({"", "", "", "", "", ""}, "", false, 0, kNoRowImage);
      // The two bits are independent, so one header can carry both.
      const int32_t colourCode =
          (row->RunningThread ? kRunningThreadBit : 0) | (row->ErrorLine ? kExceptionThreadBit : 0);
      list.AddRow({"", "", "", "", "", ""}, groupHeader(*row), true, colourCode, kNoRowImage);
    }
    list.AddRow(CallStackCells(*row), "", false, 0, CallStackImage(*row));
    // Hidden rows never get here, so they cannot split a group: the comparison is with the last
    // row shown.
    previousThread = row->ThreadID;
    previousRunning = row->RunningThread;
    first = false;
  }
}

int32_t ModuleImageIndex(const std::string& fileName) {
  const std::string extension = UpperCaseAscii(ExtractFileExt(fileName));
  // The extension is already in upper case, so "core.bpl" matches too. This test comes first, so a
  // package is never passed to IsApplicationFile.
  if (extension == ".BPL" || extension == ".DPL") return kImagePackage;
  if (IsApplicationFile(fileName)) return kImageMainModule;
  return kImageSystemModule;
}

void AddModuleRows(TListViewItems& list, const TCrashModulesList& modules) {
  // The walk goes by index, so Count and GetItem must see the same list until Unlock. Null entries
  // are skipped with continue, since a return inside the loop would leave the list locked.
  modules.Lock();
  for (int i = 0; i < modules.Count(); ++i) {
    const TCrashModuleInfo* module = modules.GetItem(i);
    if (module == nullptr) continue;
    list.AddRow({AddressHex(module->Handle), ExtractFileName(module->Name), module->Description,
                 VersionToMajorMinorX(module->Version), SizeToKbText(module->Size),
                 FormatLogDateTime(module->LastModified), ModuleFolder(module->Name)},
                "", false, 0, ModuleImageIndex(module->Name));
  }
  modules.Unlock();
}

void AddProcessRows(TListViewItems& list, const TCrashProcessesList& processes) {
  // Held for the whole walk, as in AddModuleRows.
  processes.Lock();
  for (int i = 0; i < processes.Count(); ++i) {
    const TCrashProcessInfo* process = processes.GetItem(i);
    if (process == nullptr) continue;
    list.AddRow({std::to_string(process->ProcessID), ProcessFileName(*process),
                 process->Description, VersionToMajorMinorX(process->Version),
                 SizeToKbText(process->Memory), PriorityClassToText(process->Priority),
                 NumberOrUnknown(process->Threads), ProcessFolder(*process)},
                "", false, 0, kImageMainModule);
  }
  processes.Unlock();
}

void ActivateCallStackItem(TListViewItems& list, int32_t index) {
  const TListViewItemRec* row = list.RowOfListItem(index);
  // Cells 0 to 5 are read by index below, so a shorter row is ignored.
  if (row == nullptr || row->Cols.size() < 6) return;
  const std::string line = Trim(row->Cols[5]);
  if (line.empty()) {
    list.ClickOnItem(index, {}, false);
    return;
  }
  const std::size_t bracket = line.find('[');
  // In "120[4]" the bracket is at 3, the rest is "4]" and the offset becomes "4". A cell without a
  // bracket gives "-1".
  const std::string offset = bracket == std::string::npos ? "-1" : LeadingDigits(line.substr(bracket + 1));
  // The address cell is text in base 16 from AddressHex, so it is parsed back in the same base to
  // find the module.
  const TCrashModuleInfo* module = FindModuleInfoAt(std::strtoull(Trim(row->Cols[0]).c_str(), nullptr, 16));
  // The program's own module is dated as the report dates the program.
  double compiled = 0;
  // With no module at the address, compiled stays 0.
  if (module != nullptr)
    compiled = module->Handle == LibraryModuleHandle() ? ProgramCompilationDate()
                                                       : module->ExtraInformation.CompilationDate;
  // Cells 2, 3 and 4 are unit, class and procedure; the procedure goes last, after the date and
  // the offset.
  SendCallStackRowToIDE(LeadingDigits(line), row->Cols[2], row->Cols[3], compiled, offset, row->Cols[4]);
}

}  // namespace qm::crashreport
