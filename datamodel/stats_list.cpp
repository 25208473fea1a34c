// The statistics list: sorting on its statistics, grid rows, the overall
// record, merging, its stream and the statistics file.
#include "datamodel/stats_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "datamodel/colours.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"
#include "platform/text/collation.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// A folder count larger than the stream can hold is damage, not data.
constexpr int64_t kMinFolderBytes = 1;

int32_t SaturatedSum(int32_t a, int32_t b) {
  // Added in 64 bits, where two 32-bit values cannot overflow, then clamped: 2147483647 + 1 stays
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Folder names and the caption: counted strings from list version 11 on,
// short strings before.
bool ReadListText(TStream& s, bool counted_strings, std::u16string& text) {
  if (counted_strings) return ReadAString(s, text);
  std::string text1252;
  if (!ReadShortString(s, text1252)) return false;
  text = ConvertedToWideString(kSystemDefaultCodePage, text1252);
  return true;
}

const TStatsEntry* AsStatsEntry(const TQMBaseListObject* item) { return dynamic_cast<const TStatsEntry*>(item); }

one_text_stats_rec FullRecordOf(const TQMBaseListObject* item) {
  // An item that is null or no statistics entry yields a default record, so the comparisons need
  // no null test of their own.
  const TStatsEntry* entry = AsStatsEntry(item);
  return entry ? entry->DataFormatted() : one_text_stats_rec{};
}

TDataKind DataKindOfHeading(const grid_head_type32& heading) {
  if (!heading.is_numeric) return TDataKind::Text;
  return heading.decimals > 0 ? TDataKind::Decimal : TDataKind::WholeNumber;
}

}  // namespace

TQMStatsList::TQMStatsList(TQMBaseListObjectClass TheEntriesClass, int32_t signature)
    // Finds build their words in the list's character mode; in UTF-16 a
    // file name of any script survives the trip.
    : TQMBaseList(std::move(TheEntriesClass), signature, true, static_cast<uint16_t>(kOEMCodePage), kDefaultLCID,
                  list_type::Statistics, kStatsGridKind) {
  Overall_stats.filename = ResourceText("_QMOverall");
  // These functions hold this list's address; in a copied or moved list they would still call the
  // list they were made in.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  CompareWordsFunct = [this](TQMBaseListObject* Item) { return StatsFilenameComparison(Item); };
  FindWordPosFunct = [this](TQMBaseListObject* Item, bool at_start, bool at_end, bool is_number) {
    return StatsFilenamePosComparison(Item, at_start, at_end, is_number);
  };
  // SetSort fills level 0 only, so the other levels are emptied here.
  SortSettings.mainsorts = {};
  SetSort(stats_filename);
}

// ---- Sorting and finding ------------------------------------------------------------

void TQMStatsList::SetSort(stats_sort_system to_) {
  // The comparisons read sort_system each time they run, so it must change together with the
  // function at level 0. Assigning the field alone would leave the old comparison in place.
  // Nothing is reordered here; the new order shows at the next sort.
  sort_system = to_;
  TQMBaseListSortCompare& level0 = SortSettings.mainsorts[0];
  if (to_ == stats_filename)
    level0 = [this](TQMBaseListObject* Item) { return StatsFilenameComparison(Item); };
  else if (to_ < stats_01_letter)
    level0 = [this](TQMBaseListObject* Item) { return StatsValueComparison(Item); };
  else
    level0 = [this](TQMBaseListObject* Item) { return StatsWordLengthComparison(Item); };
}

void TQMStatsList::SetBase(TQMBaseListObject* P, TSortLevel /*SortStage*/) {
  // Loads the entry that others are compared with into all three base fields, so whichever
  // comparison SetSort chose finds its operand ready. The level is ignored, as only level 0 has a
  // comparison.
  const one_text_stats_rec rec = FullRecordOf(P);
  const TStatsDataRec value = DataFromSort(rec, sort_system);
  // Ties round to even, as the comparisons of whole counts expect.
  base_compare_int = static_cast<int32_t>(std::nearbyint(value.n));
  base_compare_float = value.n;
  base_compare_widestring = rec.filename;
}

int32_t TQMStatsList::StatsFilenameComparison(TQMBaseListObject* Item) const {
  // Folder and name are compared as one text, so between "a/z.txt" and "b/a.txt" the folder
  // decides.
  return CompareText(FullRecordOf(Item).filename, base_compare_widestring);
}

