// The base list: construction, storage, entry status, headings and the
// character mode.
#include "datamodel/base_data_class.h"

#include <algorithm>

#include "datamodel/errors.h"
#include "datamodel/word_routines.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/text/case_mapping.h"
#include "platform/text/collation.h"
#include "platform/text/languages.h"

namespace qm::datamodel {

namespace {

// Rows a clear frees between two looks at the window's messages.
constexpr std::size_t kRowsFreedBetweenYields = 256;

}  // namespace

// Until a tool list installs its own routines, CompareWordsFunct and FindWordPosFunct return -1
// for every entry. Since 0 is the value that means a match, a list without its own routines finds
// nothing rather than something wrong.
TQMBaseDataClass::TQMBaseDataClass(TQMBaseListObjectClass TheEntriesClass, grid_alternatives AbaseGridKind,
                                   platform::list_type AlistType, bool in_unicode, uint16_t codepg,
                                   uint32_t anLCID, int32_t ASignature)
    : BaseGridKind(AbaseGridKind),
      CustomCompareFunct([](std::u16string_view a, std::u16string_view b) { return platform::StrComp(a, b); }),
      CompareWordsFunct([](TQMBaseListObject*) { return -1; }),
      FindWordPosFunct([](TQMBaseListObject*, bool, bool, bool) { return -1; }),
      fEntriesClass(std::move(TheEntriesClass)),
      fSignature(ASignature),
      fList_type(AlistType),
      fLCID(anLCID),
      fGridHeadings(std::make_unique<TGridHeaderList>(platform::list_type::NoList)) {
  // A negative number means that this list type has no predefined Set column, and fColumnSetnums
  // then stays empty.
  const int32_t set_column = platform::PredefinedSetColumnNumber(AlistType);
  if (set_column >= 0) fColumnSetnums.push_back(set_column);
  // SetUnicode is virtual, but during construction the call reaches this class's version, so an
  // override in a derived list does not run here.
  SetCodepageAndUnicode(in_unicode, codepg);
  LastSortSettings = SortSettings;
}

TQMBaseDataClass::~TQMBaseDataClass() = default;

// ---- Storage ----------------------------------------------------------------

void TQMBaseDataClass::SetCapacity(int32_t n) {
  // A capacity below Count is refused, so a change of capacity can never drop entries.
  if (n < Count() || n > kMaxCapacity) RaiseIndexError("NewCapacity %d", n);
  if (n == FCapacity) return;
  // reserve never gives memory back, so a lower n changes only FCapacity, the figure that Add
  // tests to decide when to grow.
  CurrentList.reserve(static_cast<std::size_t>(n));
  FCapacity = n;
}

void TQMBaseDataClass::Grow() {
  int32_t delta;
  // Small lists grow by fixed steps and long ones by a quarter. From empty the capacity runs 4, 8,
  // 12, 28, 44, 60, 76, and then 76 / 4 = 19 more makes 95.
  if (FCapacity < 9)
    delta = 4;
  else if (FCapacity < 65)
    delta = 16;
  else
    delta = FCapacity / 4;
  SetCapacity(std::min(FCapacity + delta, kMaxCapacity));
}

int32_t TQMBaseDataClass::Add(std::unique_ptr<TQMBaseListObject> AObject) {
  if (Count() == FCapacity) Grow();
  CurrentList.push_back(std::move(AObject));
  return Count() - 1;
}

std::unique_ptr<TQMBaseListObject> TQMBaseDataClass::Remove(int32_t index) {
  if (index < 0 || index >= Count()) RaiseIndexError("Removing entry %d (Count=%d)", index, Count());
  // The entry is moved out before the erase, which then closes up an empty slot. Erasing first
  // would free the entry the caller is to receive.
  std::unique_ptr<TQMBaseListObject> entry = std::move(CurrentList[index]);
  CurrentList.erase(CurrentList.begin() + index);
  return entry;
}

int32_t TQMBaseDataClass::Insert(int32_t index, std::unique_ptr<TQMBaseListObject> entry) {
  if (index < 0 || index > Count()) RaiseIndexError("Inserting entry %d (Count=%d)", index, Count());
  // Going through the virtual Add lets a derived list's own handling of new entries run for
  // inserted ones as well.
  const int32_t added = Add(std::move(entry));
  // The new last entry is rotated down to index and those from index on move up by one. Inserting
  // N at 1 into A B C D gives added = 4, and rotating slots 1 to 4 leaves A N B C D; the result
  // returned is 4, not 1.
  std::rotate(CurrentList.begin() + index, CurrentList.begin() + added, CurrentList.begin() + added + 1);
  return added;
}

int32_t TQMBaseDataClass::IndexOf(const TQMBaseListObject* Item) const {
  // Entries are compared by address, not by content. A null Item therefore finds the first empty
  // slot, if there is one.
  for (int32_t i = 0; i < Count(); ++i)
    if (CurrentList[i].get() == Item) return i;
  return -1;
}

// p is only compared, never dereferenced, so a pointer that may no longer belong to the list can
// be tested here.
TQMBaseListObject* TQMBaseDataClass::Find_an_Entry(const TQMBaseListObject* p) const {
  const int32_t i = IndexOf(p);
  return i < 0 ? nullptr : CurrentList[i].get();
}

int32_t TQMBaseDataClass::AddWordEntry(const std::u16string& w) {
  std::unique_ptr<TQMBaseListObject> entry = fEntriesClass(this, fOperatingInUnicode);
  entry->ClearData();
  // The reference is taken before the pointer is moved into the list. It stays good afterwards,
  // because the move changes the owner and not the address of the entry.
  TQMBaseListObject& added = *entry;
  const int32_t index = Add(std::move(entry));
  IncLemmaEntriesAdded();
  const int32_t column = added.ThisListsMainWordColumn();
  // The word and its affixes are set only after Add, because these calls need the entry's index.
  added.SetAWordAsString(index, column, w, fOperatingInUnicode);
  added.SetAPrefixAsString(index, column, {}, fOperatingInUnicode);
  added.SetASuffixAsString(index, column, {}, fOperatingInUnicode);
  return index;
}

TQMBaseListObject* TQMBaseDataClass::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) RaiseIndexError("trying to get data index %d (Count = %d)", index, Count());
  // An index in range can still give nullptr, since slots may be empty; callers have to test for
  // it.
  return CurrentList[index].get();
}

