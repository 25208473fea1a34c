// The source-text warnings; see source_text_warnings.h.
#include "app/source_text_warnings.h"

#include "platform/rt/messages.h"
#include "platform/rt/resources.h"

namespace qm::app {

using namespace qm::platform;

// Shows each warning through AskUser and turns the answer into go on or stop; a found count of 0
// is passed to the first function, so the caller is told to stop without being offered a choice.
bool WarnNoneOfNSourceTextsFound(int32_t total) {
  AskUser({ResourceText("_QMWarning"), FormatResource("_QMNoneOfNSourceTextsFound", {double(total)}),
           TMessageKind::Warning, TMessageButtons::Ok, mrOk});
  return false;
}

bool WarnOnlyNOfNSourceTextsFound(int32_t total, int32_t found) {
  if (found == 0) return WarnNoneOfNSourceTextsFound(total);
  return AskUser({ResourceText("_QMWarning"),
                  FormatResource("_QMOnlyNmanyOfNSourceTextsFound", {double(found), double(total)}),
                  TMessageKind::Warning, TMessageButtons::YesNo, mrNo}) == mrYes;
}

}  // namespace qm::app