int32_t TQMStatsList::StatsValueComparison(TQMBaseListObject* Item) const {
  const TStatsDataRec value = DataFromSort(FullRecordOf(Item), sort_system);
  // A data_type of 1 marks a text value, which is compared with the base string; other values are
  // compared as numbers without rounding.
  if (value.data_type == 1) return CompareText(value.s, base_compare_widestring);
  return FloatComparison(value.n);
}

int32_t TQMStatsList::StatsWordLengthComparison(TQMBaseListObject* Item) const {
  // Keys below the word-length range count as equal here, since this comparison is meant for the
  // letter counts alone.
  if (sort_system < stats_01_letter) return 0;
  const TStatsDataRec value = DataFromSort(FullRecordOf(Item), sort_system);
  // The rounding must be the same as in SetBase, or an entry could compare as different from
  // itself.
  return IntegerComparison(static_cast<int32_t>(std::nearbyint(value.n)));
}

int32_t TQMStatsList::StatsFilenamePosComparison(TQMBaseListObject* Item, bool at_start, bool at_end,
                                                 bool is_number) const {
  // The word is made in the list's own character mode and code page, and from the full name, so a
  // search can also match part of a folder.
  const TStoredWord name = MakeStoredWord(FullRecordOf(Item).filename, OperatingInUnicode(), Codepage);
  return PosWordComparison(name, at_start, at_end, is_number);
}

int32_t TQMStatsList::Find_Word(const TStoredWord& w) {
  // StatsFilenameComparison looks at base_compare_widestring, not at w, so the sought name must be
  // there before the base search starts. This replaces what SetBase stored.
  base_compare_widestring = PointerToWideString(w);
  return TQMBaseList::Find_Word(w);
}

// ---- Rows ----------------------------------------------------------------------------

TStatsEntry* TQMStatsList::Entry(int32_t index) const {
  // The index counts texts only, without the overall row. Null also comes back for an item of
  // another type, so callers test for it.
  if (index < 0 || index >= Count()) return nullptr;
  return dynamic_cast<TStatsEntry*>(GetItem(index));
}

std::u16string TQMStatsList::FullFileName(int32_t index) const {
  const TStatsEntry* entry = Entry(index);
  return entry ? entry->FullFileName() : std::u16string();
}

TStatsFilenameRec TQMStatsList::GetStatsFilename(int32_t index) const { return {FullFileName(index)}; }

int32_t TQMStatsList::FolderIndexOf(const std::u16string& folder) {
  // The match is exact, so folders differing only in case get separate lines. Lines are only
  // appended, never moved, which keeps the indices stored in entries valid: with "x" and "y"
  // present, "y" gives 1 and a new "z" gives 2.
  const auto found = std::find(folderlist.begin(), folderlist.end(), folder);
  if (found != folderlist.end()) return static_cast<int32_t>(found - folderlist.begin());
  folderlist.push_back(folder);
  return static_cast<int32_t>(folderlist.size()) - 1;
}

// The overall row, when shown, is data row 0 and the texts follow it; a
// list of one text shows that text alone.
bool TQMStatsList::StatsData(int32_t /*ACol*/, int32_t ARow, one_text_stats_rec& rec) const {
  // With three texts OverallCount() is 1 and rows 0 to 3 are valid: row 0 is the overall record
  // and row 2 is Entry(1). With one text, row 0 is Entry(0).
  if (ARow < 0 || ARow >= OverallCount() + Count()) return false;
  if (ARow < OverallCount()) {
    rec = Overall_stats;
    return true;
  }
  const TStatsEntry* entry = Entry(ARow - OverallCount());
  if (!entry) return false;
  rec = entry->DataFormatted();
  return true;
}

