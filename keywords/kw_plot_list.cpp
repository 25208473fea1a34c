// The key-word plot rows and their list: display, sorts and streams; see
// kw_plot_list.h. The rows are made by ComputePlots (kw_plot_compute.cpp).
#include "keywords/kw_plot_list.h"

#include <algorithm>
#include <cmath>

#include "concordance/grid_cells.h"
#include "keywords/main_word_finds.h"
#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/stored_word_stream.h"

namespace qm::keywords {

using datamodel::TGeneralPlotDataList;
using datamodel::TQMBaseListObject;
using datamodel::TSortLevel;

namespace {

// Rows of lists older than this hold 20 bytes.
constexpr int32_t kFirst60ByteVersion = 15;
// The overall row follows the rows from this version on.
constexpr int32_t kFirstOverallVersion = 16;
// Rows of the 20-byte layout store no divisions, so this number stands in for them and also sizes
// their positions list.
constexpr int32_t kOldRowDivisions = 8;

// The order of these writes is the stored layout, and ReadFixedPart must follow it value for
// value. The spare fields are written too, which keeps the row's size fixed. The chain stops at
// the first write that fails.
bool WriteFixedPart(platform::TStream& s, const TKWPlot_entry_rec& d) {
  return platform::WriteFloat(s, d.keyness) && platform::WriteFloat(s, d.dispersion) &&
         platform::WriteInt32(s, d.divisions) && platform::WriteInt32(s, d.links) &&
         platform::WriteInt32(s, d.words_in_file) && platform::WriteInt32(s, d.hits) &&
         platform::WriteBool(s, d.IsOverallEntry) && platform::WriteBool(s, d.spareB2) &&
         platform::WriteBool(s, d.spareB3) && platform::WriteBool(s, d.spareB4) &&
         s.Write(d.spare.data(), d.spare.size());
}

// Mirrors WriteFixedPart. A failed read leaves d partly filled, so the caller reads into a local
// record and not into a live row.
bool ReadFixedPart(platform::TStream& s, TKWPlot_entry_rec& d) {
  return platform::ReadFloat(s, d.keyness) && platform::ReadFloat(s, d.dispersion) &&
         platform::ReadInt32(s, d.divisions) && platform::ReadInt32(s, d.links) &&
         platform::ReadInt32(s, d.words_in_file) && platform::ReadInt32(s, d.hits) &&
         platform::ReadBool(s, d.IsOverallEntry) && platform::ReadBool(s, d.spareB2) &&
         platform::ReadBool(s, d.spareB3) && platform::ReadBool(s, d.spareB4) && s.Read(d.spare.data(), d.spare.size());
}

// Two floats and three 32-bit integers make up the 20 bytes. The overall flag and the spare fields
// are not in this layout and keep the record's defaults.
bool ReadOldFixedPart(platform::TStream& s, TKWPlot_entry_rec& d) {
  d.divisions = kOldRowDivisions;
  return platform::ReadFloat(s, d.keyness) && platform::ReadFloat(s, d.dispersion) &&
         platform::ReadInt32(s, d.links) && platform::ReadInt32(s, d.words_in_file) && platform::ReadInt32(s, d.hits);
}

// The cast is unchecked: item must be a non-null TKWPlotEntry, which holds for the rows of this
// list.
const TKWPlotEntry& PlotRow(TQMBaseListObject* item) { return *static_cast<TKWPlotEntry*>(item); }

}  // namespace

// The ruler settings are fetched on each call, so a later change to them shows in the next call
// but not in positions lists already made.
int32_t SharedPlotDivisions() {
  platform::TRulerAndPlotColoursRec ruler;
  platform::GetRulerAndPlotColours(ruler);
  return ruler.PlotDivisions();
}

// ---- The row -----------------------------------------------------------------------

TKWPlotEntry::TKWPlotEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

// Takes over the positions. IsOverall overrides whatever flag came in with d, and it must be set
// before the hits are noted because the overall row is left out there.
TKWPlotEntry::TKWPlotEntry(datamodel::TQMBaseDataClass* AParent, TKWPlot_entry_rec d,
                           std::unique_ptr<TGeneralPlotDataList> positions, bool using_Unicode, bool IsOverall)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)), plot_positions(std::move(positions)) {
  data.IsOverallEntry = IsOverall;
  NoteHitsInParent();
}

