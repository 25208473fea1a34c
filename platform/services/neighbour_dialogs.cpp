// The neighbouring dialogs on the runtime's message road.
#include "platform/services/neighbour_dialogs.h"

#include "platform/rt/globals.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"

namespace qm::platform {

namespace {

// Builds each dialog's text from a resource and its values, shows it through FormCentredMessageDlg
// and, where the answer matters, turns the button into a bool that is true for mrOk. Only the
// consistency message uses the shared busy flag: it yields while the flag is set, then holds it
// through a TBusySlot until its own dialog returns.
constexpr int kMaxYieldsWhileSlotBusy = 100;
bool gMessageSlotBusy = false;

// Marks the slot busy for the life of one message.
class TBusySlot {
 public:
  TBusySlot() { gMessageSlotBusy = true; }
  ~TBusySlot() { gMessageSlotBusy = false; }
  // A copy's destructor would clear the flag while the original's message still shows.
  TBusySlot(const TBusySlot&) = delete;
  TBusySlot& operator=(const TBusySlot&) = delete;
};

// The help topic of each tool's invalid files.
int32_t InvalidFileHelpContext(tool_type tool) {
  switch (tool) {
    case tool_type::WordListTool: return 3490;
    case tool_type::ConcordanceTool: return 3240;
    case tool_type::KeyWordsTool: return 3520;
    default: return 3340;
  }
}

}  // namespace

bool ShowInvalidFileForTool(const std::u16string& file_name, tool_type tool) {
  FormCentredMessageDlg("_QMInvalidFileForTool", FormatResource("_QMInvalidFileForTool", {file_name, Tool_Name(tool)}),
                        {TMessageKind::Error, TMessageButtons::Ok, true, InvalidFileHelpContext(tool)});
  return true;
}

bool WarnKeyWordsFoundLessThanNPercent(int32_t percentage) {
  return FormCentredMessageDlg("_QMKeyWordsFoundLessThanNPercentMatches",
                               FormatResource("_QMKeyWordsFoundLessThanNPercentMatches", {int64_t{percentage}}),
                               {TMessageKind::Warning, TMessageButtons::Ok, true, 5480}) == mrOk;
}

bool ShowWordsCanBeIgnoredForConsistency(double percentage) {
  // After 100 yields the message is shown even if the slot is still busy. Without that bound, a
  // call nested inside the showing message would wait for ever, since that message cannot end
  // before this call returns.
  for (int i = 0; i < kMaxYieldsWhileSlotBusy && gMessageSlotBusy; ++i) MyYieldProcess();
  // Made after the wait, which would otherwise see its own flag; the destructor frees the slot on
  // an exception too.
  const TBusySlot busy;
  return FormCentredMessageDlg(ResourceText("_QMKeywords"), "_QMWordsCanBeIgnoredforConsistency",
                               FormatResource("_QMWordsCanBeIgnoredforConsistency", {percentage}),
                               {TMessageKind::Information, TMessageButtons::Ok, true, 2430, mrOk}) == mrOk;
}

bool MessageSlotBusy() { return gMessageSlotBusy; }

bool AskDataFromColumn(const std::u16string& column_caption) {
  return FormCentredMessageDlg("_QMDataFromColumnCQ", FormatResource("_QMDataFromColumnCQ", {column_caption}),
                               {TMessageKind::Confirmation, TMessageButtons::OkCancel, true, 2940}) == mrOk;
}

}  // namespace qm::platform
