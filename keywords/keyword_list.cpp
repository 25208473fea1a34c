// The key-word list: construction, rows and the sort keys of its levels.
#include "keywords/keyword_list.h"

#include <cmath>
#include <utility>

#include "datamodel/quillmark_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/text/custom_sort.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

using datamodel::TQMBaseListObject;
using datamodel::TSortLevel;
using datamodel::TStoredWord;

namespace {

// Keeps the key words in order by several sort levels. SetSortLevel records a level's key and
// installs the routine RoutineFor makes for it; SetBase puts one entry's values into the
// base_compare members, and the routine then compares other entries with them. SetBase and
// RoutineFor must therefore agree, key by key, on the member used, and a new key needs a case in
// both. Entries are cast to TKeyWordEntry unchecked, so the list must hold no other kind.
const TKeyword_entry_rec& KeywordRecOf(TQMBaseListObject* item) { return static_cast<TKeyWordEntry*>(item)->data; }

// The high bit of a level number marks something else for its callers.
constexpr uint8_t kLevelMask = 0x7F;

}  // namespace

platform::textsett_rec32 TextSettingsOf(const datamodel::TQuillmarkholder* holder) {
  return holder != nullptr ? holder->TextSettings() : platform::SharedTextSettings();
}

TKeyWordList::TKeyWordList(datamodel::TQMBaseListObjectClass TheEntriesClass, datamodel::TQuillmarkholder* patrao,
                           int32_t signature)
    : TKWEntryRowsList(std::move(TheEntriesClass), signature, false,
                  static_cast<uint16_t>(TextSettingsOf(patrao).CodePage()),
                  static_cast<uint32_t>(TextSettingsOf(patrao).LCID()), platform::list_type::KeyWords,
                  kKeyWordsGridKind),
      fpatrao(patrao),
      fStats(std::make_unique<datamodel::TQMStatsList>(datamodel::EntriesClassOf<datamodel::TStatsEntry>(),
                                                       platform::CurrentSignature(platform::current_tool_var))) {
  // These callbacks hold this, so the list must stay at one address for as long as they can be
  // called.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  CompareWordsFunct = [this](TQMBaseListObject* item) { return CompareWords(item); };
  FindWordPosFunct = [this](TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return PosWordComparison(KeywordRecOf(item).word, at_start, at_end, is_number);
  };
  // Called from a constructor, this runs TKeyWordList's own version even when a derived list is
  // being made.
  EnsureAlphabeticalAscendingSort();
}

TKeyWordList::~TKeyWordList() = default;

TKeyWordEntry* TKeyWordList::Entry(int32_t row) const { return static_cast<TKeyWordEntry*>(GetItem(row)); }

// The row must exist, as it is not checked here the way WordOfRow does. is_negative belongs to the
// list, not to the row: the next call, or the next numeric cell shown, overwrites it, so read it
// at once.
TKeyword_entry_rec TKeyWordList::KeywordData(int32_t row) {
  TKeyword_entry_rec rec = Entry(row)->data;
  is_negative = rec.keyness < 0;
  return rec;
}

std::u16string TKeyWordList::WordOfRow(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  return Entry(row)->ThisListsMainWordAsWideString(OperatingInUnicode());
}

std::vector<std::u16string> TKeyWordList::GetKWSAsStringList() const {
  std::vector<std::u16string> words;
  words.reserve(static_cast<std::size_t>(Count()));
  for (int32_t row = 0; row < Count(); ++row) words.push_back(WordOfRow(row));
  return words;
}

void TKeyWordList::SetAllNTexts(int32_t n) {
  for (int32_t row = 0; row < Count(); ++row) Entry(row)->data.n_files = n;
}

bool TKeyWordList::TakeStatsFrom(datamodel::TQMStatsList& source) {
  platform::TMemoryStream copy;
  // The present statistics are cleared only after the copy has been written and rewound, so a
  // failure up to here leaves them as they were. A false from the read below comes after the
  // clearing.
  if (!source.SaveToStream(copy) || !copy.Seek(0)) return false;
  fStats->ClearButNotGridHeadings();
  return fStats->ReadFromStream(copy);
}

// ---- Sorting ----------------------------------------------------------------

void TKeyWordList::SetSortLevel(TSortLevel level, keyword_sort_system key) {
  // With the high bit dropped, 0x81 means level 1. A level or key out of range then changes
  // nothing.
  level &= kLevelMask;
  if (level >= datamodel::kSortLevels || key >= kKeywordSortKeys) return;
  fcurrentsort[level] = key;
  // Level 0 carries extra state, so what an earlier alphabetical or private main sort left behind
  // is wiped before the new key goes in.
  if (level == 0) {
    SortSettings.main_sort_is_alphabetical = false;
    SortSettings.mainsorts[0] = nullptr;
    SortSettings.privatesorts[0] = nullptr;
    SortSettings.SortIsPrivate[0] = false;
  }
  // Must follow the reset above, which empties mainsorts[0] and would otherwise remove the new
  // routine.
  InstallSortRoutine(level, key);
  if (level == 0 && key == kws_word) SetMainSortAlphabetical(true);
}

keyword_sort_system TKeyWordList::CurrentSortAt(uint8_t level) const {
  level &= kLevelMask;
  if (level >= datamodel::kSortLevels) return kws_word;
  return static_cast<keyword_sort_system>(fcurrentsort[level]);
}

void TKeyWordList::InstallSortRoutine(TSortLevel level, keyword_sort_system key) {
  SortSettings.mainsorts[level] = RoutineFor(key);
  // The number of levels only grows here: after level 2 has been set, setting level 1 leaves it at
  // 2.
  if (level > SortSettings.SortLevelsAvailable) SetSortLevelsAvailable(level);
}

