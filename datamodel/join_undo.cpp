// Undoing and redoing a join. Undo puts back exactly what the join moved:
// the head keeps only the forms it had before, and each source becomes an
// ordinary row again with the forms that had been joined under it, so that
// frequencies summed over join lists are as they were. Redo joins the same
// entries again, wherever sorts have moved their rows since.
//
// A record names entries by address. Undo touches only entries it reaches
// through the head's join list, after checking that the list still ends
// with what the join appended; redo touches only recorded entries that are
// still rows. The list forgets its actions whenever it frees entries for
// good, so a recorded address never names a freed entry.
#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

namespace {

// Whether the head's join list is the one the join left: the forms it had
// before, then each source followed by the forms that moved along with it.
bool HeadHoldsWhatTheJoinGave(const TJoinRecord& record, const TJoinlist& forms) {
  std::size_t at = record.head_forms_before;
  for (const TJoinedSource& source : record.sources) {
    if (at >= forms.size() || forms[at] != source.entry) return false;
    at += 1 + source.forms_moved_along;
  }
  return at == forms.size();
}

}  // namespace

TQMBaseDataClass::TEntrySet TQMBaseDataClass::RowEntries() const {
  TEntrySet rows;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    rows.insert(GetItem(i));
  }
  return rows;
}

int32_t TQMBaseDataClass::RowOf(const TQMBaseListObject* entry) const {
  if (entry == nullptr) return -1;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (GetItem(i) == entry) return i;
  }
  return -1;
}

bool TQMBaseDataClass::UndoJoin(const TJoinRecord& record) {
  if (RowOf(record.head) < 0 || !record.head->PrivateObjExists()) return false;
  TJoinlist& forms = record.head->PrivateObj()->joinlist;
  if (!HeadHoldsWhatTheJoinGave(record, forms)) return false;
  SetModified(true);
  std::size_t at = record.head_forms_before;
  for (const TJoinedSource& joined : record.sources) {
    platform::MyYieldProcess();
    TQMBaseListObject& source = *forms[at];
    const auto own_forms = forms.begin() + static_cast<std::ptrdiff_t>(at + 1);
    source.EnsurePrivateObjExists();
    source.PrivateObj()->joinlist.assign(own_forms, own_forms + static_cast<std::ptrdiff_t>(joined.forms_moved_along));
    source.PrivateObj()->SetJoinedElsewhere(false);
    BringBackAsRow(&source);
    if (!joined.had_private_data) source.FreePrivateObjHoldingNothing();
    at += 1 + joined.forms_moved_along;
  }
  forms.resize(record.head_forms_before);
  if (!record.head_had_private_data) record.head->FreePrivateObjHoldingNothing();
  return true;
}

// The record is made afresh, so that undoing the redone join puts back
// the state the redo found.
bool TQMBaseDataClass::RedoJoin(TJoinRecord& record) {
  const int32_t head_row = RowOf(record.head);
  if (head_row < 0) return false;
  const TEntrySet rows = RowEntries();
  TJoinRecord redone = JoinRecordFor(head_row);
  bool joined = true;
  for (const TJoinedSource& source : record.sources) {
    platform::MyYieldProcess();
    joined = rows.contains(source.entry) && JoinRecorded(head_row, source.entry, redone);
    if (!joined) break;
  }
  record = std::move(redone);
  return joined;
}

}  // namespace qm::datamodel
