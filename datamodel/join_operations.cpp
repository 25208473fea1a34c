// Joining rows under a head row (lemmatising) and taking them out again.
// A joined form stays a row, flagged as joined elsewhere, until a zap takes
// it out; from then on the list keeps it for its head. Unjoining shows every
// form as an ordinary row again, also those that a zap had taken out, so no
// word is lost.
#include <unordered_set>

#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

// Each way of joining ends in the entry overload of Join, which checks the rules and then lets the
// head take the source over through JoinFrom. On the recorded path, the sizes that an undo needs
// are noted before each join changes them. Unjoining walks the heads' join lists and uses a set of
// flagged rows to tell forms that are still rows from forms the list merely keeps.
bool TQMBaseDataClass::Join(int32_t destination, int32_t source, bool with_undo) {
  SetModified(true);
  if (destination < 0 || destination >= Count() || source < 0 || source >= Count() || destination == source)
    return false;
  if (!with_undo) return Join(destination, GetItem(source));
  platform::TQMLongintList rows;
  rows.AddOne(destination);
  rows.AddOne(source);
  return JoinARange(std::move(rows), true);
}

bool TQMBaseDataClass::Join(int32_t destination, TQMBaseListObject* source) {
  SetModified(true);
  if (destination < 0 || destination >= Count() || source == nullptr) return false;
  TQMBaseListObject* head = GetItem(destination);
  if (head == nullptr || head == source) return false;
  // A form joined elsewhere is never a head, and never joined twice.
  if (IsJoinedElsewhere(destination)) return false;
  // A source without private data carries no flag and passes. One with forms of its own passes
  // too, since JoinFrom hands those forms to the head.
  if (source->PrivateObjExists() && source->PrivateObj()->JoinedElsewhere()) return false;
  head->JoinFrom(*source);
  return true;
}

// The first number in temp is the head and the rest are sources. The record goes on the undo list
// only when all the sources were joined.
bool TQMBaseDataClass::JoinARange(platform::TQMLongintList temp, bool with_undo) {
  TJoinRecord record;
  const bool joined = JoinListedEntries(temp, record);
  if (joined && with_undo) UndoList.InsertOne(TUndoActions::a_joining, std::move(record));
  return joined;
}

bool TQMBaseDataClass::JoinListedEntries(const platform::TQMLongintList& temp) {
  TJoinRecord unrecorded;
  return JoinListedEntries(temp, unrecorded);
}

bool TQMBaseDataClass::JoinListedEntries(const platform::TQMLongintList& temp, TJoinRecord& record) {
  if (temp.Count() < 2) return false;
  const int32_t head = temp.GetAValue(0);
  // Taken before the first join, because JoinFrom lengthens the head's list and may create its
  // private data.
  record = JoinRecordFor(head);
  for (int32_t k = 1; k < temp.Count(); ++k) {
    platform::MyYieldProcess();
    const int32_t row = temp.GetAValue(k);
    // A row number out of range becomes a null source, which Join refuses; the first refusal ends
    // the loop.
    TQMBaseListObject* source = row >= 0 && row < Count() ? GetItem(row) : nullptr;
    if (!JoinRecorded(head, source, record)) return false;
  }
  return true;
}

TJoinRecord TQMBaseDataClass::JoinRecordFor(int32_t head_row) const {
  TJoinRecord record;
  if (head_row < 0 || head_row >= Count()) return record;
  record.head = GetItem(head_row);
  if (record.head && record.head->PrivateObjExists()) {
    record.head_had_private_data = true;
    record.head_forms_before = record.head->PrivateObj()->joinlist.size();
  }
  return record;
}

bool TQMBaseDataClass::JoinRecorded(int32_t head_row, TQMBaseListObject* source, TJoinRecord& record) {
  TJoinedSource joined{source};
  if (source && source->PrivateObjExists()) {
    joined.had_private_data = true;
    // Counted before Join, which empties the source's own list. A head with 2 forms that takes a
    // source with 3 ends up with 2 + 1 + 3 = 6; the recorded 2 and 3 tell an undo that the source
    // is at index 2 and its forms at 3 to 5.
    joined.forms_moved_along = source->PrivateObj()->joinlist.size();
  }
  if (!Join(head_row, source)) return false;
  record.sources.push_back(joined);
  return true;
}

