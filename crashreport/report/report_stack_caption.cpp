// Captions of call-stack blocks (see report_stack_caption.h).
#include "crashreport/report/report_stack_caption.h"

namespace qm::crashreport {

// Options is the one pointer dereferenced here, so a null one gives an empty caption; Threads may
// be null and is passed on as it is.
std::string ReportStackGroupCaption(const TCrashDebugInfo& Row, const TStackCaptionContext& Context) {
  if (Context.Options == nullptr) return {};
  return BuildStackGroupHeader(Row, true, *Context.Options, Context.Threads, Context.MainThreadID,
                               ReadThreadPriority, Context.ExceptionThreadID);
}

}  // namespace qm::crashreport
