// Merging another word list into this one, and the lemma work that follows
// the lemma list: adding the joined frequencies and listing the lemmas.
#include "wordlists/wordlist.h"

#include <algorithm>
#include <unordered_map>

#include "platform/rt/globals.h"
#include "platform/text/collation.h"
#include "platform/toolhub/toolhub.h"

namespace qm::wordlists {

namespace {

// Sets the default comparison's case mode for the life of a merge.
class TDefaultSortScope {
public:
  explicit TDefaultSortScope(bool ignore_case) : fSaved(platform::my_default_sort) {
    if (ignore_case) platform::my_default_sort = platform::kCompareIgnoreCase;
  }
  ~TDefaultSortScope() { platform::my_default_sort = fSaved; }
  TDefaultSortScope(const TDefaultSortScope&) = delete;
  TDefaultSortScope& operator=(const TDefaultSortScope&) = delete;

private:
  uint32_t fSaved;
};

// Moves what one word list holds into another during a merge. A row of the
// other list whose word, prefix and suffix are among this list's rows (as
// they were before the merge) adds its counts to that row; any other row
// moves over. Forms joined under a head go with it: a form that is a row
// here, or a form already joined under the head here, adds its counts to
// it; any other form moves over and stays joined under the head.
class TWordListMerge {
public:
  TWordListMerge(TQMWordList& into, TQMWordList& from) : fInto(into), fFrom(from), fRowsBefore(into.Count()) {
    for (int32_t i = 0; i < from.Count(); ++i) fRowOfOther.emplace(from.GetItem(i), i);
  }

  void MergeRow(int32_t i) {
    datamodel::TQMBaseListObject* head = fFrom.GetItem(i);
    // A form goes with its head.
    if (head == nullptr || fFrom.IsJoinedElsewhere(i)) return;
    const datamodel::TJoinlist forms = head->PrivateObjExists() ? head->PrivateObj()->joinlist : datamodel::TJoinlist{};
    const int32_t found = RowBefore(DataOf(head));
    if (found < 0) {
      datamodel::TJoinlist kept;
      for (datamodel::TQMBaseListObject* form : forms) {
        const int32_t row = RowBefore(DataOf(form));
        if (row >= 0) {
          AddCounts(DataOf(fInto.GetItem(row)), DataOf(form));
          continue;
        }
        TakeOver(form, false);
        kept.push_back(form);
      }
      if (head->PrivateObjExists()) head->PrivateObj()->joinlist = std::move(kept);
      TakeOver(head, true);
      return;
    }
    datamodel::TQMBaseListObject* mine = fInto.GetItem(found);
    AddCounts(DataOf(mine), DataOf(head));
    mine->EnsurePrivateObjExists();
    // A form here heads nothing: what would join under it stays a row.
    const bool takes_forms = !fInto.IsJoinedElsewhere(found);
    for (datamodel::TQMBaseListObject* form : forms) {
      const int32_t row = RowBefore(DataOf(form));
      if (row >= 0) {
        AddCounts(DataOf(fInto.GetItem(row)), DataOf(form));
      } else if (datamodel::TQMBaseListObject* same = JoinedByWord(*mine, DataOf(form))) {
        AddCounts(DataOf(same), DataOf(form));
      } else {
        TakeOver(form, !takes_forms);
        if (takes_forms) mine->JoinFrom(*form);
      }
    }
  }

private:
  static TWordlist_entry_rec& DataOf(datamodel::TQMBaseListObject* entry) {
    return static_cast<TWordlistEntry*>(entry)->data;
  }

  int32_t RowBefore(const TWordlist_entry_rec& d) { return fInto.Find_Word(d.w, d.suffix, d.prefix, fRowsBefore); }

  void AddCounts(TWordlist_entry_rec& to, const TWordlist_entry_rec& from) {
    to.f += from.f;
    to.n_files += from.n_files;
    fInto.highest_frequency = std::max(fInto.highest_frequency, to.f);
  }

  datamodel::TQMBaseListObject* JoinedByWord(datamodel::TQMBaseListObject& head, const TWordlist_entry_rec& d) {
    for (datamodel::TQMBaseListObject* joined : head.PrivateObj()->joinlist)
      if (fInto.comparefunct(fInto.LCID(), DataOf(joined).w, d.w) == 0) return joined;
    return nullptr;
  }

  // The entry becomes this list's: a row stays a row and a form kept only
  // for its head stays so, unless as_row, which makes it an ordinary row.
  void TakeOver(datamodel::TQMBaseListObject* entry, bool as_row) {
    const auto row = fRowOfOther.find(entry);
    const bool was_row = row != fRowOfOther.end();
    std::unique_ptr<datamodel::TQMBaseListObject> owned =
        was_row ? fFrom.PutItem(row->second, nullptr) : fFrom.TakeJoinedOnly(entry);
    if (!owned) return;
    owned->SetParentAs(&fInto);
    if (as_row && owned->PrivateObjExists()) owned->PrivateObj()->SetJoinedElsewhere(false);
    if (was_row || as_row)
      fInto.Add(std::move(owned));
    else
      fInto.KeepJoinedOnly(std::move(owned));
  }

  TQMWordList& fInto;
  TQMWordList& fFrom;
  const int32_t fRowsBefore;
  std::unordered_map<const datamodel::TQMBaseListObject*, int32_t> fRowOfOther;
};

}  // namespace

bool TQMWordList::MergeWith(datamodel::TQMBaseList& Another) {
  auto* other = dynamic_cast<TQMWordList*>(&Another);
  if (other == nullptr || other == this) return false;
  TDefaultSortScope sort_mode(!platform::GetWordlistCaseSensitive());
  fGridKind = kAlphabeticalGridKind;
  other->fGridKind = kAlphabeticalGridKind;
  const bool result = DonePreMergeChecks(Another);
  if (result) {
    if (!SortSettings.sort_is_alph_ascending) DoAlphabeticalAscendingSort();
    TWordListMerge merge(*this, *other);
    for (int32_t i = 0; i < other->Count(); ++i) {
      platform::MyYieldProcess();
      merge.MergeRow(i);
    }
    other->Pack();
  }
  DoAlphabeticalAscendingSort();
  SetModified(true);
  return result;
}

void TQMWordList::CheckLemmas(bool adjusting_frequencies_and_zapping) {
  TQMBaseList::CheckLemmas(adjusting_frequencies_and_zapping);
  if (!adjusting_frequencies_and_zapping) return;
  for (int32_t row = 0; row < Count(); ++row) {
    TWordlist_entry_rec& d = Entry(row)->data;
    d.f = CorrectFreq(row, true);
  }
  Zap(false);
}

std::vector<std::u16string> TQMWordList::LemmaListFromThisList() {
  std::vector<std::u16string> lines = TQMBaseList::LemmaListFromThisList();
  const datamodel::grid_alternatives window = fGridKind;
  fGridKind = kAlphabeticalGridKind;
  for (int32_t row = 0; row < Count(); ++row) {
    if (!HasJoinedEntries(row)) continue;
    std::u16string line = Entry(row)->ThisListsMainWordAsWideString(OperatingInUnicode()) + u" -> ";
    bool first = true;
    for (const datamodel::TWord_entry_String_rec& joined : JoinedWordData(row)) {
      if (!first) line += u",";
      line += joined.wd;
      first = false;
    }
    lines.push_back(std::move(line));
  }
  fGridKind = window;
  return lines;
}

}  // namespace qm::wordlists