TQMBaseDataClass::TEntrySet TQMBaseDataClass::JoinedRows() const {
  TEntrySet rows;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (IsJoinedElsewhere(i)) rows.insert(GetItem(i));
  }
  return rows;
}

// joined_rows must be gathered before the flags of these members are cleared: a member absent from
// the set is treated as one that is no longer a row.
void TQMBaseDataClass::DetachJoined(TQMBaseListObject& head, const TEntrySet& joined_rows) {
  if (!head.PrivateObjExists()) return;
  TJoinlist& joinlist = head.PrivateObj()->joinlist;
  for (TQMBaseListObject* member : joinlist) {
    if (joined_rows.contains(member))
      member->PrivateObj()->SetJoinedElsewhere(false);
    else
      BringBackAsRow(member);
  }
  joinlist.clear();
}

void TQMBaseDataClass::BringBackAsRow(const TQMBaseListObject* form) {
  // Ownership passes from the kept forms to the rows. When nothing is handed over, neither the
  // rows nor the sort flag change.
  std::unique_ptr<TQMBaseListObject> kept = TakeJoinedOnly(form);
  if (!kept) return;
  kept->EnsurePrivateObjExists();
  kept->PrivateObj()->SetJoinedElsewhere(false);
  Add(std::move(kept));
  // Rows added at the end: finds may no longer halve the list.
  SortSettings.sort_is_alph_ascending = false;
}

bool TQMBaseDataClass::UnJoin(int32_t index) {
  TQMBaseListObject* head = GetItem(index);
  if (head == nullptr || !HasJoinedEntries(index)) return false;
  SetModified(true);
  DetachJoined(*head, JoinedRows());
  return true;
}

void TQMBaseDataClass::UnJoinAll() {
  // One set serves all the heads, which spares a pass over the whole list for each of them.
  const TEntrySet joined_rows = JoinedRows();
  // Fixed before the loop, because DetachJoined may append rows while it runs.
  const int32_t rows = Count();
  for (int32_t i = 0; i < rows; ++i) {
    platform::MyYieldProcess();
    TQMBaseListObject* entry = GetItem(i);
    if (entry && HasJoinedEntries(i)) DetachJoined(*entry, joined_rows);
  }
  // Count is read afresh here, so appended rows are covered too. This pass also clears the flag on
  // rows that no head's join list names.
  for (int32_t i = 0; i < Count(); ++i) {
    TQMBaseListObject* entry = GetItem(i);
    if (entry && entry->PrivateObjExists()) entry->PrivateObj()->SetJoinedElsewhere(false);
  }
}

std::vector<TWord_entry_String_rec> TQMBaseDataClass::JoinedWordData(int32_t i) const {
  std::vector<TWord_entry_String_rec> data;
  const TJoinlist* joined = GetJoinList(i);
  if (joined == nullptr) return data;
  const bool unicode = OperatingInUnicode();
  for (std::size_t k = 0; k < joined->size(); ++k) {
    const TQMBaseListObject& member = *(*joined)[k];
    // The row number passed to the text getters is the form's position in the join list.
    const int32_t row = static_cast<int32_t>(k);
    const int32_t column = member.ThisListsMainWordColumn();
    data.push_back({member.GetNTexts(), member.GetFreq(), member.GetAWordAsString(row, column, unicode),
                    member.GetAPrefixAsString(row, column, unicode),
                    member.GetASuffixAsWideString(row, column, unicode)});
  }
  return data;
}

int64_t TQMBaseDataClass::JoinedFrequency(int32_t i) const {
  // The sum is 64-bit because each frequency can fill 32 bits: two forms of 3,000,000,000 give
  // 6,000,000,000. The head's own frequency is not included.
  int64_t total = 0;
  if (const TJoinlist* joined = GetJoinList(i))
    for (const TQMBaseListObject* member : *joined) total += member->WordFrequency();
  return total;
}

}  // namespace qm::datamodel
