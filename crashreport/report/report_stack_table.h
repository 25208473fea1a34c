// The call-stack table of a report: one row per shown call-stack row,
// grouped into blocks per thread. A block starts at the first row, at a
// change of thread or of stack (own or starting thread's copy), and at the
// raise row; it is introduced by a caption between thread rules.
#pragma once

#include <functional>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/stack_list.h"

namespace qm::crashreport {

using TStackGroupCaption = std::function<std::string(const TCrashDebugInfo& Row)>;

// The section from its caption to the empty line that ends it. A null List
// gives the header rows and the two closing rules only.
std::string CallStackTableText(const TCrashStackList* List, const TCrashModuleOptions& Options,
                               const TStackGroupCaption& Caption);

// The Line cell: "27[3]" for line 27, third line of its procedure; empty
// for an unknown line.
std::string StackLineCellText(const TCrashDebugInfo& Row);

}  // namespace qm::crashreport