std::unique_ptr<TQMBaseListObject> TQMBaseDataClass::PutItem(int32_t index,
                                                             std::unique_ptr<TQMBaseListObject> entry) {
  if (index < 0 || index >= Count()) RaiseIndexError("Putting entry %d (Count = %d)", index, Count());
  // After the swap the parameter holds the former entry, which passes to the caller. Count does
  // not change, and putting an empty pointer leaves a gap that Pack can close later.
  std::swap(CurrentList[index], entry);
  return entry;
}

// One pass, so that packing after a big zap stays linear.
void TQMBaseDataClass::Pack() {
  // kept is the next slot to fill and never runs ahead of i. For A, empty, B, empty, A stays at 0,
  // B moves to 1 and kept ends at 2. Before the first gap an entry is moved onto itself, which
  // unique_ptr allows.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < CurrentList.size(); ++i) {
    if (CurrentList[i])
      CurrentList[kept++] = std::move(CurrentList[i]);
    else
      platform::MyYieldProcess();
  }
  // Every slot from kept on is empty by now, so cutting the tail frees no entry.
  CurrentList.resize(kept);
}

void TQMBaseDataClass::ClearButNotGridHeadings() {
  highest_frequency = 0;
  // From the last row, as rows have always gone. A yield after every row
  // cost a fifth of freeing a long list: the window's messages are seen
  // every so many rows instead.
  for (std::size_t left = CurrentList.size(); left > 0; --left) {
    // The row leaves the list before any yield, so code run by the window's messages sees a Count
    // that matches the rows still there.
    CurrentList.pop_back();
    // With 600 rows the yields come at left = 512 and left = 256; a list of fewer than 256 rows is
    // freed without one.
    if (left % kRowsFreedBetweenYields == 0) platform::MyYieldProcess();
  }
  CurrentList.shrink_to_fit();
  // This is accepted because Count is 0 by now, and it makes the next Add start growing from 4
  // again.
  SetCapacity(0);
  // The kept forms go after the rows whose join lists may refer to them. The recorded actions are
  // dropped as well, since undoing one would need entries that are now freed.
  fJoinedOnly.clear();
  ForgetActions();
}

