// The detailed-consistency list, its relations list, their entries and
// their streams.
#include "wordlists/consistency_list.h"

#include <algorithm>
#include <cmath>

#include "datamodel/progress.h"
#include "datamodel/standard_headings.h"
#include "platform/rt/resources.h"
#include "platform/text/collation.h"
#include "platform/text/custom_sort.h"
#include "platform/toolhub/toolhub.h"
#include "platform/rt/strings.h"
#include "platform/text/char_kinds.h"
#include "wordlists/stored_word_stream.h"

namespace qm::wordlists {

using namespace qm::platform;
using datamodel::drawgrid_data_rec;
using datamodel::TStoredWord;

namespace {

// Most frequent and total of a row, values given by value_of(list index).
template <typename TValueOf>
void UpdateMostFrequent(TDetailedConsistency_rec& d, TValueOf value_of) {
  // Stays -1 when no list has a value above 0, so users of the column number must allow for it.
  d.most_frequent_column = -1;
  double best = 0;
  d.total = 0;
  for (std::size_t i = 0; i < d.freqs.size(); ++i) {
    // The total sums the frequencies themselves, even when value_of gives shares for the ranking.
    if (d.freqs[i] > 0) d.total += d.freqs[i];
    const double value = value_of(i);
    // The strict test keeps the earliest list on a tie: values 2, 5, 5 give column 1.
    if (value > best) {
      best = value;
      d.most_frequent_column = static_cast<int32_t>(i);
    }
  }
}

// Number of columns before those of the word lists, so column StandardHeadings() + i shows list i.
int32_t StandardHeadings() { return datamodel::OfficialStandardNOfHeaders(list_type::DetailedConsistency); }

constexpr int32_t kWordColumn = 1;
constexpr int32_t kCategoryColumn = 5;
// Sorting a list longer than this says so on the progress line.
constexpr int32_t kLongListForSortMessage = 2048;

}  // namespace

// ---- Entries -------------------------------------------------------------------

TDetailedConsistencyEntry::TDetailedConsistencyEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TDetailedConsistencyEntry::TDetailedConsistencyEntry(datamodel::TQMBaseDataClass* AParent, TDetailedConsistency_rec d,
                                                     bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)) {}

void TDetailedConsistencyEntry::ConvertToUnicode(uint32_t cp) {
  if (!data.w.IsUnicode()) data.w = BaseConvertedToUnicode(cp, data.w);
}

// The figures depend on the list's settings and column totals, so the parent works them out, and
// an entry without a parent gives 0. NumericalData takes the column first, the reverse of the
// order here.
float TDetailedConsistencyEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() ? Parent()->NumericalData(ColNum, RowNum) : 0.0f;
}

std::u16string TDetailedConsistencyEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  // Code page 1252 stands in when there is no parent to supply one.
  if (ColNum == 1) return DataPointerToString(data.w, Parent() ? Parent()->Codepage : 1252);
  if (ColNum == 5) return GetCategory(5).text;
  return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
}

void TDetailedConsistencyEntry::SetAWordAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                                 bool /*use_Unicode*/) {
  if (ColNum == 1) data.w = NewStoredWord(Value);
  if (ColNum == 5) SetCategoryString(Value, 5);
}

bool TDetailedConsistencyEntry::ReadFromStream(TStream& Stream, bool use_Unicode) {
  const auto* list = dynamic_cast<const TDetailedConsistencyList*>(Parent());
  const int32_t n = list ? list->NumberOfLists() : 0;
  // Each frequency takes four bytes, so a count that the rest of the stream cannot hold is refused
  // before the vector is sized by it. The product is taken in 64 bits so that a damaged count
  // cannot overflow.
  if (n < 0 || int64_t{n} * 4 > Stream.Remaining()) return false;
  // Everything is read into a local record, so a failure halfway leaves the entry's data as it
  // was.
  TDetailedConsistency_rec d;
  if (!ReadInt32(Stream, d.most_frequent_column) || !ReadInt32(Stream, d.lemma_count) ||
      !ReadInt32(Stream, d.n_files) || !ReadInt32(Stream, d.total))
    return false;
  d.freqs.resize(static_cast<std::size_t>(n));
  for (int32_t& f : d.freqs)
    if (!ReadInt32(Stream, f)) return false;
  if (!ReadStoredWord(Stream, use_Unicode, d.w)) return false;
  // Raised only after the whole record has been read, so a broken row does not affect the list's
  // highest frequency.
  if (Parent())
    for (int32_t f : d.freqs) Parent()->highest_frequency = std::max(Parent()->highest_frequency, f);
  data = std::move(d);
  return true;
}