// Raises the list's highest frequency and never lowers it: with 30 noted, a row of 12 hits changes
// nothing. The overall row gathers the hits of all key words and would swamp the maximum of the
// single rows.
void TKWPlotEntry::NoteHitsInParent() const {
  if (Parent() != nullptr && !data.IsOverallEntry)
    Parent()->highest_frequency = std::max(Parent()->highest_frequency, data.hits);
}

// Resets the whole record, the word and the overall flag included. The positions list is not
// touched here.
void TKWPlotEntry::ClearData() {
  TQMBaseListObject::ClearData();
  data = TKWPlot_entry_rec{};
}

// Keeps the row's figures, such as keyness and hits, and the emptied positions list itself stays
// allocated.
void TKWPlotEntry::ClearWordAndPositions() {
  data.w = datamodel::TStoredWord();
  if (plot_positions) plot_positions->Clear();
}

// A word already in Unicode is left alone, so a second call changes nothing; cp is the code page
// the narrow word is read in.
void TKWPlotEntry::ConvertToUnicode(uint32_t cp) {
  if (!data.w.IsUnicode()) data.w = BaseConvertedToUnicode(cp, data.w);
}

// The list takes column before row, the reverse of the order here. A row outside a list gives 0.
float TKWPlotEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0;
}

// A narrow word needs a code page to be decoded; a row outside a list falls back on 1252.
std::u16string TKWPlotEntry::ThisListsMainWordAsString() const {
  return DataPointerToString(data.w, Parent() != nullptr ? Parent()->Codepage : 1252);
}

std::u16string TKWPlotEntry::GetAWordAsString(int32_t, int32_t ColNum, bool) const {
  return ColNum == TKWPlotList::kWordColumn ? ThisListsMainWordAsString() : std::u16string();
}

void TKWPlotEntry::SetAWordAsString(int32_t, int32_t ColNum, const std::u16string& Value, bool) {
  if (ColNum == TKWPlotList::kWordColumn) data.w = NewStoredWord(Value);
}

// A row without positions writes an empty list in their place, because ReadFromStream expects one
// after each word and would otherwise misread whatever follows.
bool TKWPlotEntry::SaveToStream(platform::TStream& Stream, bool) const {
  TGeneralPlotDataList none(data.words_in_file, data.divisions);
  TGeneralPlotDataList& positions = plot_positions ? *plot_positions : none;
  return WriteFixedPart(Stream, data) && wordlists::WriteStoredWord(Stream, data.w) && positions.SaveToStream(Stream);
}