void TQMBaseDataClass::Clear() {
  ClearButNotGridHeadings();
  ClearGridHeadings();
}

void TQMBaseDataClass::ClearGridHeadings() { fGridHeadings->Clear(); }

std::unique_ptr<platform::TQMLongintList> TQMBaseDataClass::CopyOfTheSelectedRows(
    const platform::TQMLongintList& AList, const TGridRect& Selection, grid_alternatives grid_type) {
  auto rows = std::make_unique<platform::TQMLongintList>();
  if (AList.Count() > 0) {
    // Grid row 0 is the heading, so r - 1 is the data row: a selection from 3 to 5 passes 2, 3 and
    // 4 to ConvertedForFrequency, which a derived list can override to map them to entries. The
    // rows are not checked against Count here.
    for (int32_t r : AList.Values()) rows->AddOne(ConvertedForFrequency(r - 1, grid_type));
  } else {
    for (int32_t r = Selection.Top; r <= Selection.Bottom; ++r) rows->AddOne(ConvertedForFrequency(r - 1, grid_type));
  }
  return rows;
}

void TQMBaseDataClass::KeepJoinedOnly(std::unique_ptr<TQMBaseListObject> entry) {
  // The address is read before the pointer is moved away, as it serves as the map's key. An empty
  // entry is ignored, so fJoinedOnly holds no null pointers.
  const TQMBaseListObject* key = entry.get();
  if (key) fJoinedOnly.emplace(key, std::move(entry));
}

std::unique_ptr<TQMBaseListObject> TQMBaseDataClass::TakeJoinedOnly(const TQMBaseListObject* entry) {
  const auto it = fJoinedOnly.find(entry);
  if (it == fJoinedOnly.end()) return nullptr;
  // Ownership is taken out before the erase, which would otherwise destroy the entry.
  std::unique_ptr<TQMBaseListObject> kept = std::move(it->second);
  fJoinedOnly.erase(it);
  return kept;
}

void TQMBaseDataClass::TakeJoinedOnlyFrom(TQMBaseDataClass& another) {
  for (auto& [key, entry] : another.fJoinedOnly) {
    // Each entry must name this list as its parent, because the other list may go away. Its key
    // remains right, since the entry itself does not move in memory.
    entry->SetParentAs(this);
    fJoinedOnly.emplace(key, std::move(entry));
  }
  another.fJoinedOnly.clear();
}

// ---- Entry status -----------------------------------------------------------

const TPrivateObj* TQMBaseDataClass::PrivateOf(int32_t index) const {
  // nullptr stands for an empty slot as well as for an entry without private data, so the status
  // readers treat both as having no status. An index outside the list still raises, through
  // GetItem.
  const TQMBaseListObject* entry = GetItem(index);
  return entry ? entry->PrivateObj() : nullptr;
}

uint8_t TQMBaseDataClass::EntryFlags(int32_t index) const {
  const TPrivateObj* p = PrivateOf(index);
  if (p == nullptr) return 0;
  // The flags are worked out afresh on each call, so they cannot fall behind the private data. A
  // deleted row with mark 1 gives 4 + 64 = 68.
  uint8_t flags = 0;
  if (!p->joinlist.empty()) flags |= ef_has_joined;
  if (p->JoinedElsewhere()) flags |= ef_joined_elsewhere;
  if (p->Deleted()) flags |= ef_deleted;
  if (p->Matched()) flags |= ef_matched;
  if (!p->ExtraFontList.empty()) flags |= ef_extra_fonts;
  if (p->Marcacao() == 1) flags |= ef_mark1;
  if (p->Marcacao() == 2) flags |= ef_mark2;
  // Background colour 0 counts as no colour: an annotation with text alone does not set the flag.
  for (int32_t i = 0; i < p->annotations.Count(); ++i)
    if (p->annotations.Item(i).background_colour != 0) flags |= ef_category_colour;
  return flags;
}