// The fields must go out in the order in which ReadFromStream takes them in; a change to one needs
// the same change to the other.
bool TDetailedConsistencyEntry::SaveToStream(TStream& Stream, bool /*use_Unicode*/) const {
  bool ok = WriteInt32(Stream, data.most_frequent_column) && WriteInt32(Stream, data.lemma_count) &&
            WriteInt32(Stream, data.n_files) && WriteInt32(Stream, data.total);
  // Exactly as many frequencies as the list has word lists, so that the
  // list can read them back.
  const auto* list = dynamic_cast<const TDetailedConsistencyList*>(Parent());
  // An entry outside a consistency list has no count to follow and writes the frequencies it
  // holds.
  const std::size_t n = list ? static_cast<std::size_t>(std::max(list->NumberOfLists(), 0)) : data.freqs.size();
  // Missing frequencies are written as 0 and surplus ones are dropped: {4, 7} in a list of three
  // goes out as 4, 7, 0.
  for (std::size_t i = 0; i < n; ++i) ok = ok && WriteInt32(Stream, i < data.freqs.size() ? data.freqs[i] : 0);
  return ok && WriteStoredWord(Stream, data.w);
}

float TDetailedConsistencyRelationsEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() ? Parent()->NumericalData(ColNum, RowNum) : 0.0f;
}

// The two file names are the only text columns; other columns give an empty string and have their
// figures in NumericalData.
std::u16string TDetailedConsistencyRelationsEntry::GetAWordAsString(int32_t /*RowNum*/, int32_t ColNum,
                                                                    bool /*use_Unicode*/) const {
  if (ColNum == 1) return dcr_data.file1_name;
  if (ColNum == 3) return dcr_data.file2_name;
  return {};
}

bool TDetailedConsistencyRelationsEntry::ReadFromStream(TStream& Stream, bool /*use_Unicode*/) {
  // As with the consistency rows, a local record keeps dcr_data unchanged when a read fails.
  TInterFileRelation r;
  if (!ReadFloat(Stream, r.relation) || !ReadInt32(Stream, r.word_type_matches) || !ReadInt32(Stream, r.file1_Total) ||
      !ReadInt32(Stream, r.file2_total) || !ReadAString(Stream, r.file1_name) || !ReadAString(Stream, r.file2_name))
    return false;
  dcr_data = std::move(r);
  return true;
}

// The field order is shared with ReadFromStream above, and nothing in the stream marks the fields,
// so the two must change together.
bool TDetailedConsistencyRelationsEntry::SaveToStream(TStream& Stream, bool /*use_Unicode*/) const {
  return WriteFloat(Stream, dcr_data.relation) && WriteInt32(Stream, dcr_data.word_type_matches) &&
         WriteInt32(Stream, dcr_data.file1_Total) && WriteInt32(Stream, dcr_data.file2_total) &&
         WriteAString(Stream, dcr_data.file1_name) && WriteAString(Stream, dcr_data.file2_name);
}

// ---- The relations list ----------------------------------------------------------

TDetailedConsistencyRelationsList::TDetailedConsistencyRelationsList(int32_t signature, uint16_t codepg,
                                                                     uint32_t anLCID, int32_t Asquare_n)
    : TQMBaseList(datamodel::EntriesClassOf<TDetailedConsistencyRelationsEntry>(), signature, true, codepg, anLCID,
                  list_type::ConsistencyRelations, kGridKind),
      square_n(Asquare_n) {}

