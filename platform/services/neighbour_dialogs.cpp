// The neighbouring dialogs on the runtime's message road.
#include "platform/services/neighbour_dialogs.h"

#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

constexpr int kMaxYieldsWhileSlotBusy = 100;
bool gMessageSlotBusy = false;

// Marks the slot busy for the life of one message.
class TBusySlot {
 public:
  TBusySlot() { gMessageSlotBusy = true; }
  ~TBusySlot() { gMessageSlotBusy = false; }
  TBusySlot(const TBusySlot&) = delete;
  TBusySlot& operator=(const TBusySlot&) = delete;
};

}  // namespace

bool ShowInvalidFileForTool(const std::u16string& file_name, tool_type tool) {
  AskUser({ResourceText("_QMError"), FormatResource("_QMInvalidFileForTool", {file_name, Tool_Name(tool)}),
           TMessageKind::Error, TMessageButtons::Ok, mrOk});
  return true;
}

bool WarnKeyWordsFoundLessThanNPercent(int32_t percentage) {
  return AskUser({ResourceText("_QMWarning"),
                  FormatResource("_QMKeyWordsFoundLessThanNPercentMatches", {int64_t{percentage}}),
                  TMessageKind::Warning, TMessageButtons::YesNo, mrYes}) == mrYes;
}

bool ShowWordsCanBeIgnoredForConsistency(double percentage) {
  for (int i = 0; i < kMaxYieldsWhileSlotBusy && gMessageSlotBusy; ++i) MyYieldProcess();
  const TBusySlot busy;
  return AskUser({ResourceText("_QMKeywords"), FormatResource("_QMWordsCanBeIgnoredforConsistency", {percentage}),
                  TMessageKind::Information, TMessageButtons::Ok, mrOk}) == mrOk;
}

bool MessageSlotBusy() { return gMessageSlotBusy; }

bool AskDataFromColumn(const std::u16string& column_caption) {
  return AskUser({std::u16string(), FormatResource("_QMDataFromColumnCQ", {column_caption}),
                  TMessageKind::Confirmation, TMessageButtons::OkCancel, mrOk}) == mrOk;
}

}  // namespace qm::platform