// The layout depends on the version of the list, which must therefore be known before its rows are
// read; a row outside a list is read in the 60-byte layout. Everything goes into locals first, so
// a false result leaves the row as it was, though the stream has moved on. Exceptions also end as
// false.
bool TKWPlotEntry::ReadFromStream(platform::TStream& Stream, bool use_Unicode) {
  try {
    const int32_t version = Parent() != nullptr ? Parent()->VersionNumber() : kFirst60ByteVersion;
    TKWPlot_entry_rec d;
    const bool fixed = version >= kFirst60ByteVersion ? ReadFixedPart(Stream, d) : ReadOldFixedPart(Stream, d);
    if (!fixed || !wordlists::ReadStoredWord(Stream, use_Unicode, d.w)) return false;
    // The list is sized from the figures just read, so the fixed part has to come first.
    auto positions = std::make_unique<TGeneralPlotDataList>(d.words_in_file, d.divisions);
    if (!positions->ReadFromStream(Stream)) return false;
    data = std::move(d);
    plot_positions = std::move(positions);
    NoteHitsInParent();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- The list ------------------------------------------------------------------------

TKWPlotList::TKWPlotList(datamodel::TQuillmarkholder* patrao, int32_t signature, uint16_t codepage, uint32_t lcid)
    : TQMPlottingList(datamodel::EntriesClassOf<TKWPlotEntry>(), patrao, signature, true, codepage, lcid,
                      platform::list_type::KeyWordsPlot, kPlotGridKind) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  // A cloud of the plot weighs each key word by its hits, the words it
  // stands for in the text.
  cloudDataCol = kHitsColumn;
  FindPartsOfMainWords(*this);
  SetSort(by_KWKeyness);
  // Made once and kept for the life of the list: clearing, saving and reading use it without a
  // null check. It starts with no words and no hits.
  OverallPlotEntry = std::make_unique<TKWPlotEntry>(
      this, TKWPlot_entry_rec{}, std::make_unique<TGeneralPlotDataList>(0, SharedPlotDivisions()), true, true);
}

TKWPlotList::~TKWPlotList() = default;

// Index counts the key-word entries alone, unlike the shown rows of PlotEntryOfRow, which may
// include the overall row.
TKWPlotEntry* TKWPlotList::Entry(int32_t index) const { return static_cast<TKWPlotEntry*>(GetItem(index)); }

TKWPlotEntry* TKWPlotList::PlotEntryOfRow(int32_t row) const {
  return static_cast<TKWPlotEntry*>(RowShownAt(row));
}

// Hands back a copy, so changing it does not alter the row; a row that is not shown gives a
// default record.
TKWPlot_entry_rec TKWPlotList::PlotData(int32_t row) const {
  const TKWPlotEntry* entry = PlotEntryOfRow(row);
  return entry != nullptr ? entry->data : TKWPlot_entry_rec{};
}

// Row is an entry index here, checked against Count(), and an index out of range gives an empty
// string.
std::u16string TKWPlotList::WordOfRow(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  return Entry(row)->ThisListsMainWordAsString();
}

// The row keeps ownership of the list returned. Null means no such row or a row without positions.
TGeneralPlotDataList* TKWPlotList::GeneralPlotListOfRow(int32_t row) {
  // The row is a shown row: with the overall row above the entries there
  // is one more of them than entries.
  TKWPlotEntry* entry = PlotEntryOfRow(row);
  return entry != nullptr ? entry->plot_positions.get() : nullptr;
}

// The overall row is not among the entries, so its positions are emptied separately; the row
// object itself must survive.
void TKWPlotList::ClearRows() {
  ClearButNotGridHeadings();
  if (OverallPlotEntry->plot_positions) OverallPlotEntry->plot_positions->Clear();
}

// Each entry carries its number with it through later sorts, which lets RowOfPartner find it
// again.
void TKWPlotList::NumberRowsAsPartners() {
  for (int32_t row = 0; row < Count(); ++row) Entry(row)->partner_number = row;
}

// Turns a partner number into the entry's present index. If a sort moved partner 3 to index 7,
// Entry(3) carries another number and the scan returns 7. A negative or unknown number gives -1.
int32_t TKWPlotList::RowOfPartner(int32_t partner) const {
  if (partner < 0) return -1;
  // Usually the rows were not sorted since they were numbered.
  if (partner < Count() && Entry(partner)->partner_number == partner) return partner;
  for (int32_t row = 0; row < Count(); ++row)
    if (Entry(row)->partner_number == partner) return row;
  return -1;
}

// ---- Display ---------------------------------------------------------------------------

float TKWPlotList::RowNumber(const datamodel::TQMBaseListObject& row, int32_t ACol, int32_t entry) {
  const TKWPlot_entry_rec& d = static_cast<const TKWPlotEntry&>(row).data;
  switch (ACol) {
    case kRowColumn: return static_cast<float>(entry + 1);
    case kDispersionColumn: return d.dispersion;
    case kKeynessColumn: return d.keyness;
    case kLinksColumn: return static_cast<float>(d.links);
    case kHitsColumn: return static_cast<float>(d.hits);
    default:
      // Columns without a figure of their own give a neutral 1, and so do the extra columns while
      // the overall row is wanted.
      if (ACol < kFirstExtraColumn || overall_row_wanted) return 1;
      return concordance::ComputedColumnValue(*this, platform::list_type::KeyWordsPlot, ACol, entry);
  }
}

datamodel::drawgrid_data_rec TKWPlotList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                          datamodel::grid_alternatives aGridKind, bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMPlottingList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  // Headings and cells outside the data are finished by the base class.
  if (!rec.in_data || rec.fixed_cell) return rec;
  // Looked up only after the base call, which receives ARow by reference and may change it.
  const TKWPlotEntry* row = PlotEntryOfRow(ARow);
  if (row == nullptr) return rec;
  // The column reported in the record, not ACol, decides what the cell holds.
  const int32_t c = rec.cell_column;
  if (rec.is_numeric) {
    concordance::SetColouredNumericCell(rec, ShownRowNumber(c, ARow));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  if (c == kWordColumn) {
    rec.text = row->ThisListsMainWordAsString();
  } else if (c == kPlotColumn && row->plot_positions) {
    CopyPlotPointsToCell(rec, *row->plot_positions);
    // One source text: every row, the overall one too, stands across its
    // words, so a hit at word w is drawn w/words_in_file of the way along.
    rec.plot_hits = words_in_file;
    // With 2000 words in the text, a hit at word 500 stands a quarter of the way along.
    rec.plot_span = words_in_file;
  } else if (c > kPlotColumn && !overall_row_wanted) {
    rec.text = GetACategoryString(ARow, c);
  }
  return rec;
}

datamodel::TWordFreqAndSourceNum TKWPlotList::GetNextCloudDatum() {
  // The key words only: the overall row, shown above them, is no word.
  datamodel::TWordFreqAndSourceNum datum;
  // The counter moves on even past the end, where an empty datum is returned; it has to be reset
  // before another cloud is made.
  const int32_t c = nextWordCloudNum++;
  if (c < 0 || c >= Count()) return datum;
  datum.word = Entry(c)->ThisListsMainWordAsString();
  const float value = NumericalData(cloudDataCol, c);
  // Weights are whole numbers, so a dispersion of 0.73 is scaled to 73 first; unscaled it would
  // round to 1.
  datum.weight = static_cast<int32_t>(std::nearbyint(cloudDataCol == kDispersionColumn ? value * 100 : value));
  // Counts shown rows from 1: with one overall row above, the first key word (c = 0) gets 2.
  datum.source_num = c + OverallCount() + 1;
  return datum;
}

// ---- Sorting -------------------------------------------------------------------------------

int32_t TKWPlotList::CompareWords(TQMBaseListObject* item) const {
  int32_t r = comparefunct(LCID(), PlotRow(item).data.w, base_compare_pointer);
  // A typed search over a descending list needs the opposite sign, or it would move away from the
  // word sought.
  if (r != 0 && typed_search && !GetASortAscends(0)) r = -r;
  return r;
}

int32_t TKWPlotList::Find_Word(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                               const datamodel::TStoredWord& prefix, int32_t upto) {
  // The search compares by word, so this routine must be in place before the base class starts.
  CompareWordsFunct = RoutineFor(by_KW);
  // The list works in Unicode, so a narrow word is widened with the list's code page before it is
  // compared.
  const datamodel::TStoredWord wide = w.IsUnicode() ? w : datamodel::TStoredWord(w.ToWide(Codepage));
  return TQMPlottingList::Find_Word(wide, suffix, prefix, upto);
}

// Each routine compares an item with the base value that SetBase stored for the same key. A new
// key needs a case in both, otherwise items are compared with a stale value.
datamodel::TQMBaseListSortCompare TKWPlotList::RoutineFor(keyword_plot_sort_system key) {
  switch (key) {
    case by_KW: return [this](TQMBaseListObject* item) { return CompareWords(item); };
    case by_KWdispersion:
      return [this](TQMBaseListObject* item) { return FloatComparison(PlotRow(item).data.dispersion); };
    case by_KWKeyness: return [this](TQMBaseListObject* item) { return FloatComparison(PlotRow(item).data.keyness); };
    case by_links: return [this](TQMBaseListObject* item) { return IntegerComparison(PlotRow(item).data.links); };
    case by_hits: return [this](TQMBaseListObject* item) { return IntegerComparison(PlotRow(item).data.hits); };
    case by_firstplotposition:
      return [this](TQMBaseListObject* item) {
        const TKWPlotEntry& row = PlotRow(item);
        // A row without positions counts as position 0, the same substitute SetBase uses.
        return IntegerComparison(row.plot_positions ? row.plot_positions->GetPlotData(0).position : 0);
      };
    case by_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  return nullptr;
}

// Only sets up the sort; the rows move when DoASort runs. Any key but the word gets the word as
// second level, so that rows with equal figures come in a settled order.
void TKWPlotList::SetSort(keyword_plot_sort_system key) {
  fcurrentsort[0] = key;
  SortSettings.mainsorts[0] = RoutineFor(key);
  if (key == by_KW) {
    SortSettings.main_sort_is_alphabetical = true;
    SetSortLevelsAvailable(0);
    return;
  }
  fcurrentsort[1] = by_KW;
  SortSettings.mainsorts[1] = RoutineFor(by_KW);
  // Ties run from A to Z even when the main key descends.
  SetASortAscends(1, true);
  SetSortLevelsAvailable(1);
  SortSettings.main_sort_is_alphabetical = false;
}

void TKWPlotList::SetBase(TQMBaseListObject* p, TSortLevel SortStage) {
  const TKWPlotEntry& row = PlotRow(p);
  // Stored at every stage, which is why by_KW needs nothing more in the switch below.
  base_compare_pointer = row.data.w;
  switch (fcurrentsort[SortStage]) {
    case by_KWdispersion: base_compare_float = row.data.dispersion; break;
    case by_KWKeyness: base_compare_float = row.data.keyness; break;
    case by_links: base_compare_int = row.data.links; break;
    case by_hits: base_compare_int = row.data.hits; break;
    case by_firstplotposition:
      base_compare_int = row.plot_positions ? row.plot_positions->GetPlotData(0).position : 0;
      break;
    // The key is taken through compare_ID_base, not from p.
    case by_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    case by_KW: break;
  }
}

void TKWPlotList::EnsureAlphabeticalAscendingSort() {
  SetSort(by_KW);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
  // Covers all the entries, from 0 to the last; the overall row is not one of them and takes no
  // part.
  DoASort(-1, 0, Count() - 1, false);
}

// ---- Streams ---------------------------------------------------------------------------------

bool TKWPlotList::SaveToStream(platform::TStream& s) {
  return SaveWithOverallRow(s, *OverallPlotEntry, kMinimumVersion);
}

// Reads the rows, then the overall row, then the plot settings, each part only if the version has
// it. The order must match what SaveToStream writes.
bool TKWPlotList::ReadFromStream(platform::TStream& s) {
  bool result = TQMPlottingList::ReadFromStream(s);
  if (!result) return false;
  // The rows' own stream data hold no partner number, so they are numbered here in the order
  // stored, before any new sort.
  NumberRowsAsPartners();
  if (VersionNumber() >= kFirstOverallVersion) {
    result = OverallPlotEntry->ReadFromStream(s, OperatingInUnicode());
    // Set again after reading, so the row counts as the overall one whatever flag the stream held.
    OverallPlotEntry->data.IsOverallEntry = true;
    // The overall row gathers the rows' hits: a list without rows (key
    // words of several texts, which have no one text to plot) showed none
    // before it was saved, and shows none read back.
    overall_row_wanted = result && Count() > 0;
  }
  if (result && VersionNumber() >= kMinimumVersion) result = ReadPlotSettings(s);
  return result;
}

}  // namespace qm::keywords