bool TQMBaseDataClass::IsDeleted(int32_t index) const { return EntryFlags(index) & ef_deleted; }

bool TQMBaseDataClass::IsJoinedElsewhere(int32_t index) const { return EntryFlags(index) & ef_joined_elsewhere; }

bool TQMBaseDataClass::HasJoinedEntries(int32_t index) const { return EntryFlags(index) & ef_has_joined; }

int32_t TQMBaseDataClass::JoinedCount(int32_t index) const {
  const TJoinlist* joined = GetJoinList(index);
  return joined ? static_cast<int32_t>(joined->size()) : 0;
}

const TJoinlist* TQMBaseDataClass::GetJoinList(int32_t index) const {
  const TPrivateObj* p = PrivateOf(index);
  // The pointer leads into the entry's own private data, so it must not be used after the entry is
  // freed. An entry with no joins gives an empty list here, not nullptr.
  return p ? &p->joinlist : nullptr;
}

const TExtraFontList* TQMBaseDataClass::GetExtraFontList(int32_t index) const {
  const TPrivateObj* p = PrivateOf(index);
  return p && !p->ExtraFontList.empty() ? &p->ExtraFontList : nullptr;
}

uint8_t TQMBaseDataClass::GetMarcacao(int32_t index) const {
  if (index < 0 || index >= Count())
    RaiseIndexError("trying to get marcacao index %d (Count = %d)", index, Count());
  const TPrivateObj* p = PrivateOf(index);
  return p ? p->Marcacao() : 0;
}

std::u16string TQMBaseDataClass::MainWordAsString(int32_t index) const {
  const TQMBaseListObject* entry = GetItem(index);
  if (entry == nullptr) return {};
  // A negative column means that the entries have no main word, and the result is then empty.
  const int32_t column = entry->ThisListsMainWordColumn();
  return column < 0 ? std::u16string() : entry->GetAWordAsString(index, column, fOperatingInUnicode);
}

std::u16string TQMBaseDataClass::GetAWordAsString(int32_t index, int32_t column) const {
  if (index < 0 || index >= Count()) RaiseIndexError("trying to get row index %d (Count = %d)", index, Count());
  return CurrentList[index] ? CurrentList[index]->GetAWordAsString(index, column, fOperatingInUnicode)
                            : std::u16string();
}

void TQMBaseDataClass::SetAWordAsString(int32_t index, int32_t column, const std::u16string& text) {
  // Unlike the reading method above, a bad index or an empty slot is passed over silently.
  if (index < 0 || index >= Count() || !CurrentList[index]) return;
  CurrentList[index]->SetAWordAsString(index, column, text, fOperatingInUnicode);
}

bool TQMBaseDataClass::FirstCharIsUpper(const TStoredWord& w) const {
  const std::u16string text = PointerToWideString(w);
  if (text.empty()) return false;
  // A character beyond the first 65536 takes two UTF-16 units, and half of such a pair has no
  // case, so both are taken together.
  const bool pair = text.size() > 1 && text[0] >= 0xD800 && text[0] <= 0xDBFF;
  const std::u16string first = text.substr(0, pair ? 2 : 1);
  // A character is upper case if lower-casing changes it in the list's language; digits and
  // letters of scripts without case give false.
  return platform::WinLowerCased(first, fLCID) != first;
}

std::u16string TQMBaseDataClass::PointerToWideString(const TStoredWord& p) const {
  return TQMBaseListObject::DataPointerToString(p, Codepage);
}

// ---- Headings ---------------------------------------------------------------

