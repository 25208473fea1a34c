// The concordance plot rows, their list, its display, sorts and streams;
// see conc_plot_list.h. The rows are made by ComputePlot (conc_plot_compute.cpp).
#include "concordance/conc_plot_list.h"

#include <cstdlib>

#include "concordance/conc_holder.h"
#include "concordance/grid_cells.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/text/collation.h"

namespace qm::concordance {

using datamodel::TGeneralPlotDataList;
using datamodel::TQMBaseListObject;

namespace {

// Rows of lists older than this hold the 12-byte record.
constexpr int32_t kFirst52ByteVersion = 15;
// Labels of lists older than this are short strings.
constexpr int32_t kFirstWideLabelVersion = 12;
// Lists from this version on carry the search-word label of each row.
constexpr int32_t kFirstSearchWordLabelVersion = 21;
// Old rows knew nothing of divisions.
constexpr int32_t kOldRowDivisions = 8;

// The order and widths here must match ReadFixedPart field by field. The chain stops at the first
// write that fails, so false can leave part of a record in the stream.
bool WriteFixedPart(platform::TStream& s, const TVersion21PlotEntryRec& d) {
  return platform::WriteFloat(s, d.dispersion_value) && platform::WriteInt32(s, d.divisions) &&
         platform::WriteInt32(s, d.hits) && platform::WriteInt32(s, d.words_in_file) &&
         platform::WriteInt32(s, d.plot_file_number) && platform::WriteInt32(s, d.plot_search_word_number) &&
         s.Write(d.spare.data(), d.spare.size()) && platform::WriteBool(s, d.IsOverallEntry) &&
         platform::WriteBool(s, d.spareB2) && platform::WriteBool(s, d.spareB3) && platform::WriteBool(s, d.spareB4);
}

// Mirrors WriteFixedPart. On failure d may be partly filled, which is why ReadFromStream reads
// into a local record.
bool ReadFixedPart(platform::TStream& s, TVersion21PlotEntryRec& d) {
  return platform::ReadFloat(s, d.dispersion_value) && platform::ReadInt32(s, d.divisions) &&
         platform::ReadInt32(s, d.hits) && platform::ReadInt32(s, d.words_in_file) &&
         platform::ReadInt32(s, d.plot_file_number) && platform::ReadInt32(s, d.plot_search_word_number) &&
         s.Read(d.spare.data(), d.spare.size()) && platform::ReadBool(s, d.IsOverallEntry) &&
         platform::ReadBool(s, d.spareB2) && platform::ReadBool(s, d.spareB3) && platform::ReadBool(s, d.spareB4);
}

// The 12-byte row of the oldest lists, with its optional numbers.
bool ReadOldFixedPart(platform::TStream& s, TVersion21PlotEntryRec& d) {
  if (!platform::ReadFloat(s, d.dispersion_value) || !platform::ReadInt32(s, d.hits) ||
      !platform::ReadInt32(s, d.words_in_file))
    return false;
  d.divisions = kOldRowDivisions;
  // The sign of the word count tells whether two numbers follow. A count of 5000 stands alone, so
  // text and search word become -1; -5000 means 5000 words with both numbers next in the stream.
  if (d.words_in_file >= 0) {
    d.plot_file_number = -1;
    d.plot_search_word_number = -1;
    return true;
  }
  // The lowest 32-bit value has no positive counterpart, so negating it would overflow; such a
  // record is refused.
  if (d.words_in_file == INT32_MIN) return false;
  d.words_in_file = -d.words_in_file;
  return platform::ReadInt32(s, d.plot_file_number) && platform::ReadInt32(s, d.plot_search_word_number);
}

bool ReadOldLabel(platform::TStream& s, int32_t version, std::u16string& label) {
  // Version 12 and later store the label as ReadAString expects it. Earlier ones hold a short
  // string in code page 1252, which is converted here, so callers get UTF-16 either way.
  if (version >= kFirstWideLabelVersion) return platform::ReadAString(s, label);
  std::string label1252;
  if (!platform::ReadShortString(s, label1252)) return false;
  label = platform::ConvertedToWideString(1252, label1252);
  return true;
}

int32_t PositionPercent(int32_t position, int32_t words) {
  // The product is made in 64 bits, as a position above some 21 million times 100 would overflow
  // 32. The division cuts off: word 999 of 1000 is 99 percent.
  return words > 0 ? static_cast<int32_t>(int64_t{position} * 100 / words) : 0;
}

}  // namespace

float HitsPer1000(int32_t hits, int32_t words) {
  // -1 stands for "no rate" and sorts below every real one, even that of a text without hits,
  // which is 0. For comparison, 5 hits in 2000 words give 2.5.
  if (words <= 0) return -1;
  return static_cast<float>(static_cast<double>(hits) * 1000.0 / words);
}

// ---- The row -----------------------------------------------------------------------

TConcordancePlotEntry::TConcordancePlotEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TConcordancePlotEntry::TConcordancePlotEntry(datamodel::TQMBaseDataClass* AParent, TVersion21PlotEntryRec d,
                                             std::unique_ptr<TGeneralPlotDataList> points, bool using_Unicode,
                                             bool IsOverall)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)), general_PlotEntryList(std::move(points)) {
  // The IsOverall argument overrides whatever flag came in with d.
  data.IsOverallEntry = IsOverall;
}