// Gives null for an index out of range and for an entry of another class, so callers need one test
// for both.
TDetailedConsistencyRelationsEntry* TDetailedConsistencyRelationsList::Entry(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return dynamic_cast<TDetailedConsistencyRelationsEntry*>(GetItem(index));
}

float TDetailedConsistencyRelationsList::NumericalData(int32_t ACol, int32_t ARow) {
  const TDetailedConsistencyRelationsEntry* e = Entry(ARow);
  // A missing row, like a column without figures, gives 1 and not 0.
  if (!e) return 1;
  switch (ACol) {
    case 0: return static_cast<float>(ARow + 1);
    case 2: return static_cast<float>(e->dcr_data.file1_Total);
    case 4: return static_cast<float>(e->dcr_data.file2_total);
    case 5: return static_cast<float>(e->dcr_data.word_type_matches);
    case 6: return e->dcr_data.relation;
    default: return 1;
  }
}

// Installs the key for one sort level. Level 0 begins a new sort and clears the earlier levels, so
// a sort on several keys has to be set from level 0 upwards. The comparer reads the base stored
// for its level when it runs, so SetBase must have been called for that level before rows are
// compared.
void TDetailedConsistencyRelationsList::Set1Sort(datamodel::TSortLevel index,
                                                 detailed_consistency_relations_sort_system Value) {
  if (index >= datamodel::kSortLevels) return;
  if (index == 0) ClearSorts();
  if (index > SortSettings.SortLevelsAvailable) SetSortLevelsAvailable(index);
  fcurrentsort[index] = Value;
  datamodel::TQMBaseListSortCompare& compare = SortSettings.mainsorts[index];
  if (Value == dcrss_category) {
    compare = [this](datamodel::TQMBaseListObject* Item) { return CategoryComparison(Item); };
  } else {
    // The comparer outlives this call, so the level is captured by value. An entry of another
    // class compares as equal.
    compare = [this, index](datamodel::TQMBaseListObject* Item) {
      const auto* entry = dynamic_cast<const TDetailedConsistencyRelationsEntry*>(Item);
      return entry ? CompareAt(index, entry->dcr_data) : 0;
    };
  }
  // Only the first level decides whether the list counts as sorted alphabetically.
  if (index == 0) SetMainSortAlphabetical(Value == dcrss_file1_name || Value == dcrss_file2_name);
}

// Stores the row that CompareAt measures the others against at this level. A null row, an entry of
// another class or a level out of range leaves the earlier base in place.
void TDetailedConsistencyRelationsList::SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) {
  const auto* entry = dynamic_cast<const TDetailedConsistencyRelationsEntry*>(P);
  if (entry == nullptr || SortStage >= fBase.size()) return;
  fBase[SortStage] = entry->dcr_data;
  // The category key is looked up through compare_ID_base and not through P, so that member has to
  // be set before this call.
  if (fcurrentsort[SortStage] == dcrss_category) base_compare_widestring = CategoryKeyOf(compare_ID_base);
}

// Gives a negative number when item comes before the base in ascending order: relation 0.2 against
// a base of 0.5 gives -1. A key without a case here gives 0, a tie.
int32_t TDetailedConsistencyRelationsList::CompareAt(datamodel::TSortLevel level,
                                                      const TInterFileRelation& item) const {
  const TInterFileRelation& base = fBase[level];
  // Comparing instead of subtracting avoids integer overflow, and keeps relations such as 0.2 and
  // 0.5 from becoming equal when cut to a whole number.
  auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  switch (fcurrentsort[level]) {
    case dcrss_relation: return sign(item.relation, base.relation);
    case dcrss_word_matches: return sign(item.word_type_matches, base.word_type_matches);
    case dcrss_file1_Total: return sign(item.file1_Total, base.file1_Total);
    case dcrss_file2_total: return sign(item.file2_total, base.file2_total);
    case dcrss_file1_name: return platform::ComparePWidechar(item.file1_name, base.file1_name, LCID());
    case dcrss_file2_name: return platform::ComparePWidechar(item.file2_name, base.file2_name, LCID());
    default: return 0;
  }
}

