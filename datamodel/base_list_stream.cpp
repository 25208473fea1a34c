// The entries part of the list stream. After the base part come the sort
// settings (104 bytes), the character mode byte and a spare byte, then per
// entry: its own data, a byte saying whether private data follows, the
// private data, a byte saying whether joined entries follow, and then an
// int32 count and each joined entry's own data.
#include <algorithm>
#include <unordered_map>

#include "datamodel/base_list.h"
#include "datamodel/list_stream.h"
#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/tables.h"

namespace qm::datamodel {

namespace {

// An entry takes at least its two flag bytes.
constexpr int64_t kMinEntryBytes = 2;
// List types whose saved order is theirs to keep.
bool KeepsSavedOrder(platform::list_type t) {
  return t == platform::list_type::KeyWordsDatabase || t == platform::list_type::Statistics;
}

}  // namespace

bool TQMBaseList::SaveToStream(platform::TStream& s) {
  SortSettings.knows_whether_alph_ascending = true;
  const bool header_written = TQMBaseDataClass::SaveToStream(s);
  bool ok = header_written && WriteSortSettings(s, SortSettings) && platform::WriteBool(s, OperatingInUnicode()) &&
            platform::WriteByte(s, 0);
  int32_t written = 0;
  for (int32_t i = 0; ok && i < Count(); ++i) {
    current_entry_saving = i;
    if (i % kPercentStep == 0) ProgressPercent(static_cast<int32_t>(int64_t{i} * 100 / Count()));
    platform::MyYieldProcess();
    TQMBaseListObject* entry = GetItem(i);
    ok = entry != nullptr && SaveEntry(s, *entry);
    if (ok) ++written;
  }
  // The header announced every entry; a reader must not look for more than
  // were written.
  if (header_written && written != StoredListInfo.data.entries) {
    StoredListInfo.data.entries = written;
    StoredListInfo.ResaveEntries(s);
  }
  ProgressPercent(0);
  if (ok) SetModified(false);
  return ok;
}

bool TQMBaseList::SaveEntry(platform::TStream& s, TQMBaseListObject& entry) {
  const bool unicode = OperatingInUnicode();
  TPrivateObj* data = entry.PrivateObj();
  if (!entry.SaveToStream(s, unicode) || !platform::WriteBool(s, data != nullptr)) return false;
  if (data != nullptr && !SavePrivateData(s, *data, StoredListInfo.data)) return false;
  const bool has_joined = data != nullptr && !data->joinlist.empty();
  if (!platform::WriteBool(s, has_joined)) return false;
  if (!has_joined) return true;
  bool ok = platform::WriteInt32(s, static_cast<int32_t>(data->joinlist.size()));
  for (TQMBaseListObject* joined : data->joinlist) ok = ok && joined->SaveToStream(s, unicode);
  return ok;
}

bool TQMBaseList::ReadFromStream(platform::TStream& s) {
  bool unicode = false;
  uint8_t spare = 0;
  bool ok = TQMBaseDataClass::ReadFromStream(s) && ReadSortSettings(s, SortSettings) &&
            platform::ReadBool(s, unicode) && platform::ReadByte(s, spare);
  const int32_t entries = StoredListInfo.data.entries;
  if (ok && !platform::CountFits(s, entries, kMinEntryBytes, u"entries")) ok = false;
  if (ok) {
    SetUnicode(unicode);
    ShowProgressInToolFor(entries);
    // The rows' places are taken at once: grown step by step, the array
    // was copied a dozen times over fresh memory.
    if (int64_t{Count()} + entries <= kMaxCapacity && Count() + entries > Capacity()) SetCapacity(Count() + entries);
  }
  const bool show_percent = entries >= kPercentStep && !GlobalProgress().Hidden;
  for (int32_t i = 0; ok && i < entries; ++i) {
    current_entry_loading = i;
    if (show_percent && i % kPercentStep == 0) ProgressPercent(static_cast<int32_t>(int64_t{i} * 100 / entries));
    platform::MyYieldProcess();
    std::unique_ptr<TQMBaseListObject> entry = ReadEntry(s);
    ok = entry != nullptr;
    if (ok) Add(std::move(entry));
  }
  if (ok) RelinkJoinedRows();
  if (ok && !SortSettings.knows_whether_alph_ascending && !KeepsSavedOrder(ListType())) DoAlphabeticalAscendingSort();
  SetModified(false);
  return ok;
}

std::unique_ptr<TQMBaseListObject> TQMBaseList::ReadEntry(platform::TStream& s) {
  const bool unicode = OperatingInUnicode();
  std::unique_ptr<TQMBaseListObject> entry = EntriesClass()(this, unicode);
  bool has_private = false, has_joined = false;
  if (!entry->ReadFromStream(s, unicode) || !platform::ReadBool(s, has_private)) return nullptr;
  if (has_private) {
    entry->EnsurePrivateObjExists();
    bool marked = false;
    if (!ReadPrivateData(s, *entry->PrivateObj(), StoredListInfo.data, GridHeadings().Count() - 1, marked))
      return nullptr;
    if (marked) ++MarcacoesExistentes;
  }
  if (!platform::ReadBool(s, has_joined)) return nullptr;
  if (has_joined && !ReadJoinedEntries(s, *entry)) return nullptr;
  return entry;
}

// The joined entries are not rows: the list keeps them for their head. They
// are kept only once all of them have read. Each takes at least one byte,
// since every entry of a tool's list writes its word.
bool TQMBaseList::ReadJoinedEntries(platform::TStream& s, TQMBaseListObject& head) {
  const bool unicode = OperatingInUnicode();
  int32_t m = 0;
  if (!platform::ReadInt32(s, m) || !platform::CountFits(s, m, 1, u"joined entries")) return false;
  std::vector<std::unique_ptr<TQMBaseListObject>> joined;
  for (int32_t k = 0; k < m; ++k) {
    std::unique_ptr<TQMBaseListObject> one = EntriesClass()(this, unicode);
    if (!one->ReadFromStream(s, unicode)) return false;
    joined.push_back(std::move(one));
  }
  head.EnsurePrivateObjExists();
  for (std::unique_ptr<TQMBaseListObject>& one : joined) {
    head.AddPrivateJoinInstance(one.get());
    KeepJoinedOnly(std::move(one));
  }
  return true;
}

// A form that was still a row when the list was saved comes back twice: as
// a row flagged joined elsewhere and as a copy in its head's join list. The
// head takes the row back (matched by main word), so that unjoining shows
// the row again instead of adding the copy.
void TQMBaseList::RelinkJoinedRows() {
  std::unordered_multimap<std::u16string, TQMBaseListObject*> joined_rows;
  for (int32_t i = 0; i < Count(); ++i)
    if (IsJoinedElsewhere(i)) joined_rows.emplace(PointerToWideString(GetItem(i)->ThisListsMainWord()), GetItem(i));
  if (joined_rows.empty()) return;
  for (int32_t i = 0; i < Count(); ++i) {
    if (!HasJoinedEntries(i)) continue;
    for (TQMBaseListObject*& member : GetItem(i)->PrivateObj()->joinlist) {
      const auto row = joined_rows.find(PointerToWideString(member->ThisListsMainWord()));
      if (row == joined_rows.end()) continue;
      TakeJoinedOnly(member);
      member = row->second;
      joined_rows.erase(row);
    }
  }
}

// A big list read while the controller shows progress moves the progress
// to the tool, centred on the main window.
void TQMBaseList::ShowProgressInToolFor(int32_t entries) {
  TProgressClass& progress = GlobalProgress();
  if (progress.Hidden || progress.AtShellOrTool != platform::TShellOrTool::AtShell || !OnGetCentreOfMainForm) return;
  if (entries < platform::ProgressThresholdForListType(ListType())) return;
  TPoint centre{};
  OnGetCentreOfMainForm(centre);
  progress.AtShellOrTool = platform::TShellOrTool::AtTool;
  progress.ClearAllAndShow(centre, platform::TShellOrTool::AtTool);
}

}  // namespace qm::datamodel
