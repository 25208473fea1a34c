// Merging another word list into this one, and the lemma work that follows
// the lemma list: adding the joined frequencies and listing the lemmas.
#include "wordlists/wordlist.h"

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

}  // namespace

// A row of Another whose word, prefix and suffix are a row here adds its
// counts to that row; any other row moves over. Forms joined under heads
// of Another are rows again before the merge, so that no count is lost
// whatever the two lists' lemmas.
bool TQMWordList::MergeWith(datamodel::TQMBaseList& Another) {
  auto* other = dynamic_cast<TQMWordList*>(&Another);
  if (other == nullptr || other == this) return false;
  TDefaultSortScope sort_mode(!platform::GetWordlistCaseSensitive());
  fGridKind = kAlphabeticalGridKind;
  other->fGridKind = kAlphabeticalGridKind;
  const bool result = DonePreMergeChecks(Another);
  if (result) {
    other->UnJoinAll();
    if (!SortSettings.sort_is_alph_ascending) DoAlphabeticalAscendingSort();
    const int32_t n = Count();
    for (int32_t i = 0; i < other->Count(); ++i) {
      platform::MyYieldProcess();
      const TWordlist_entry_rec& d = other->Entry(i)->data;
      const int32_t found = Find_Word(d.w, d.suffix, d.prefix, n);
      if (found >= 0) {
        TWordlist_entry_rec& mine = Entry(found)->data;
        mine.f += d.f;
        mine.n_files += d.n_files;
        highest_frequency = std::max(highest_frequency, mine.f);
        continue;
      }
      std::unique_ptr<datamodel::TQMBaseListObject> moved = other->PutItem(i, nullptr);
      moved->SetParentAs(this);
      Add(std::move(moved));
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
