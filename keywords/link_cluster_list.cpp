// Link-cluster rows and their list; see link_cluster_list.h.
#include "keywords/link_cluster_list.h"

#include "concordance/grid_cells.h"
#include "keywords/main_word_finds.h"
#include "platform/rt/strings.h"

namespace qm::keywords {

using datamodel::TQMBaseListObject;
using datamodel::TSortLevel;

namespace {

const TKWLinkClusterEntry& ClusterRow(TQMBaseListObject* item) { return *static_cast<TKWLinkClusterEntry*>(item); }

}  // namespace

std::u16string ClusterFormattedByDistance(const std::u16string& chunk1, const std::u16string& chunk2,
                                          int32_t distance) {
  // This branch also keeps distance - 1 from going negative, which as an unsigned length would be
  // enormous. A distance of 3 passes it and gives two full stops: "alpha [..] beta".
  if (distance <= 1) return chunk1 + u" " + chunk2;
  return chunk1 + u" [" + std::u16string(static_cast<std::size_t>(distance - 1), u'.') + u"] " + chunk2;
}

std::u16string ClusterAsConcordanceSW(const std::u16string& cluster) {
  const std::size_t open = cluster.find(u" [");
  const std::size_t close = open == std::u16string::npos ? open : cluster.find(u"] ", open);
  // A phrase without a complete gap, such as two adjacent words joined by one space, is returned
  // unchanged.
  if (open == std::u16string::npos || close == std::u16string::npos) return cluster;
  std::u16string text = cluster.substr(0, open);
  // Starts after the two characters of " [" and stops before the closing bracket; characters other
  // than full stops are dropped. "alpha [..] beta" becomes "alpha *  * beta" here, with a double
  // space between the stars.
  for (std::size_t i = open + 2; i < close; ++i)
    if (cluster[i] == u'.') text += u" * ";
  text += cluster.substr(close + 2);
  // Neighbouring stars each bring their own spaces, so double spaces are cut to one, giving "alpha
  // * * beta". Searching again from the start also reduces longer runs, including any inside the
  // words themselves.
  for (std::size_t at = text.find(u"  "); at != std::u16string::npos; at = text.find(u"  ")) text.erase(at, 1);
  return text;
}

// ---- The row -----------------------------------------------------------------------

TKWLinkClusterEntry::TKWLinkClusterEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TKWLinkClusterEntry::TKWLinkClusterEntry(datamodel::TQMBaseDataClass* AParent, TKWLinkClusterRec d,
                                         bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {
  SetData(std::move(d));
}

// The one place where the record changes: the stored word is rebuilt from the phrase each time, so
// finds and sorts never work on an old phrase. Building it after the move matters, because d no
// longer holds the phrase by then.
void TKWLinkClusterEntry::SetData(TKWLinkClusterRec d) {
  data = std::move(d);
  fMainWord = datamodel::TStoredWord(data.cluster);
}

void TKWLinkClusterEntry::ClearData() {
  TQMBaseListObject::ClearData();
  SetData({});
}

float TKWLinkClusterEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  // The row keeps no column logic of its own and asks its list, which takes the column before the
  // row, the reverse of this method's order.
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TKWLinkClusterEntry::GetAWordAsString(int32_t, int32_t ColNum, bool) const {
  return ColNum == TKWClusterList::kPhraseColumn ? data.cluster : std::u16string();
}

void TKWLinkClusterEntry::SetAWordAsString(int32_t, int32_t ColNum, const std::u16string& Value, bool) {
  // Goes through SetData so that the stored word follows the new phrase; the frequency is carried
  // over.
  if (ColNum == TKWClusterList::kPhraseColumn) SetData({Value, data.freq});
}

bool TKWLinkClusterEntry::SaveToStream(platform::TStream& Stream, bool) const {
  return platform::WriteAString(Stream, data.cluster) && platform::WriteInt32(Stream, data.freq);
}

bool TKWLinkClusterEntry::ReadFromStream(platform::TStream& Stream, bool) {
  // Read into a local record first, so a failure part way leaves the row as it was. The order of
  // the two reads must match SaveToStream.
  TKWLinkClusterRec d;
  if (!platform::ReadAString(Stream, d.cluster) || !platform::ReadInt32(Stream, d.freq)) return false;
  SetData(std::move(d));
  return true;
}

// ---- The list ------------------------------------------------------------------------

TKWClusterList::TKWClusterList(int32_t signature, uint16_t codepage, uint32_t lcid)
    : TKWWordKeyedList(datamodel::EntriesClassOf<TKWLinkClusterEntry>(), signature, true, codepage, lcid,
                       platform::list_type::KeyWordClusters, kClusterGridKind) {
  // The function captures this list's address, so it is valid only while the list lives at that
  // address.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  FindPartsOfMainWords(*this);
  SetSort(kwcluster_freq);
}

TKWClusterList::~TKWClusterList() = default;

TKWLinkClusterEntry* TKWClusterList::Entry(int32_t index) const {
  // Makes no range check of its own; ClusterData and NumericalData test the row before they call
  // it.
  return static_cast<TKWLinkClusterEntry*>(GetItem(index));
}

TKWLinkClusterRec TKWClusterList::ClusterData(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  return Entry(row)->Data();
}

const datamodel::TStoredWord& TKWClusterList::KeyWordOf(TQMBaseListObject* item) const {
  return ClusterRow(item).ThisListsMainWord();
}

// Each routine compares an item with the base value that SetBase stored for the same key, so a new
// key needs a case in both methods.
datamodel::TQMBaseListSortCompare TKWClusterList::RoutineFor(keyword_cluster_sort_system key) {
  switch (key) {
    case kwcluster_cluster: return [this](TQMBaseListObject* item) { return CompareKeyWords(item); };
    case kwcluster_freq:
      return [this](TQMBaseListObject* item) { return IntegerComparison(ClusterRow(item).Data().freq); };
    case kwcluster_customsort: return [this](TQMBaseListObject* item) { return CompareCustomKeys(item); };
    case kwcluster_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  return nullptr;
}

void TKWClusterList::SetSort(keyword_cluster_sort_system key) {
  // Recorded together with the routine, because SetBase picks the base value from this array; if
  // the two differed, items would be compared with the wrong base.
  fcurrentsort[0] = key;
  // False leaves the main level's direction as it stands; it does not make it descending.
  InstallLevel(0, RoutineFor(key), false);
  // Many phrases can share a frequency, so ties are put in ascending phrase order at the second
  // level. The other keys leave that level as it was.
  if (key == kwcluster_freq) {
    fcurrentsort[1] = kwcluster_cluster;
    InstallLevel(1, RoutineFor(kwcluster_cluster), true);
  }
  SortSettings.main_sort_is_alphabetical = key == kwcluster_cluster || key == kwcluster_customsort;
}

void TKWClusterList::BeforeSort() {
  TKWWordKeyedList::BeforeSort();
  // Tested before each sort rather than in SetSort, so custom sort strings given after the key was
  // chosen still take effect. It changes both the recorded key and the routine, and does not
  // change them back.
  SortTextsInCustomOrder(fcurrentsort, kwcluster_cluster, kwcluster_customsort);
}

void TKWClusterList::SetBase(TQMBaseListObject* p, TSortLevel SortStage) {
  const TKWLinkClusterEntry& row = ClusterRow(p);
  // Stored whatever the key is, which is all that the plain phrase sort needs. The custom and
  // category keys share one base string, so it holds the value for only one level at a time.
  base_compare_pointer = row.ThisListsMainWord();
  switch (fcurrentsort[SortStage]) {
    case kwcluster_freq: base_compare_int = row.Data().freq; break;
    case kwcluster_customsort: base_compare_widestring = CustomSortKey(row.ThisListsMainWord()); break;
    case kwcluster_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    case kwcluster_cluster: break;
  }
}

void TKWClusterList::EnsureAlphabeticalAscendingSort() {
  SortSettings.main_sort_is_alphabetical = true;
  // SetSort does not touch the main level's direction, so a list that was descending by frequency
  // would stay descending without the toggling that follows.
  SetSort(kwcluster_cluster);
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

float TKWClusterList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 0;
  switch (ACol) {
    case kRowColumn: return static_cast<float>(ARow + 1);
    case kPhraseColumn: return 1;
    // A float holds whole numbers exactly only up to 16,777,216, so larger frequencies may come
    // out rounded.
    case kFreqColumn: return static_cast<float>(Entry(ARow)->Data().freq);
    default:
      return concordance::ComputedColumnValue(*this, platform::list_type::KeyWordClusters, ACol, ARow);
  }
}

void TKWClusterList::FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) {
  // Only the phrase and the columns from kFirstExtraColumn on get text here; for the row number
  // and frequency columns the record is left untouched.
  const int32_t c = rec.cell_column;
  if (c == kPhraseColumn)
    rec.text = Entry(row)->Data().cluster;
  else if (c >= kFirstExtraColumn)
    rec.text = GetACategoryString(row, c);
}

}  // namespace qm::keywords
