// Captions of call-stack blocks (see report_stack_caption.h).
#include "crashreport/report/report_stack_caption.h"

#include <climits>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

std::string LeakCaption(const TCrashDebugInfo& row, const TCrashModuleOptions& options) {
  using M = TMessageType;
  auto text = [&options](M type) { return options.GetExpandedCustomizedText(type); };
  const std::string type = ReplaceAll(row.LeakType, "Data", text(M::mtCallStack_LeakData));
  return "+" + text(M::mtCallStack_LeakCaption) + ": " + text(M::mtCallStack_LeakType) + "=" + type + "; " +
         text(M::mtCallStack_LeakSize) + "=" + std::to_string(row.LeakSize) + "; " + text(M::mtCallStack_LeakCount) +
         "=" + std::to_string(row.LeakCount);
}

std::string PriorityText(const TStackCaptionContext& context, uint32_t threadID) {
  if (context.Threads == nullptr) return "??";
  const std::optional<TCrashThreadInfo> entry = context.Threads->GetItem(context.Threads->FindByThreadID(threadID));
  if (!entry || entry->Priority == INT_MIN) return "??";
  return std::to_string(entry->Priority);
}

std::string ThreadCaption(const TCrashDebugInfo& row, const TStackCaptionContext& context) {
  using M = TMessageType;
  const TCrashModuleOptions& options = *context.Options;
  auto text = [&options](M type) { return options.GetExpandedCustomizedText(type); };
  std::string caption;
  if (!row.RunningThread)
    caption = text(M::mtCallStack_CallingThread) + ": ";
  else if (row.ErrorLine)
    caption = "*" + text(M::mtCallStack_ExceptionThread) + ": ";
  else
    caption = text(M::mtCallStack_RunningThread) + ": ";
  caption += text(M::mtCallStack_ThreadID) + "=" + std::to_string(row.ThreadID) + "; " +
             text(M::mtCallStack_ThreadPriority) + "=" + PriorityText(context, row.ThreadID);
  // Threads carry no class name on this system; the item stays, empty.
  caption += "; " + text(M::mtCallStack_ThreadClass) + "=";
  if (row.ThreadID == context.MainThreadID) caption += "; [" + text(M::mtCallStack_MainThread) + "]";
  if (!row.CustomMsg.empty()) caption += " (" + row.CustomMsg + ")";
  return caption;
}

}  // namespace

std::string ReportStackGroupCaption(const TCrashDebugInfo& Row, const TStackCaptionContext& Context) {
  if (Context.Options == nullptr) return {};
  return Row.IsALeak ? LeakCaption(Row, *Context.Options) : ThreadCaption(Row, Context);
}

}  // namespace qm::crashreport