// The routines capture only this and read the base_compare members when called, so one routine
// serves for whichever entry SetBase took last.
datamodel::TQMBaseListSortCompare TKeyWordList::RoutineFor(keyword_sort_system key) {
  switch (key) {
    case kws_word: return [this](TQMBaseListObject* item) { return CompareWords(item); };
    case kws_case:
      return [this](TQMBaseListObject* item) { return IntegerComparison(FirstCharIsUpper(KeywordRecOf(item).word)); };
    case kws_reversed_word:
      return [this](TQMBaseListObject* item) { return ReverseWordComparison(KeywordRecOf(item).word); };
    case kws_word_length: return [this](TQMBaseListObject* item) { return WordLengthComparison(item); };
    case kws_freq: return [this](TQMBaseListObject* item) { return IntegerComparison(KeywordRecOf(item).freq_text); };
    case kws_ref_freq: return [this](TQMBaseListObject* item) { return IntegerComparison(KeywordRecOf(item).freq_ref); };
    case kws_keyness: return [this](TQMBaseListObject* item) { return FloatComparison(KeywordRecOf(item).keyness); };
    case kws_abs_keyness:
      // By size alone, a keyness of -30 ranks above 25, where kws_keyness puts it below.
      return [this](TQMBaseListObject* item) { return FloatComparison(std::fabs(KeywordRecOf(item).keyness)); };
    case kws_prefix:
      return [this](TQMBaseListObject* item) {
        return comparefunct(LCID(), KeywordRecOf(item).prefix, base_compare_prefix_Pointer);
      };
    case kws_suffix:
      return [this](TQMBaseListObject* item) {
        return comparefunct(LCID(), KeywordRecOf(item).suffix, base_compare_suffix_Pointer);
      };
    case kws_n_texts: return [this](TQMBaseListObject* item) { return IntegerComparison(KeywordRecOf(item).n_files); };
    case kws_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
    case kws_joined_count: return [this](TQMBaseListObject* item) { return JoinedCountComparison(item); };
    case kws_custom:
      return [this](TQMBaseListObject* item) {
        return CustomCompareFunct(CustomSortKey(KeywordRecOf(item).word), base_compare_widestring);
      };
  }
  return nullptr;
}

// Both sides of a custom comparison are built here, the base in SetBase and the other entry in the
// routine, so the two keys are normalised alike.
std::u16string TKeyWordList::CustomSortKey(const TStoredWord& w) const {
  return platform::NormalisedLineForCustomSort(TQMBaseListObject::DataPointerToString(w, Codepage),
                                               CustomSortStringList, LCID());
}

void TKeyWordList::SetBase(TQMBaseListObject* p, TSortLevel SortStage) {
  const TKeyword_entry_rec& rec = KeywordRecOf(p);
  switch (CurrentSortAt(SortStage)) {
    case kws_word:
    case kws_prefix:
    case kws_suffix:
      // The three keys share one setting because CompareWords needs all three fields, while the
      // prefix and suffix keys each read one of them.
      base_compare_pointer = rec.word;
      base_compare_prefix_Pointer = rec.prefix;
      base_compare_suffix_Pointer = rec.suffix;
      break;
    case kws_case: base_compare_int = FirstCharIsUpper(rec.word) ? 1 : 0; break;
    case kws_reversed_word: SetReverseWordBase(rec.word); break;
    case kws_word_length: base_compare_int = p->MyWordLength(OperatingInUnicode()); break;
    case kws_freq: base_compare_int = rec.freq_text; break;
    case kws_ref_freq: base_compare_int = rec.freq_ref; break;
    case kws_keyness: base_compare_float = rec.keyness; break;
    case kws_abs_keyness: base_compare_float = std::fabs(rec.keyness); break;
    case kws_n_texts: base_compare_int = rec.n_files; break;
    // This key and the joined count are looked up by compare_ID_base, not through p, so that
    // member must already stand for the same entry.
    case kws_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    case kws_joined_count: base_compare_int = JoinedCount(compare_ID_base); break;
    case kws_custom: base_compare_widestring = CustomSortKey(rec.word); break;
  }
}

// A typed search walks a descending alphabetical list, so the word order is
// turned round for it.
int32_t TKeyWordList::CompareWords(TQMBaseListObject* item) const {
  const TKeyword_entry_rec& rec = KeywordRecOf(item);
  int32_t r = comparefunct(LCID(), rec.word, base_compare_pointer);
  // Only the word's result is turned round, 1 becoming -1; prefix and suffix, which decide between
  // equal words, keep their order.
  if (r != 0) return typed_search && !SortSettings.ascending_orders[0] ? -r : r;
  r = comparefunct(LCID(), rec.prefix, base_compare_prefix_Pointer);
  if (r != 0) return r;
  return comparefunct(LCID(), rec.suffix, base_compare_suffix_Pointer);
}

void TKeyWordList::BeforeSort() {
  TQMBaseList::BeforeSort();
  if (CustomSortStringList.empty()) return;
  // With a custom order given, word levels change to the custom key. The test for a routine
  // matters because fcurrentsort starts as zeros, which is kws_word: without it, levels nobody set
  // would be given a sort.
  for (TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
    if (fcurrentsort[level] == kws_word && SortSettings.mainsorts[level]) SetSortLevel(level, kws_custom);
}

void TKeyWordList::EnsureAlphabeticalAscendingSort() {
  // The key goes in first; the direction is then toggled only until level 0 ascends, so a list
  // that already ascends is not turned.
  SetSortLevel(0, kws_word);
  SetMainSortAlphabetical(true);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

}  // namespace qm::keywords
