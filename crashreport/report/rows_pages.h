// The rows and columns of the detailed dialog's list pages: the call stack
// in groups per thread (and per leak), the loaded modules and the running
// processes. Column widths come from the settings file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/dialog_coordinates.h"
#include "crashreport/report/rows_list_items.h"

namespace qm::crashreport {

class TCrashModuleOptions;
class TCrashStackList;
class TCrashModulesList;
class TCrashProcessesList;
struct TCrashDebugInfo;

std::vector<TListColumn> ListPageColumns(TListPage page, const TCrashModuleOptions& options,
                                         std::string_view settingsFile);

// The header of a group that starts with this row.
using TGroupHeaderBuilder = std::function<std::string(const TCrashDebugInfo& row)>;

void AddCallStackRows(TListViewItems& list, const TCrashStackList& stack,
                      const TCrashModuleOptions& options, const TGroupHeaderBuilder& groupHeader);
void AddModuleRows(TListViewItems& list, const TCrashModulesList& modules);
void AddProcessRows(TListViewItems& list, const TCrashProcessesList& processes);

// 1 for a package (".bpl", ".dpl"), 2 for the program's own executable,
// else 0.
int32_t ModuleImageIndex(const std::string& fileName);

// A double click or Enter on a call-stack row: a header or separator (no
// line) toggles its group; a row with a line goes to the development
// environment that started the program, when one listens
// (SendCallStackRowToIDE).
void ActivateCallStackItem(TListViewItems& list, int32_t index);

}  // namespace qm::crashreport
