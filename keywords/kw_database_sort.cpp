// Sorting and finding in a key-words database: every key but the word
// itself orders equal rows by word.
#include "keywords/kw_database.h"
#include "platform/text/collation.h"

namespace qm::keywords {
using datamodel::TQMBaseListObject;

namespace {

// The cast is unchecked: the item must be a TKWDBEntry, as the entries of this list are.
const TKWDB_entry_rec& DatabaseEntryRecOf(const datamodel::TQMBaseListObject* item) {
  return static_cast<const TKWDBEntry*>(item)->data;
}

int32_t AssociatesOf(const datamodel::TQMBaseListObject* item) {
  return static_cast<const TKWDBEntry*>(item)->associates().Count();
}

}  // namespace

// The key and its comparison routine are set together, because SetBase picks the base value by
// fcurrentsort while the sort calls the routine in SortSettings. If they disagreed, items would be
// compared with a base of another kind. A key out of range leaves the current sort as it was.
void TKWDBList::SetSort(keyword_database_sort_system to_) {
  if (to_ >= kKeywordDatabaseSortKeys) return;
  fcurrentsort[0] = to_;
  // This rests on the order of the enumeration: keys from kwdb_N_Texts on get the word as a second
  // level, and keys before it sort on one level.
  const bool two_levels = to_ >= kwdb_N_Texts;
  SortSettings.mainsorts[0] = RoutineFor(to_);
  SortSettings.mainsorts[1] = two_levels ? RoutineFor(kwdb_KW) : nullptr;
  if (two_levels) fcurrentsort[1] = kwdb_KW;
  SetSortLevelsAvailable(two_levels ? 1 : 0);
  SetMainSortAlphabetical(to_ == kwdb_KW);
}

keyword_database_sort_system TKWDBList::CurrentSortAt(datamodel::TSortLevel level) const {
  return level < datamodel::kSortLevels ? fcurrentsort[level] : kwdb_KW;
}

// A routine receives a single item; the other side of the comparison is the base that SetBase
// stored, so SetBase must have run for the same key first.
datamodel::TQMBaseListSortCompare TKWDBList::RoutineFor(keyword_database_sort_system key) {
  switch (key) {
    case kwdb_KW:
      return [this](TQMBaseListObject* item) {
        return platform::CompareText(item->ThisListsMainWord().Wide(), base_compare_widestring);
      };
    case kwdb_reverse_alphabetical:
      return [this](TQMBaseListObject* item) { return ReverseWordComparison(item->ThisListsMainWord()); };
    case kwdb_N_Texts: return [this](TQMBaseListObject* item) { return IntegerComparison(DatabaseEntryRecOf(item).n_files); };
    case kwdb_n_associates:
      return [this](TQMBaseListObject* item) { return IntegerComparison(AssociatesOf(item)); };
    case kwdb_associates:
      return [this](TQMBaseListObject* item) {
        // SetBase makes the same choice between clusters and associates. Both must change
        // together, or a count of one would be compared with a count of the other.
        return IntegerComparison(fSettings.related_clusters_found() ? DatabaseEntryRecOf(item).related_clusters.Count()
                                                                    : AssociatesOf(item));
      };
    case kwdb_overall_freq:
      return [this](TQMBaseListObject* item) { return IntegerComparison(DatabaseEntryRecOf(item).overall_freq); };
    case kwdb_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  // A value that is none of the keys gets no routine.
  return nullptr;
}

void TKWDBList::SetBase(TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  if (SortStage >= datamodel::kSortLevels) return;
  // The word is stored whatever the key, which is why kwdb_KW needs nothing more below; the
  // category key then overwrites it with its own text.
  base_compare_widestring = p->ThisListsMainWord().Wide();
  const TKWDB_entry_rec& rec = DatabaseEntryRecOf(p);
  switch (fcurrentsort[SortStage]) {
    case kwdb_KW: break;
    case kwdb_reverse_alphabetical: SetReverseWordBase(p->ThisListsMainWord()); break;
    case kwdb_N_Texts: base_compare_int = rec.n_files; break;
    case kwdb_n_associates: base_compare_int = AssociatesOf(p); break;
    case kwdb_associates:
      base_compare_int = fSettings.related_clusters_found() ? rec.related_clusters.Count() : AssociatesOf(p);
      break;
    case kwdb_overall_freq: base_compare_int = rec.overall_freq; break;
    case kwdb_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
  }
}

// This sets the key and direction but moves no rows; ComputeAssociates and ExportAsText call
// DoASort straight after it.
void TKWDBList::EnsureAlphabeticalAscendingSort() {
  SetSort(kwdb_KW);
  SetMainSortAlphabetical(true);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

// The main key runs downwards and the second level upwards, so with kwdb_N_Texts the entries in
// most texts come first, and two entries in 9 texts each stand in word order.
void TKWDBList::SortDescendingBy(keyword_database_sort_system key) {
  SetSort(key);
  while (GetASortAscends(0)) ToggleMainSortAscends();
  SetASortAscends(1, true);
  DoASort(-1, 0, Count() - 1, false);
}

int32_t TKWDBList::Find_Word(const datamodel::TStoredWord& w) {
  // A word that is not Unicode is converted with this list's code page before it is compared.
  const std::u16string wanted = w.IsUnicode() ? w.Wide() : w.ToWide(Codepage);
  // The scan does not depend on the current sort; it gives the first matching row, or -1.
  for (int32_t i = 0; i < Count(); ++i)
    if (platform::CompareText(Entry(i)->Word(), wanted) == 0) return i;
  return -1;
}

}  // namespace qm::keywords
