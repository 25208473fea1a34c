// The caption of a block of call-stack rows in the report: which thread the
// rows belong to (the exception's thread marked "*"), its identifier,
// priority and class, whether it is the main thread, and the row's own
// note; or, for a leak, what leaked and how much.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

struct TStackCaptionContext {
  const TCrashModuleOptions* Options = nullptr;
  const TCrashThreadsList* Threads = nullptr;  // the handler's snapshot; null: none
  uint32_t MainThreadID = 0;
};

std::string ReportStackGroupCaption(const TCrashDebugInfo& Row, const TStackCaptionContext& Context);

}  // namespace qm::crashreport