std::unique_ptr<TGridHeaderList> TQMBaseDataClass::SetGridHeadings(std::unique_ptr<TGridHeaderList> headings) {
  // The new list must not be null, because the other heading methods use fGridHeadings without a
  // test.
  std::swap(fGridHeadings, headings);
  return headings;
}

grid_head_type32 TQMBaseDataClass::OneGridHeading(int32_t index) const {
  grid_head_type32 h = fGridHeadings->GetHeading(index);
  // The colours are adjusted on a copy, so the stored heading keeps those it was given.
  ForceColoursToDiffer(h.text_colour, h.back_colour);
  return h;
}

int32_t TQMBaseDataClass::Original_Column(int32_t ACol) const { return fGridHeadings->GetHeading(ACol).data_column; }

std::vector<std::u16string> TQMBaseDataClass::AllCurrentHeadings() const {
  std::vector<std::u16string> captions;
  for (int32_t i = 0; i < fGridHeadings->Count(); ++i) captions.push_back(fGridHeadings->GetHeadingCaption(i));
  return captions;
}

bool TQMBaseDataClass::CanEdit(int32_t ACol) {
  const bool editable = fGridHeadings->ValidIndex(ACol) && fGridHeadings->GetHeading(ACol).editable;
  // Asking also records the answer: ColumnBeingEditedIsNumerical relies on this field, and a
  // refusal resets it to -1 so that an earlier column does not linger.
  fColumnBeingEdited = editable ? ACol : -1;
  return editable;
}

bool TQMBaseDataClass::ColumnBeingEditedIsNumerical() const {
  return fGridHeadings->ValidIndex(fColumnBeingEdited) && fGridHeadings->GetHeading(fColumnBeingEdited).is_numeric;
}

uint8_t TQMBaseDataClass::GetColumnSortMark(int32_t col) const {
  // While the list is busy no sort mark is reported, whatever the heading holds.
  if (fListBusy || !fGridHeadings->ValidIndex(col)) return 0;
  return static_cast<uint8_t>(fGridHeadings->GetHeading(col).sort_mark);
}

// ---- Character mode ---------------------------------------------------------

void TQMBaseDataClass::SetUnicode(bool Value) {
  // The flag and both comparison routines must change together, since each routine reads stored
  // words in one width. The words themselves are not converted here; ConvertToUnicode does that.
  fOperatingInUnicode = Value;
  comparefunct = Value ? CompareWideWords : CompareAnsiWords;
  ComparePosFunct = Value ? ComparePosWide : ComparePosAnsi;
}

void TQMBaseDataClass::SetCodepageAndUnicode(bool is_Unicode, uint16_t codepg) {
  // The code page is set first so that an override of SetUnicode already sees the new one.
  Codepage = codepg;
  SetUnicode(is_Unicode);
}

// The words were stored in the list's own code page; the language's code
// page stands in only when the list never had one.
void TQMBaseDataClass::ConvertToUnicode() {
  SetUnicode(true);
  // A list stored in page 1251 is read as 1251 even if fLCID is an English locale; the language
  // decides only when Codepage is 0.
  const uint32_t cp = Codepage != 0 ? Codepage : platform::LCIDToCodePage(fLCID);
  for (const auto& entry : CurrentList) {
    if (entry) {
      entry->ConvertToUnicode(cp);
      entry->ChangeUnicode(true);
    }
    platform::MyYieldProcess();
  }
  // The forms kept for heads are saved in the list's width too.
  for (auto& [key, entry] : fJoinedOnly) {
    // No null test is needed here, unlike for the rows, because KeepJoinedOnly turns empty entries
    // away.
    entry->ConvertToUnicode(cp);
    entry->ChangeUnicode(true);
  }
}

void TQMBaseDataClass::SetLCID(uint32_t value) {
  // Setting the language the list already has does not mark it as modified.
  if (value == fLCID) return;
  fLCID = value;
  fModified = true;
}

bool TQMBaseDataClass::IsSetColumn(int32_t column) const {
  return std::find(fColumnSetnums.begin(), fColumnSetnums.end(), column) != fColumnSetnums.end();
}

}  // namespace qm::datamodel