drawgrid_data_rec TQMStatsList::DrawgridDataRec(int32_t ACol, int32_t& ARow, grid_alternatives aGridKind,
                                                bool textOnly) {
  // ARow is passed by reference, and the value it holds after this call is the data row used
  // below.
  drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell) return rec;
  if (aGridKind == kFileNamesGridKind) {
    // In this grid ARow is the entry index itself, without the shift for an overall row that
    // StatsData makes.
    rec.text = FullFileName(ARow);
    return rec;
  }
  ForceColoursToDiffer(rec.text_colour, rec.back_colour);
  rec.data_kind = DataKindOfHeading(rec);
  // Set before the early returns below, so a cell without a statistic carries 0 and not a leftover
  // value.
  rec.value = 0;
  one_text_stats_rec stats;
  if (!StatsData(ACol, ARow, stats)) return rec;
  // Cell columns count from 1 and sort keys from 0, so column 5 shows key 4. A column beyond the
  // last key keeps what the base list gave it.
  const int32_t key = rec.cell_column - 1;
  if (key < 0 || key >= kStatsSortKeys) return rec;
  const TStatsDataRec value = DataFromSort(stats, static_cast<stats_sort_system>(key));
  if (key == stats_filename) {
    rec.text = value.s;
    rec.data_kind = TDataKind::Text;
    return rec;
  }
  rec.value = value.n;
  // A statistic of 0 leaves the cell empty.
  if (value.n <= 0) rec.data_kind = TDataKind::Text;
  return rec;
}

// ---- The overall record ---------------------------------------------------------------

void TQMStatsList::ComputeTotalWordStats() {
  // Starts from zero, so repeated calls give the same total. It also overwrites the count that
  // SetStopListInfo reduced, so any subtraction has to come after it. Only the count changes; the
  // other members of tokens_used stay.
  int32_t total = 0;
  for (int32_t i = 0; i < Count(); ++i)
    if (const TStatsEntry* entry = Entry(i)) total = SaturatedSum(total, entry->fdata.tokens_used.count);
  Overall_stats.tokens_used.count = total;
}

void TQMStatsList::SetStopListInfo(int32_t types, int32_t tokens, const TStatsWordLengths& lengths) {
  // Subtracts from the totals as they stand, so a second call would subtract again: 1000 types
  // less 50 gives 950, then 900. SetOverallEntries and ComputeTotalWordStats set their totals
  // outright and so belong before this call.
  if (GetStopListSubtractWordLengths()) {
    Overall_stats.types = SaturatedSum(Overall_stats.types, -types);
    Overall_stats.tokens_used.count = SaturatedSum(Overall_stats.tokens_used.count, -tokens);
    for (std::size_t i = 0; i < lengths.size(); ++i)
      Overall_stats.word_lengths[i] = SaturatedSum(Overall_stats.word_lengths[i], -lengths[i]);
  }
  // Recorded whether or not the totals were reduced, and replaced rather than added to.
  Overall_stats.stoplist_tokens_removed = tokens;
  Overall_stats.stoplist_types_removed = types;
}

bool TQMStatsList::MergeWith(const TQMStatsList& Another, int32_t EntriesCount, int16_t /*tokenlimit*/,
                             int16_t another_tokenlimit) {
  ProgressMessage(ResourceText("_QMStatistics"));
  // Another may be this list: the texts to look at are fixed first.
  const int32_t others = Another.Count();
  for (int32_t i = 0; i < others; ++i) {
    MyYieldProcess();
    // Multiplied in 64 bits, as i * 100 would pass the 32-bit limit from about 21 million texts
    // on. The loop body runs only when others is above 0, so the division is defined.
    ProgressPercent(static_cast<int32_t>(static_cast<int64_t>(i) * 100 / others));
    const TStatsEntry* other = Another.Entry(i);
    if (!other) continue;
    // Taken with its full name, because the other list's folder index means nothing here. The new
    // entry splits the name again and finds or adds the folder in this list.
    const one_text_stats_rec record = other->DataFormatted();
    // A text found here under the same full name keeps its present row. The folder list is not
    // cleared, since the rows already here point into it.
    if (Find_WordStr(record.filename, false) < 0) Add(std::make_unique<TStatsEntry>(record, *this, false));
  }

  // A copy, so that the other operand stays as it was while mine changes, even when both are the
  // same record.
  const one_text_stats_rec o = Another.Overall_stats;
  one_text_stats_rec& mine = Overall_stats;
  // Means taken over different basis lengths cannot be combined: with bases of 1000 and 500 the
  // mean becomes 0, which the grid shows as an empty cell. This list's basis comes from its
  // overall record, not from the token limit parameter.
  if (another_tokenlimit == mine.sttr_basis)
    mine.sttr = MergedTextStats(mine.sttr, o.sttr);
  else
    mine.sttr.mean = 0;
  mine.text_size = SaturatedSum(mine.text_size, o.text_size);
  // Set, not summed, because a word found in both lists would be counted twice.
  mine.types = EntriesCount;
  mine.tokens = SaturatedSum(mine.tokens, o.tokens);
  mine.stoplist_tokens_removed = SaturatedSum(mine.stoplist_tokens_removed, o.stoplist_tokens_removed);
  mine.stoplist_types_removed = SaturatedSum(mine.stoplist_types_removed, o.stoplist_types_removed);
  mine.numbers_removed = SaturatedSum(mine.numbers_removed, o.numbers_removed);
  // These hold a mean beside their count, and means cannot simply be added, so they go through
  // MergedTextStats.
  mine.tokens_used = MergedTextStats(mine.tokens_used, o.tokens_used);
  mine.sentences = MergedTextStats(mine.sentences, o.sentences);
  mine.paragraphs = MergedTextStats(mine.paragraphs, o.paragraphs);
  mine.headings = MergedTextStats(mine.headings, o.headings);
  mine.sections = MergedTextStats(mine.sections, o.sections);
  for (std::size_t i = 0; i < mine.word_lengths.size(); ++i)
    mine.word_lengths[i] = SaturatedSum(mine.word_lengths[i], o.word_lengths[i]);
  return true;
}

