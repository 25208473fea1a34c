// Leak and thread group headers.
#include "crashreport/report/rows_group_header.h"

#include <errno.h>
#include <sys/resource.h>

#include <climits>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/events_record.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/lists_threads.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_objects.h"

namespace qm::crashreport {

namespace {

// A priority the register has not learnt yet.
constexpr int32_t kUnknownPriority = INT_MIN;
constexpr const char* kUnknownText = "??";

// Only the literal type "Data" is replaced by a customized text; any other type is shown as the
// row holds it. A row of type "Data", size 64 and count 2 gives caption, type, "=64" and "=2" in
// that order, joined by "; ".
std::string BuildLeakHeaderText(const TCrashDebugInfo& row, bool withMarks,
                                const TCrashModuleOptions& options) {
  using enum TMessageType;
  auto text = [&options](TMessageType type) { return options.GetExpandedCustomizedText(type); };
  const std::string type = row.LeakType == "Data" ? text(mtCallStack_LeakData) : row.LeakType;
  return std::string(withMarks ? "+" : "") + text(mtCallStack_LeakCaption) + ": " +
         text(mtCallStack_LeakType) + "=" + type + "; " + text(mtCallStack_LeakSize) + "=" +
         std::to_string(row.LeakSize) + "; " + text(mtCallStack_LeakCount) + "=" +
         std::to_string(row.LeakCount);
}

struct TThreadFacts {
  std::string priority = kUnknownText;
  std::string className;
};

TThreadFacts ListedThreadFacts(uint32_t threadID, TCrashThreadsList* threads,
                               const TThreadPriorityReader& readPriority) {
  TThreadFacts facts;
  if (threads == nullptr) return facts;
  // The index is not checked here; a lookup without an entry is caught by the empty optional. The
  // ID is compared as well, so that another thread's entry can never supply the facts.
  const int index = threads->FindByThreadID(threadID);
  const std::optional<TCrashThreadInfo> entry = threads->GetItem(index);
  if (!entry || entry->ID != threadID) return facts;
  // The class name is read only after the object pointer passes the validity check; otherwise it
  // stays empty, and a header without marks leaves the class item out.
  if (IsValidObject(entry->Thread)) facts.className = SafeClassName(entry->Thread);
  if (entry->Priority != kUnknownPriority) {
    facts.priority = std::to_string(entry->Priority);
    return facts;
  }
  // Learn the priority now, and keep it for the next header.
  const std::optional<int32_t> priority = readPriority ? readPriority(threadID) : std::nullopt;
  // Without a reader, or when the read fails, the register keeps its unknown mark, so the next
  // header for this thread tries again.
  if (!priority) return facts;
  // The entry fetched above is a copy, so the new value has to be written back through the
  // register, addressed by thread ID.
  threads->Modify(threadID, [&](TCrashThreadInfo& info) { info.Priority = *priority; });
  facts.priority = std::to_string(*priority);
  return facts;
}

std::string BuildThreadHeaderText(const TCrashDebugInfo& row, bool withMarks,
                                  const TCrashModuleOptions& options, TCrashThreadsList* threads,
                                  uint32_t mainThreadID, const TThreadPriorityReader& readPriority,
                                  uint32_t exceptionThreadID) {
  using enum TMessageType;
  auto text = [&options](TMessageType type) { return options.GetExpandedCustomizedText(type); };
  std::string header;
  // The order of these tests decides the caption. A row not marked as running is a calling thread
  // even if it is an error line. An error line of thread 7 while thread 9 is the exception thread
  // counts as merely running.
  if (!row.RunningThread)
    header = text(mtCallStack_CallingThread) + ": ";
  else if (row.ErrorLine && (exceptionThreadID == 0 || row.ThreadID == exceptionThreadID))
    header = (withMarks ? "*" : "") + text(mtCallStack_ExceptionThread) + ": ";
  else
    header = text(mtCallStack_RunningThread) + ": ";

  const TThreadFacts facts = ListedThreadFacts(row.ThreadID, threads, readPriority);
  // An ID with its top bit set would be negative as a signed number and is shown as 0. The lookup
  // above and the main-thread test below still use the full unsigned ID.
  const int32_t shownID =
      static_cast<int32_t>(row.ThreadID) < 0 ? 0 : static_cast<int32_t>(row.ThreadID);
  header += text(mtCallStack_ThreadID) + "=" + std::to_string(shownID) + "; " +
            text(mtCallStack_ThreadPriority) + "=" + facts.priority;
  if (withMarks || !facts.className.empty()) {
    header += "; " + text(mtCallStack_ThreadClass) + "=" + facts.className;
  }
  if (row.ThreadID == mainThreadID) header += "; [" + text(mtCallStack_MainThread) + "]";
  if (!row.CustomMsg.empty()) header += " (" + row.CustomMsg + ")";
  return header;
}

}  // namespace

std::optional<int32_t> ReadThreadPriority(uint32_t threadID) {
  if (threadID == 0) return std::nullopt;  // 0 would name this whole process
  // A nice value of -1 is legal, so the result alone cannot tell failure from success. A
  // successful call does not reset errno, so an old error left in place would make a real -1 look
  // like a failure.
  errno = 0;
  // On Linux the nice value belongs to each thread, and PRIO_PROCESS accepts a thread ID for
  // reading it.
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(threadID));
  if (nice == -1 && errno != 0) return std::nullopt;
  return nice;
}

std::string BuildStackGroupHeader(const TCrashDebugInfo& row, bool withMarks,
                                  const TCrashModuleOptions& options, TCrashThreadsList* threads,
                                  uint32_t mainThreadID, const TThreadPriorityReader& readPriority,
                                  uint32_t exceptionThreadID) {
  // Leak rows are tested first and use none of the thread arguments, so the register and the
  // priority reader are not touched for them.
  if (row.IsALeak) return BuildLeakHeaderText(row, withMarks, options);
  return BuildThreadHeaderText(row, withMarks, options, threads, mainThreadID, readPriority, exceptionThreadID);
}

std::string BuildStackGroupHeader(const TCrashDebugInfo& row, bool withMarks,
                                  const TCrashModuleOptions& options) {
  const TCrashExceptionRecord* active = ActiveExceptionRecord();
  // With no exception being handled the ID passed is 0, which lets any running row that is an
  // error line count as the exception thread.
  return BuildStackGroupHeader(row, withMarks, options, KnownThreads, MainThreadID(), ReadThreadPriority,
                               active != nullptr ? active->ExceptionThreadID : 0);
}

}  // namespace qm::crashreport
