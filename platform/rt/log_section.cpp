// The separator line of a new log section.
#include "platform/rt/log_section.h"

#include <string>

#include "platform/rt/datetime.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"

namespace qm::platform {

void StartNewLogSection() {
  if (!keeping_log) return;
  AddToLogFile(std::string_view(""), false);
  const std::string line = "---------- " + Utf16ToUtf8(DateTimeToString(Now())) + " ----------";
  AddToLogFile(std::string_view(line), false);
}

}  // namespace qm::platform