// ---- The consistency list ----------------------------------------------------------

TDetailedConsistencyList::TDetailedConsistencyList(int32_t signature, uint16_t codepg, uint32_t anLCID,
                                                   list_type ListType)
    : TQMBaseList(datamodel::EntriesClassOf<TDetailedConsistencyEntry>(), signature, false, codepg, anLCID, ListType,
                  kGridKind),
      fDetailedConsistencyRelationsList(signature, codepg, anLCID, 0) {
  // Gives a new list an alphabetical first level, so that it has a comparer before any caller
  // chooses a sort.
  SetSortLevel(0, dc_alphabetical);
  // Finds (of the lemma and stop checks too) halve the list by its words.
  CompareWordsFunct = [this](datamodel::TQMBaseListObject* Item) {
    const auto* entry = dynamic_cast<const TDetailedConsistencyEntry*>(Item);
    // The base here is base_compare_pointer, the word being looked for, and not the fBase record
    // that sorting uses.
    return entry ? WordComparison(entry->data.w, base_compare_pointer) : -1;
  };
}

// The checked way to a row: null for an index out of range or an entry of another class.
TDetailedConsistencyEntry* TDetailedConsistencyList::Entry(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return dynamic_cast<TDetailedConsistencyEntry*>(GetItem(index));
}

// Gives the figure shown in one cell: a fixed column, a list's frequency or share, or a computed
// column after the lists. It also sets has_col_totals and most_frequent for that cell, so a caller
// must read them before asking for another cell.
float TDetailedConsistencyList::NumericalData(int32_t ACol, int32_t ARow) {
  has_col_totals = false;
  most_frequent = false;
  const TDetailedConsistencyEntry* e = Entry(ARow);
  // A row with total 0 gives 1 in every column, the row number included. The test also keeps the
  // percentage below from dividing by zero.
  if (!e || e->data.total == 0 || ACol < 0) return 1;
  const TDetailedConsistency_rec& d = e->data;
  switch (ACol) {
    case 0: return static_cast<float>(ARow + 1);
    case 2: return static_cast<float>(d.total);
    case 3: return static_cast<float>(d.n_files);
    // Adds the rows joined in this list to the lemmas that were already joined in the source word
    // lists.
    case 4: return static_cast<float>(JoinedCount(ARow) + d.lemma_count);
    case 1: case 5: return 1;
    default: break;
  }
  const int32_t list = ACol - StandardHeadings();
  if (list < 0) return 1;
  // Columns past the lists hold computed values, numbered from 0 after the last frequency. With 6
  // standard headings and 3 lists, column 9 asks for parsed value 0.
  if (list >= static_cast<int32_t>(d.freqs.size()))
    return static_cast<float>(GetParsedValue(list - static_cast<int32_t>(d.freqs.size()), ARow, ACol));
  double value = d.freqs[static_cast<std::size_t>(list)];
  // The share is of the row's own total: 5 out of a total of 20 gives 25.
  if (DetConsistSettings.ShowAsPercentages()) value = value * 100.0 / d.total;
  // A column total above 0 turns a frequency into a share of its column: with percentages off, 5
  // in a column of 200 gives 2.5. A total of 0 means no totals were computed, and the value stays
  // as it is.
  if (static_cast<std::size_t>(list) < Column_totals.size() && Column_totals[static_cast<std::size_t>(list)] > 0) {
    value = value * 100.0 / Column_totals[static_cast<std::size_t>(list)];
    has_col_totals = true;
  }
  // Relies on FinalUpdate having run since the frequencies or column totals last changed.
  most_frequent = list == d.most_frequent_column;
  return static_cast<float>(value);
}