// ---- Streams and the statistics file ----------------------------------------------------

bool TQMStatsList::SaveToStream(TStream& s) {
  try {
    // Raised before anything is written, because names, folders and caption go out as counted
    // strings, which a reader expects only from version 11 on. A list read as version 10 is
    // therefore saved as 11; a higher version is kept.
    SetVersionNumber(std::max(VersionNumber(), kMinimumListVersion));
    bool ok = TQMBaseList::SaveToStream(s) && WriteStatsRecord(s, Overall_stats) &&
              WriteInt32(s, static_cast<int32_t>(folderlist.size()));
    // Once ok is false no later write is tried, so the stream ends at the first failure.
    for (const std::u16string& folder : folderlist) ok = ok && WriteAString(s, folder);
    return ok && WriteAString(s, Overall_stats.filename);
  } catch (const std::exception&) {
    return false;
  }
}

bool TQMStatsList::ReadFromStream(TStream& s) {
  try {
    // Emptied first, so that entries read after this cannot resolve against the previous list's
    // folders if reading stops early.
    folderlist.clear();
    // The overall record is read straight into place, so after a false result the list may hold a
    // mixture and should not be used.
    if (!TQMBaseList::ReadFromStream(s) || !ReadStatsRecord(s, Overall_stats)) return false;
    if (Overall_stats.sttr_basis == 0) Overall_stats.sttr_basis = GetTokenLimit();
    // Asked only after the base list has been read, since the version belongs to that part of the
    // stream.
    const bool counted_strings = VersionNumber() >= kMinimumListVersion;
    int32_t folders = 0;
    // The count is checked before it sizes the vector; a damaged one could otherwise ask for an
    // enormous allocation.
    if (!ReadInt32(s, folders) || !platform::CountFits(s, folders, kMinFolderBytes, u"folders")) return false;
    std::vector<std::u16string> read(static_cast<std::size_t>(folders));
    for (std::u16string& folder : read)
      if (!ReadListText(s, counted_strings, folder)) return false;
    if (!ReadListText(s, counted_strings, Overall_stats.filename)) return false;
    // Handed over only when every folder and the caption have been read; from here on the entries'
    // indices lead to their folders again.
    folderlist = std::move(read);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TQMStatsList::SaveToFile(const std::string& fname) {
  return SaveFileAtomically(fname, [this](TStream& s) {
    TCheckSignature header;
    // The header goes first and the list follows only if it was written; a failure of either makes
    // the whole save report false.
    return DiskSignatureISOKForToolAndList(header, current_tool_var, list_type::Statistics, TSignatureAccess::Write,
                                           s) &&
           SaveToStream(s);
  });
}

bool TQMStatsList::ReadFromFile(const std::string& fname) {
  TFileStream s;
  if (!s.Open(fname, TFileStream::TMode::Read)) return false;
  TCheckSignature header;
  // Reading the header leaves the stream at the start of the list. If the header does not match,
  // ReadFromStream is not called and the present contents stay untouched.
  return DiskSignatureISOKForToolAndList(header, current_tool_var, list_type::Statistics, TSignatureAccess::Read, s) &&
         ReadFromStream(s);
}

}  // namespace qm::datamodel
