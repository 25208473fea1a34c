// The caption of a block of call-stack rows in the report: the group header
// of the dialog's call-stack page with the report's marks (the exception's
// thread marked "*", a leak "+"; see rows_group_header.h).
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/rows_group_header.h"

namespace qm::crashreport {

struct TStackCaptionContext {
  const TCrashModuleOptions* Options = nullptr;
  // The threads register; priorities it has not learnt are read and kept.
  // Null: none.
  TCrashThreadsList* Threads = nullptr;
  uint32_t MainThreadID = 0;
  uint32_t ExceptionThreadID = 0;  // 0: not known
};

std::string ReportStackGroupCaption(const TCrashDebugInfo& Row, const TStackCaptionContext& Context);

}  // namespace qm::crashreport