// Hands out one row per call and moves on, with source numbers starting at 1. The position
// advances past the end too, where the datum comes back as it was constructed, so the caller has
// to know when to stop.
datamodel::TWordFreqAndSourceNum TDetailedConsistencyList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  if (const TDetailedConsistencyEntry* e = Entry(nextWordCloudNum)) {
    datum.word = datamodel::TQMBaseListObject::DataPointerToString(e->data.w, Codepage);
    datum.weight = e->data.total;
    datum.source_num = nextWordCloudNum + 1;
  }
  ++nextWordCloudNum;
  return datum;
}

// Works out each row's total and leading column again, and has to run whenever Column_totals
// changes. Frequencies 10 and 8 make column 0 lead, but with column totals of 1000 and 100 the
// shares are 1 and 8, and column 1 leads.
void TDetailedConsistencyList::FinalUpdate() {
  for (int32_t row = 0; row < Count(); ++row) {
    TDetailedConsistency_rec& d = Entry(row)->data;
    UpdateMostFrequent(d, [&](std::size_t i) {
      const double f = d.freqs[i];
      return i < Column_totals.size() && Column_totals[i] > 0 ? f * 100.0 / Column_totals[i] : f;
    });
  }
}

// Writes the number of lists, the base list with its rows, the settings and then the relations.
// The number goes first because each row needs it on reading to know how many frequencies to take.
bool TDetailedConsistencyList::SaveToStream(TStream& s) {
  try {
    // Raised before the base list is written, because ReadFromStream decides by the version
    // whether settings and relations follow the rows.
    SetVersionNumber(std::max(VersionNumber(), kMinimumListVersion));
    if (!WriteInt32(s, NumberOfLists()) || !TQMBaseList::SaveToStream(s) ||
        !s.Write(DetConsistSettings.bytes.data(), DetConsistSettings.bytes.size()))
      return false;
    Relations().SetVersionNumber(std::max(Relations().VersionNumber(), 10));
    return Relations().SaveToStream(s);
  } catch (const std::exception&) {
    // A stream that throws is reported like a failed write, so callers have one result to test.
    return false;
  }
}