void TConcordancePlotEntry::Clear() {
  // The points list is emptied but stays allocated, so pointers to it remain valid after Clear.
  if (general_PlotEntryList) general_PlotEntryList->Clear();
  data = TVersion21PlotEntryRec{};
}

void TConcordancePlotEntry::ClearData() {
  TQMBaseListObject::ClearData();
  data = TVersion21PlotEntryRec{};
}

float TConcordancePlotEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  // The parent takes the column first and the row second, the reverse of this method's own order.
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0;
}

bool TConcordancePlotEntry::SaveToStream(platform::TStream& Stream, bool) const {
  // A row without points writes this empty list in their place. ReadFromStream expects a points
  // list after every row, so leaving it out would shift all that follows.
  TGeneralPlotDataList none(data.words_in_file, data.divisions);
  TGeneralPlotDataList& points = general_PlotEntryList ? *general_PlotEntryList : none;
  return WriteFixedPart(Stream, data) && platform::WriteAString(Stream, data.plot_filename) &&
         platform::WriteAString(Stream, data.plot_sw_string) && points.SaveToStream(Stream);
}

bool TConcordancePlotEntry::ReadFromStream(platform::TStream& Stream, bool) {
  try {
    // The row's layout depends on the version of the list it belongs to, so the parent's version
    // must be known before its rows are read. A row without a parent is read in the layout that
    // has the search-word label.
    const int32_t version = Parent() != nullptr ? Parent()->VersionNumber() : kFirstSearchWordLabelVersion;
    TVersion21PlotEntryRec d;
    if (version < kFirst52ByteVersion) {
      if (!ReadOldFixedPart(Stream, d) || !ReadOldLabel(Stream, version, d.plot_filename)) return false;
      // The old record has no flag for the overall row, so it is recognised by its label. This
      // works only if the label equals the overall text of the current resources.
      d.IsOverallEntry = d.plot_filename == platform::ResourceText("_QMOverall");
    } else {
      if (!ReadFixedPart(Stream, d) || !platform::ReadAString(Stream, d.plot_filename)) return false;
      if (version >= kFirstSearchWordLabelVersion && !platform::ReadAString(Stream, d.plot_sw_string)) return false;
    }
    auto points = std::make_unique<TGeneralPlotDataList>(d.words_in_file, d.divisions);
    if (!points->ReadFromStream(Stream)) return false;
    points->SortByPosition();
    // Record and points are handed over only after everything was read, so a failed read or an
    // exception leaves the row as it was.
    data = std::move(d);
    general_PlotEntryList = std::move(points);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- The list ------------------------------------------------------------------------

TConcPlotList::TConcPlotList(T_WholeConcordHolder* patrao, int32_t ASignature, uint16_t codepg, uint32_t anLCID)
    : TQMPlottingList(datamodel::EntriesClassOf<TConcordancePlotEntry>(), patrao, ASignature, false, codepg, anLCID,
                      platform::list_type::ConcordancePlot, kPlotGridKind),
      fConcHolder(patrao) {
  // The overall row is owned apart from the list's items, so Count() and Entry() don't include it.
  // It starts with an empty points list rather than none.
  OverallPlotEntry = std::make_unique<TConcordancePlotEntry>(
      this, TVersion21PlotEntryRec{}, std::make_unique<TGeneralPlotDataList>(0, kOldRowDivisions), false, true);
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
}

TConcPlotList::~TConcPlotList() = default;

TConcordancePlotEntry* TConcPlotList::Entry(int32_t index) const {
  // The cast is sound only while the list holds nothing but TConcordancePlotEntry items, the class
  // it names to its base when constructed.
  return static_cast<TConcordancePlotEntry*>(GetItem(index));
}

TConcordancePlotEntry* TConcPlotList::CPlotDatum(int32_t ARow) const {
  // ARow is a row as shown, not an index into the items as for Entry. The two can differ, since
  // the overall row may be among the rows shown.
  return static_cast<TConcordancePlotEntry*>(RowShownAt(ARow));
}

TGeneralPlotDataList* TConcPlotList::GeneralPlotListOfRow(int32_t row) {
  // Gives null for a row out of range, one without an entry and one without points. The list
  // returned still belongs to its entry.
  if (row < 0 || row >= Count()) return nullptr;
  TConcordancePlotEntry* entry = CPlotDatum(row);
  return entry != nullptr ? entry->general_PlotEntryList.get() : nullptr;
}

// ---- Display ---------------------------------------------------------------------------

float TConcPlotList::RowNumber(const datamodel::TQMBaseListObject& row, int32_t ACol, int32_t entry) {
  const TVersion21PlotEntryRec& d = static_cast<const TConcordancePlotEntry&>(row).data;
  switch (ACol) {
    case kRowColumn: return static_cast<float>(entry + 1);
    case kWordsColumn: return static_cast<float>(d.words_in_file);
    case kHitsColumn: return static_cast<float>(d.hits);
    case kPer1000Column: return HitsPer1000(d.hits, d.words_in_file);
    case kDispersionColumn: return d.dispersion_value;
    default:
      // Overall rows and columns before the extra ones have no computed value and give 1. The test
      // must precede ComputedColumnValue, which needs a real entry index.
      if (entry < 0 || d.IsOverallEntry || ACol < kFirstExtraColumn) return 1;
      return ComputedColumnValue(*this, platform::list_type::ConcordancePlot, ACol, entry);
  }
}

datamodel::drawgrid_data_rec TConcPlotList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                            datamodel::grid_alternatives aGridKind, bool textOnly) {
  // The base fills in the common part first and gets ARow by reference, so the row is looked up
  // only afterwards.
  datamodel::drawgrid_data_rec rec = TQMPlottingList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell) return rec;
  const TConcordancePlotEntry* row = CPlotDatum(ARow);
  if (row == nullptr) return rec;
  const int32_t c = rec.cell_column;
  if (rec.is_numeric) {
    SetColouredNumericCell(rec, ShownRowNumber(c, ARow));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  if (c == kNameColumn) {
    rec.text = FilenameWithSW(row->data);
  } else if (c == kPlotColumn && row->general_PlotEntryList) {
    CopyPlotPointsToCell(rec, *row->general_PlotEntryList);
    // The overall row's words_in_file is the sum of all texts, but its points are on the scale of
    // the largest one. With texts of 1000 and 4000 words the sum is 5000 and the scale 4000, so
    // range_of_words is used instead.
    rec.plot_hits = row->data.IsOverallEntry ? row->general_PlotEntryList->range_of_words : row->data.words_in_file;
    // All rows get the same span, that of the largest text, so their plots share one scale.
    rec.plot_span = words_in_largest_file;
  } else if (c > kPlotColumn && !row->data.IsOverallEntry) {
    // Category strings are counted without the overall row, so when that row is wanted the shown
    // row is one too high: shown row 3 asks for row 2.
    rec.text = GetACategoryString(overall_row_wanted ? ARow - 1 : ARow, c);
  }
  return rec;
}

std::u16string TConcPlotList::FilenameWithSW(const TVersion21PlotEntryRec& d) const {
  const std::u16string& text_label = d.plot_filename;
  std::u16string sw_label = d.plot_sw_string;
  // Rows of older lists have no search-word label of their own, so it is looked up by number in
  // the holder. With a single search word, or a negative number, the label stays as stored.
  if (VersionNumber() < kFirstSearchWordLabelVersion && fConcHolder != nullptr &&
      fConcHolder->SWs().Count() > 1 && d.plot_search_word_number >= 0)
    sw_label = fConcHolder->SWs().PlainSearchWord(d.plot_search_word_number);
  // The filename sort compares this same text, so text_major decides not only how a row reads but
  // also whether rows sort by text or by search word first.
  return plot_options.text_major ? text_label + u" " + sw_label : sw_label + u" " + text_label;
}

std::u16string TConcPlotList::FullFilenameFromPlot(const TVersion21PlotEntryRec& d) const {
  if (fConcHolder == nullptr) return {};
  // plot_file_number counts from 1 and the file names from 0.
  return FilenameEntryData(fConcHolder->Filenames(), d.plot_file_number - 1).full_filename;
}

// ---- Sorting -------------------------------------------------------------------------------

float TConcPlotList::SortValueOf(TDispersionSort key, const TConcordancePlotEntry& row) const {
  const TVersion21PlotEntryRec& d = row.data;
  const TGeneralPlotDataList* points = row.general_PlotEntryList.get();
  switch (key) {
    case disp_by_words_in_file: return static_cast<float>(d.words_in_file);
    case disp_by_hits: return static_cast<float>(d.hits);
    case disp_by_dispersion: return d.dispersion_value;
    case disp_by_per_1000: return HitsPer1000(d.hits, d.words_in_file);
    case disp_by_first_plot_entry:
      // Sorting by percentage makes texts of different length comparable: a first hit at word 50
      // of 200 gives 25 and comes after one at word 100 of 1000, which gives 10. A row without
      // points counts as 0.
      return static_cast<float>(PositionPercent(points ? points->FirstPlot() : 0, d.words_in_file));
    case disp_by_last_plot_entry:
      return static_cast<float>(PositionPercent(points ? points->LastPlot() : 0, d.words_in_file));
    default: return 0;
  }
}

// Each routine compares an item with a base value that SetBase stored beforehand. A key handled
// here must therefore fill the matching base_compare field there. The routines capture this, so
// they must not outlive the list.
datamodel::TQMBaseListSortCompare TConcPlotList::RoutineFor(TDispersionSort key) {
  const auto row_of = [](TQMBaseListObject* item) -> const TConcordancePlotEntry& {
    return *static_cast<TConcordancePlotEntry*>(item);
  };
  switch (key) {
    case disp_by_filename:
      return [this, row_of](TQMBaseListObject* item) {
        return platform::CompareStringW(LCID(), platform::kCompareIgnoreCase, FilenameWithSW(row_of(item).data),
                                        base_compare_widestring);
      };
    case disp_by_words_in_file:
      return [this, row_of](TQMBaseListObject* item) { return IntegerComparison(row_of(item).data.words_in_file); };
    case disp_by_hits:
      return [this, row_of](TQMBaseListObject* item) { return IntegerComparison(row_of(item).data.hits); };
    case disp_by_set: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
    // The remaining keys share one float comparison through SortValueOf, and SetBase sends them
    // down the same path. A key that SortValueOf doesn't know gives 0 for every row, so all rows
    // compare equal.
    default:
      return [this, row_of, key](TQMBaseListObject* item) { return FloatComparison(SortValueOf(key, row_of(item))); };
  }
}

void TConcPlotList::SetSort(TDispersionSort to_) {
  // The key and the routine are always set together. SetBase picks the base value by fcurrentsort,
  // so a routine for another key would compare against a value left over from an earlier sort.
  fcurrentsort = to_;
  SortSettings.mainsorts[0] = RoutineFor(to_);
}

void TConcPlotList::SetBase(TQMBaseListObject* p, datamodel::TSortLevel) {
  const auto& row = *static_cast<TConcordancePlotEntry*>(p);
  switch (fcurrentsort) {
    case disp_by_filename: base_compare_widestring = FilenameWithSW(row.data); break;
    case disp_by_words_in_file: base_compare_int = row.data.words_in_file; break;
    case disp_by_hits: base_compare_int = row.data.hits; break;
    // The category key is found through compare_ID_base rather than from the row p, so that has to
    // be set before this call.
    case disp_by_set: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    default: base_compare_float = SortValueOf(fcurrentsort, row); break;
  }
}

void TConcPlotList::EnsureAlphabeticalAscendingSort() {
  SetMainSortAlphabetical(true);
  SetSort(disp_by_filename);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

// ---- Streams ---------------------------------------------------------------------------------

bool TConcPlotList::SaveToStream(platform::TStream& s) {
  return SaveWithOverallRow(s, *OverallPlotEntry, kMinimumVersion);
}

bool TConcPlotList::ReadFromStream(platform::TStream& s) {
  bool result = TQMPlottingList::ReadFromStream(s);
  if (!result) return false;
  if (VersionNumber() > kFirst52ByteVersion) {
    // The stream holds the rows, then the overall row, then the plot settings, and each part is
    // read only if the version has it. A list of version 18 has an overall row but no settings;
    // one of version 12 has neither.
    result = OverallPlotEntry->ReadFromStream(s, OperatingInUnicode());
    // Set whatever the stream held, because display and computed columns rely on this flag to tell
    // the overall row from the others.
    OverallPlotEntry->data.IsOverallEntry = true;
  }
  if (result && VersionNumber() > kFirstSearchWordLabelVersion) result = ReadPlotSettings(s);
  return result;
}

}  // namespace qm::concordance
