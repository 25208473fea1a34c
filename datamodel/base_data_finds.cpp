// Finds in the base list: whole words by halving or scanning, and part
// words (start, end, anywhere, digits).
#include "datamodel/base_data_class.h"

#include <algorithm>

#include "datamodel/halving_search.h"
#include "platform/rt/globals.h"
#include "platform/text/case_mapping.h"
#include "platform/text/collation.h"

namespace qm::datamodel {

namespace {

// Sets the default comparison's case mode for the life of a find.
class TCaseModeScope {
public:
  // The case mode is a shared setting that comparisons read, so the old value is saved whole and
  // only the ignore-case bit is changed.
  explicit TCaseModeScope(bool case_sensitive) : fSaved(platform::my_default_sort) {
    if (case_sensitive)
      platform::my_default_sort &= ~platform::kCompareIgnoreCase;
    else
      platform::my_default_sort |= platform::kCompareIgnoreCase;
  }
  // Restoring in the destructor covers early returns and exceptions alike, so later comparisons do
  // not inherit this find's case mode.
  ~TCaseModeScope() { platform::my_default_sort = fSaved; }
  TCaseModeScope(const TCaseModeScope&) = delete;
  TCaseModeScope& operator=(const TCaseModeScope&) = delete;

private:
  uint32_t fSaved;
};

}  // namespace

int32_t TQMBaseDataClass::Find_Word(const TStoredWord& w, const TStoredWord& suffix, const TStoredWord& prefix,
                                    int32_t upto) {
  // CompareWordsFunct receives only the entry, so the wanted word, prefix and suffix must be
  // stored in these fields before the first comparison.
  base_compare_pointer = w;
  base_compare_prefix_Pointer = prefix;
  base_compare_suffix_Pointer = suffix;
  upto = std::min(upto, Count());
  // Covers an empty list as well as a zero or negative limit.
  if (upto <= 0) return -1;
  // Halving is valid only while the whole list is in ascending alphabetical order. DoASort clears
  // this flag while it works, so a find made during a sort scans instead. Only the halving branch
  // hands over fnearest_word_num; a scan leaves it as it was.
  if (SortSettings.sort_is_alph_ascending) {
    return HalvingSearch(
        upto, [this](int32_t row) { return CompareWordsFunct(CurrentList[row].get()); }, fnearest_word_num);
  }
  for (int32_t i = 0; i < Count(); ++i)
    if (CompareWordsFunct(CurrentList[i].get()) == 0) return i;
  return -1;
}

// Empty suffix and prefix words are stored too, replacing those left by an earlier find.
int32_t TQMBaseDataClass::Find_Word(const TStoredWord& w) { return Find_Word(w, {}, {}, Count()); }

int32_t TQMBaseDataClass::Find_Word(const TStoredWord& w, const TStoredWord& suffix, const TStoredWord& prefix) {
  return Find_Word(w, suffix, prefix, Count());
}

int32_t TQMBaseDataClass::Find_WordStr(const std::u16string& w, bool case_sensitive) {
  base_compare_widestring = w;
  if (w.empty()) return -1;
  // Must stay alive until Find_Word returns, since the comparisons read the mode as they run.
  TCaseModeScope case_mode(case_sensitive);
  return Find_Word(MakeStoredWord(w, OperatingInUnicode(), Codepage));
}

// 8-bit text is taken as written in the list's code page: as it stands in
// an 8-bit list, decoded for a UTF-16 one.
int32_t TQMBaseDataClass::Find_WordStr(const std::string& a, bool case_sensitive) {
  base_compare_ansistring = a;
  if (a.empty()) return -1;
  TCaseModeScope case_mode(case_sensitive);
  return Find_Word(OperatingInUnicode() ? TStoredWord(TStoredWord(a).ToWide(Codepage)) : TStoredWord(a));
}

// Scans in list order whatever the sort, because a match at the end or in the middle of a word
// does not follow alphabetical order. To find the next match, pass the previous result plus one; a
// negative from_row starts at 0, and one past the end gives -1. The case argument is not read
// here: PosWordComparison goes by comparing_case_sensitively, and w must already be in upper case
// when that is false.
int32_t TQMBaseDataClass::Find_PosWord(const TStoredWord& w, bool /*case_sensitive*/, bool at_start, bool at_end,
                                       bool is_number, int32_t from_row) {
  base_compare_pointer = w;
  for (int32_t i = std::max(0, from_row); i < Count(); ++i) {
    platform::MyYieldProcess();
    if (FindWordPosFunct(CurrentList[i].get(), at_start, at_end, is_number) == 0) return i;
  }
  return -1;
}

int32_t TQMBaseDataClass::Find_PosWordStr(const std::u16string& w, bool case_sensitive, bool at_start, bool at_end,
                                          bool is_number, int32_t from_row) {
  // Set before the scan because PosWordComparison reads it for each entry, and it stays set after
  // the find returns.
  comparing_case_sensitively = case_sensitive;
  if (w.empty()) return -1;
  // The wanted word is upper-cased once here and the entries one by one in PosWordComparison, both
  // under fLCID, so the two sides agree. Wanted "Cat" becomes "CAT" and is found at the end of
  // "concat", compared as "CONCAT".
  const std::u16string wanted = case_sensitive ? w : platform::WinUpperCased(w, fLCID);
  return Find_PosWord(MakeStoredWord(wanted, OperatingInUnicode(), Codepage), case_sensitive, at_start, at_end,
                      is_number, from_row);
}

int32_t TQMBaseDataClass::Find_PosWordStr(const std::string& w, bool case_sensitive, bool at_start, bool at_end,
                                          bool is_number, int32_t from_row) {
  comparing_case_sensitively = case_sensitive;
  if (w.empty()) return -1;
  const std::string wanted = case_sensitive ? w : platform::WinUpperCased(w, fLCID);
  // The wanted word takes the list's own text form, so it is compared with entries of the same
  // kind.
  const TStoredWord base = OperatingInUnicode() ? TStoredWord(TStoredWord(wanted).ToWide(Codepage))
                                                : TStoredWord(wanted);
  return Find_PosWord(base, case_sensitive, at_start, at_end, is_number, from_row);
}

// Compares one entry's word with base_compare_pointer, which Find_PosWord must have set.
int32_t TQMBaseDataClass::PosWordComparison(const TStoredWord& word, bool at_start, bool at_end,
                                            bool is_number) const {
  // A null word has no text to upper-case and goes to ComparePosFunct as it is.
  if (comparing_case_sensitively || word.IsNull())
    return ComparePosFunct(word, base_compare_pointer, at_start, at_end, is_number);
  // The upper-cased copy keeps the word's own form, wide or 8-bit; the stored entry is not
  // changed.
  const TStoredWord upper = word.IsUnicode() ? TStoredWord(platform::WinUpperCased(word.Wide(), fLCID))
                                             : TStoredWord(platform::WinUpperCased(word.Ansi(), fLCID));
  return ComparePosFunct(upper, base_compare_pointer, at_start, at_end, is_number);
}

}  // namespace qm::datamodel