// Mirrors SaveToStream, but also accepts older streams that lack the later blocks. On failure the
// list may already hold some of the rows, so its contents should not be used after false.
bool TDetailedConsistencyList::ReadFromStream(TStream& s) {
  try {
    int32_t n = 0;
    // Every list needs at least one four-byte value, so a count above a quarter of the bytes left
    // is refused before anything is sized by it.
    if (!ReadInt32(s, n) || n < 0 || n > s.Remaining() / 4) return false;
    // Must come before the rows are read, as each entry takes its number of frequencies from this
    // setting.
    DetConsistSettings.SetNumberOfLists(n);
    if (!TQMBaseList::ReadFromStream(s)) return false;
    // Totals of 0 make FinalUpdate rank by the frequencies just read, not by column totals left
    // from earlier contents.
    Column_totals.assign(static_cast<std::size_t>(n), 0);
    FinalUpdate();
    // Three layouts are accepted: above version 10 settings and relations follow the rows, at
    // version 10 only the relations do, and below it the rows end the stream.
    if (VersionNumber() > 10) {
      platform::DetConsistSettings settings;
      if (!s.Read(settings.bytes.data(), settings.bytes.size())) return false;
      // The count at the head of the stream wins over the one in the settings block, because the
      // rows have already been read with it.
      settings.SetNumberOfLists(n);
      DetConsistSettings = settings;
    }
    if (VersionNumber() >= 10) return Relations().ReadFromStream(s);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Turns a grid column into a sort key. Columns from 6 on stand for word lists, and the list's
// number is kept for the level so that FreqSortValue can find it: with at least three lists,
// column 8 at level 1 stores 2 and gives dc_freq.
detailed_consistency_sort_system TDetailedConsistencyList::IntegerToDCSort(int32_t b, datamodel::TSortLevel l) {
  switch (b) {
    case 2: return dc_total;
    case 3: return dc_n_files;
    case 4: return dc_lemmas;
    case 5: return dc_category;
    default: break;
  }
  // Columns 0 and 1, and negative numbers, sort by the word.
  if (b < 6) return dc_alphabetical;
  if (b - 6 < NumberOfLists() && l < current_dc_freqnum.size()) current_dc_freqnum[l] = b - 6;
  return dc_freq;
}

// Sets one level and compares by the key itself. Level 0 clears the other levels, so it has to be
// set first.
void TDetailedConsistencyList::SetSortLevel(datamodel::TSortLevel level, detailed_consistency_sort_system key) {
  if (level >= datamodel::kSortLevels) return;
  if (level == 0) ClearSorts();
  InstallSort(level, key, key);
}

// Sets all three levels together. alph_type changes how a dc_alphabetical level compares, but the
// key recorded stays dc_alphabetical; with alph_reversed_words the rows are ordered by reversed
// words and the list still counts as alphabetical.
void TDetailedConsistencyList::SetThreeSorts(Talphabetical_sort alph_type, detailed_consistency_sort_system main,
                                             detailed_consistency_sort_system second,
                                             detailed_consistency_sort_system third) {
  const auto compared_as = [alph_type](detailed_consistency_sort_system key) {
    if (key != dc_alphabetical) return key;
    switch (alph_type) {
      case alph_reversed_words: return dc_reverse_alphabetical;
      case alph_word_length: return dc_word_length;
      case alph_upper_case_first: return dc_case_sensitive;
      default: return dc_alphabetical;
    }
  };
  // Cleared once here, because InstallSort leaves the other levels alone.
  ClearSorts();
  const std::array<detailed_consistency_sort_system, datamodel::kSortLevels> keys{main, second, third};
  for (datamodel::TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
    InstallSort(level, keys[level], compared_as(keys[level]));
}

// key is the sort the list reports, compared_as the way rows are really compared. They differ only
// when SetThreeSorts picks a variant of the alphabetical order.
void TDetailedConsistencyList::InstallSort(datamodel::TSortLevel level, detailed_consistency_sort_system key,
                                           detailed_consistency_sort_system compared_as) {
  if (level > SortSettings.SortLevelsAvailable) SetSortLevelsAvailable(level);
  fcurrentsort[level] = key;
  datamodel::TQMBaseListSortCompare& compare = SortSettings.mainsorts[level];
  switch (compared_as) {
    case dc_category:
      compare = [this](datamodel::TQMBaseListObject* Item) { return CategoryComparison(Item); };
      break;
    // Joined counts come from the list by row and are not part of the entry's record, so this key
    // does not go through CompareAt.
    case dc_lemmas:
      compare = [this](datamodel::TQMBaseListObject* Item) { return JoinedCountComparison(Item); };
      break;
    default:
      // Level and comparison are captured by value because the comparer outlives this call.
      // fBase[level] is read at each comparison, so it follows the latest SetBase.
      compare = [this, level, compared_as](datamodel::TQMBaseListObject* Item) {
        const auto* entry = dynamic_cast<const TDetailedConsistencyEntry*>(Item);
        return entry ? CompareAt(compared_as, level, entry->data, fBase[level]) : 0;
      };
  }
  // The custom order is a word order too, so it also counts as alphabetical.
  if (level == 0) SetMainSortAlphabetical(key == dc_alphabetical || key == dc_customsort);
}

void TDetailedConsistencyList::BeforeSort() {
  TQMBaseList::BeforeSort();
  // Without custom sort strings the alphabetical levels keep their own comparers.
  if (CustomSortStringList.empty()) return;
  // Alphabetical levels in use are switched to the custom order just before sorting. Their key
  // becomes dc_customsort, so the next sort finds nothing left to switch; levels without a
  // comparer are skipped.
  for (datamodel::TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
    if (fcurrentsort[level] == dc_alphabetical && SortSettings.mainsorts[level])
      InstallSort(level, dc_customsort, dc_customsort);
}

// Resets the sort to one alphabetical level, then toggles the direction until level 0 reports that
// it ascends.
void TDetailedConsistencyList::EnsureAlphabeticalAscendingSort() {
  SetMainSortAlphabetical(true);
  SetSortLevel(0, dc_alphabetical);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

void TDetailedConsistencyList::CompleteResort(uint32_t newLCID, int32_t ACol, int32_t start, int32_t finish,
                                              bool with_undo) {
  // Set before the sort, because word comparison passes LCID() to the collation.
  SetLCID(newLCID);
  if (Count() > kLongListForSortMessage) {
    platform::textsett_rec32 shared;
    platform::GetTextSettings(shared);
    ProgressMessage(platform::ResourceText("_QMSort") + u" (" + shared.LanguageName() + u")");
  }
  DoASort(ACol, start, finish, with_undo);
  datamodel::GlobalProgress().ClearBarsOnly();
}

// Stores the row that the others are compared with at this level. Most keys read its record from
// fBase, while category and lemma count need a value from the list, found through compare_ID_base,
// which must already point to the base row.
void TDetailedConsistencyList::SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) {
  const auto* entry = dynamic_cast<const TDetailedConsistencyEntry*>(P);
  if (entry == nullptr || SortStage >= fBase.size()) return;
  fBase[SortStage] = entry->data;
  switch (fcurrentsort[SortStage]) {
    case dc_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    case dc_lemmas: base_compare_int = JoinedCount(compare_ID_base); break;
    default: break;
  }
}

// Returns a record by value, so changing it does not alter the row. A row out of range gives a
// default record, not an error.
TDetailedConsistency_rec TDetailedConsistencyList::DetailedConsistencyData(int32_t ARow) const {
  const TDetailedConsistencyEntry* e = Entry(ARow);
  return e != nullptr ? e->data : TDetailedConsistency_rec{};
}

// Shares get two decimals and plain frequencies none. It has to run again after ShowAsPercentages
// changes; text columns and the standard columns are left alone.
void TDetailedConsistencyList::SetDecimalPlacesForRawOrPercent() {
  const uint8_t decimals = DetConsistSettings.ShowAsPercentages() ? 2 : 0;
  for (int32_t i = StandardHeadings(); i < GridHeadings().Count(); ++i)
    if (GridHeadings().GetHeading(i).is_numeric) GridHeadings().SetDecimalPlaces(i, decimals);
}

void TDetailedConsistencyList::ComputeColumnTotals(int32_t divisions) {
  // The sums are of the frequencies themselves, not of shares of totals
  // computed before.
  Column_totals.assign(static_cast<std::size_t>(NumberOfLists()), 0);
  // Runs after the old totals are cleared, since NumericalData would otherwise divide by them.
  TQMBaseList::ComputeColumnTotals(divisions);
  SetDecimalPlacesForRawOrPercent();
  for (int32_t i = StandardHeadings(); i < GridHeadings().Count(); ++i) {
    // Heading i belongs to list i - StandardHeadings(): with 6 standard headings, column 8 is list
    // 2. Computed columns beyond the lists have no slot in Column_totals and are passed over.
    const auto list = static_cast<std::size_t>(i - StandardHeadings());
    if (list < Column_totals.size() && GridHeadings().GetHeading(i).is_numeric)
      Column_totals[list] = static_cast<int32_t>(std::lround(GridHeadings().GetColumnTotalRec(i)[0]));
  }
  // New column totals change the shares, and with them the leading column of a row.
  FinalUpdate();
}

drawgrid_data_rec TDetailedConsistencyList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                            datamodel::grid_alternatives aGridKind, bool textOnly) {
  drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  // Headings, fixed cells and rows outside the list keep what the base class gave. ARow is passed
  // by reference, so its range is tested after the base call.
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  // The data column is the one the base class put in the record, not ACol.
  const int32_t c = rec.cell_column;
  if (rec.is_numeric) {
    rec.data_kind = rec.decimals != 0 ? datamodel::TDataKind::Decimal : datamodel::TDataKind::WholeNumber;
    rec.value = NumericalData(c, ARow);
    if (rec.is_percentage && platform::GetShouldColourPercentages())
      rec.text_colour = platform::GetAPercentageColour(std::lround(rec.value));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  // Text columns from the category on are read as categories; one between the word and the
  // category keeps the base class's text.
  if (c == kWordColumn)
    rec.text = datamodel::TQMBaseListObject::DataPointerToString(Entry(ARow)->data.w, Codepage);
  else if (c >= kCategoryColumn)
    rec.text = GetACategoryString(ARow, c);
  return rec;
}

// Built from the word and the current custom sort strings at each comparison, so a change to the
// strings needs no cached keys cleared.
std::u16string TDetailedConsistencyList::CustomSortKey(const TStoredWord& w) const {
  return platform::NormalisedLineForCustomSort(datamodel::TQMBaseListObject::DataPointerToString(w, Codepage),
                                               CustomSortStringList, LCID());
}

// The value a row sorts by for the list chosen at this level. A list number beyond the row's
// frequencies counts as 0. With percentages on, 3 in a total of 12 gives 25, and a total of 0 is
// raised to 1 to avoid dividing by zero.
double TDetailedConsistencyList::FreqSortValue(const TDetailedConsistency_rec& d, datamodel::TSortLevel level) const {
  const auto list = static_cast<std::size_t>(current_dc_freqnum[level]);
  const double f = list < d.freqs.size() ? d.freqs[list] : 0;
  return DetConsistSettings.ShowAsPercentages() ? f * 100.0 / std::max(d.total, 1) : f;
}

// Orders item against base by one key, negative when item comes first in ascending order. Category
// and lemma count have no case here, since InstallSort gives them comparers of their own.
int32_t TDetailedConsistencyList::CompareAt(detailed_consistency_sort_system key, datamodel::TSortLevel level,
                                            const TDetailedConsistency_rec& item,
                                            const TDetailedConsistency_rec& base) const {
  auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  auto startsUpper = [this](const TStoredWord& w) {
    const std::u16string text = datamodel::TQMBaseListObject::DataPointerToString(w, Codepage);
    return !text.empty() && (CharKindsOf(text.front()) & 0x001) != 0 ? 1 : 0;
  };
  switch (key) {
    case dc_case_sensitive: return sign(startsUpper(item.w), startsUpper(base.w));
    case dc_reverse_alphabetical: {
      // Reversing both words orders them by their endings, so NATION and STATION come close
      // together.
      TStoredWord a = item.w, b = base.w;
      ReverseWordInPlace(a);
      ReverseWordInPlace(b);
      return comparefunct ? comparefunct(LCID(), a, b) : 0;
    }
    case dc_word_length: return 0;  // entries report no word length
    case dc_n_files: return sign(item.n_files, base.n_files);
    case dc_total: return sign(item.total, base.total);
    // The level picks the list through current_dc_freqnum, so two levels can sort by the
    // frequencies of two different lists.
    case dc_freq: return sign(FreqSortValue(item, level), FreqSortValue(base, level));
    case dc_customsort:
      // Without a custom comparison function all rows tie.
      return CustomCompareFunct ? CustomCompareFunct(CustomSortKey(item.w), CustomSortKey(base.w)) : 0;
    default: return WordComparison(item.w, base.w);
  }
}

// Compares two stored words in the list's language; without comparefunct every pair ties.
int32_t TDetailedConsistencyList::WordComparison(const TStoredWord& w, const TStoredWord& base) const {
  const int32_t r = comparefunct ? comparefunct(LCID(), w, base) : 0;
  // During a typed search in a descending list the sign is turned round, so that a search that
  // halves the list moves the right way: a word that compares as 1 then gives -1.
  return typed_search && !SortSettings.ascending_orders[0] ? -r : r;
}

}  // namespace qm::wordlists
