// Link rows and the link list: display, sorts and streams; see kw_links.h.
#include "keywords/kw_links.h"

#include <cstdlib>

#include "concordance/grid_cells.h"
#include "keywords/main_word_finds.h"
#include "platform/rt/strings.h"
#include "platform/text/collation.h"
#include "wordlists/stored_word_stream.h"

namespace qm::keywords {

using datamodel::TQMBaseListObject;
using datamodel::TSortLevel;

namespace {

// The cast is unchecked: it holds because the list is built with TKWLinkEntry as its entry class.
const TKWLinkEntry& LinkRow(TQMBaseListObject* item) { return *static_cast<TKWLinkEntry*>(item); }

// Fills values to the size it already has, so the caller reads the count and resizes first. After
// a failure the values are partly filled.
bool ReadInt32Array(platform::TStream& s, std::vector<int32_t>& values) {
  for (int32_t& v : values)
    if (!platform::ReadInt32(s, v)) return false;
  return true;
}

bool WriteInt32Array(platform::TStream& s, const std::vector<int32_t>& values) {
  for (int32_t v : values)
    if (!platform::WriteInt32(s, v)) return false;
  return true;
}

}  // namespace

// ---- The row -----------------------------------------------------------------------

TKWLinkEntry::TKWLinkEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TKWLinkEntry::TKWLinkEntry(datamodel::TQMBaseDataClass* AParent, TKWLink_entry_rec d, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode), data(std::move(d)) {}

void TKWLinkEntry::ClearData() {
  TQMBaseListObject::ClearData();
  data = TKWLink_entry_rec{};
}

void TKWLinkEntry::ConvertToUnicode(uint32_t cp) {
  if (!data.w.IsUnicode()) data.w = BaseConvertedToUnicode(cp, data.w);
}

// The parent takes the column before the row, the reverse of the order here. A row without a
// parent gives 0.
float TKWLinkEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TKWLinkEntry::GetAWordAsString(int32_t, int32_t ColNum, bool) const {
  if (ColNum != TKWLinkList::kWordColumn) return {};
  return DataPointerToString(data.w, Parent() != nullptr ? Parent()->Codepage : 1252);
}

void TKWLinkEntry::SetAWordAsString(int32_t, int32_t ColNum, const std::u16string& Value, bool) {
  if (ColNum == TKWLinkList::kWordColumn) data.w = NewStoredWord(Value);
}

// The partners are written as the rows their plot rows now stand at, the
// rows the plot list is saved in.
bool TKWLinkEntry::SaveToStream(platform::TStream& Stream, bool) const {
  const int32_t n = static_cast<int32_t>(data.integer_links.size());
  std::vector<int32_t> partner_rows = data.integer_links;
  // Only the copy is renumbered, so the row in memory keeps its partner numbers. A row whose
  // parent is not a link list writes them as they stand.
  if (const auto* list = dynamic_cast<const TKWLinkList*>(Parent()))
    for (int32_t& partner : partner_rows) partner = list->Plots().RowOfPartner(partner);
  if (!platform::WriteInt32(Stream, -std::abs(data.hits))) return false;
  // The one count n serves both arrays, so integer_strengths must be as long as integer_links.
  return wordlists::WriteStoredWord(Stream, data.w) && platform::WriteInt32(Stream, n) &&
         WriteInt32Array(Stream, partner_rows) && WriteInt32Array(Stream, data.integer_strengths);
}

bool TKWLinkEntry::ReadFromStream(platform::TStream& Stream, bool use_Unicode) {
  // Everything is read into d and moved to data at the end, so a failed read leaves the row as it
  // was. INT32_MIN is refused because std::abs cannot represent its positive value.
  TKWLink_entry_rec d;
  int32_t n = 0;
  if (!platform::ReadInt32(Stream, d.hits) || d.hits == INT32_MIN ||
      !wordlists::ReadStoredWord(Stream, use_Unicode, d.w) || !platform::ReadInt32(Stream, n))
    return false;
  // The sign of the hits tells the layout: -12 with n 3 is followed by three partners and three
  // strengths, 24 bytes in all, while 12 has the partners alone and the strengths stay 0.
  const bool strengths_follow = d.hits < 0;
  const int64_t bytes_per_partner = strengths_follow ? 8 : 4;
  // The count is checked against the bytes left before anything is allocated, so a damaged one
  // cannot ask for a huge array: 20 bytes left allow 2 partners with strengths or 5 without.
  if (n < 0 || n > Stream.Remaining() / bytes_per_partner) return false;
  d.integer_links.resize(static_cast<std::size_t>(n));
  d.integer_strengths.resize(static_cast<std::size_t>(n));
  if (!ReadInt32Array(Stream, d.integer_links)) return false;
  if (strengths_follow && !ReadInt32Array(Stream, d.integer_strengths)) return false;
  d.hits = std::abs(d.hits);
  data = std::move(d);
  return true;
}

// ---- The list ------------------------------------------------------------------------

TKWLinkList::TKWLinkList(int32_t signature, uint16_t codepage, uint32_t lcid, TKWPlotList& plots)
    : TKWWordKeyedList(datamodel::EntriesClassOf<TKWLinkEntry>(), signature, true, codepage, lcid,
                       platform::list_type::KeyWordLinks, kLinkGridKind),
      fPlots(plots) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  FindPartsOfMainWords(*this);
  SetSort(kwlink_KW);
}

TKWLinkList::~TKWLinkList() = default;

TKWLinkEntry* TKWLinkList::Entry(int32_t index) const { return static_cast<TKWLinkEntry*>(GetItem(index)); }

// Returns a copy, and an empty record for a row out of range; Entry itself makes no such check.
TKWLink_entry_rec TKWLinkList::LinkData(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  return Entry(row)->data;
}

std::u16string TKWLinkList::PartnerWord(int32_t partner) const {
  // A partner is not a row number: the plot list turns it into the row it stands at now, so the
  // word stays right after that list is sorted again.
  return fPlots.WordOfRow(fPlots.RowOfPartner(partner));
}

// Takes the first partner as the strongest, so integer_links must be kept strongest first.
std::u16string TKWLinkList::StrongestPartnerWord(const TKWLinkEntry& row) const {
  return row.data.integer_links.empty() ? std::u16string() : PartnerWord(row.data.integer_links.front());
}

const datamodel::TStoredWord& TKWLinkList::KeyWordOf(TQMBaseListObject* item) const {
  return LinkRow(item).data.w;
}

// ---- Sorting -------------------------------------------------------------------------------

datamodel::TQMBaseListSortCompare TKWLinkList::RoutineFor(keyword_link_sort_system key) {
  // Each routine compares an item with the base value SetBase stored for the same key. A new key
  // needs a case in both switches, or it is compared with a value left from another.
  switch (key) {
    case kwlink_KW: return [this](TQMBaseListObject* item) { return CompareKeyWords(item); };
    case kwlink_hits: return [this](TQMBaseListObject* item) { return IntegerComparison(LinkRow(item).data.hits); };
    case kwlink_nLinks:
      return [this](TQMBaseListObject* item) {
        return IntegerComparison(static_cast<int32_t>(LinkRow(item).data.integer_links.size()));
      };
    case kwlink_first_word:
      return [this](TQMBaseListObject* item) {
        return platform::CompareStringW(LCID(), platform::kCompareIgnoreCase, StrongestPartnerWord(LinkRow(item)),
                                        base_compare_widestring);
      };
    case kwlink_customsort: return [this](TQMBaseListObject* item) { return CompareCustomKeys(item); };
    case kwlink_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  return nullptr;
}

void TKWLinkList::SetSort(keyword_link_sort_system key) {
  fcurrentsort[0] = key;
  InstallLevel(0, RoutineFor(key), false);
  // Hits, number of links and first partner word can tie, so the key word orders the rows within
  // them: two rows with 5 hits stand in key-word order. The other keys use one level.
  const bool one_level = key == kwlink_KW || key == kwlink_customsort || key == kwlink_category;
  if (!one_level) {
    fcurrentsort[1] = kwlink_KW;
    InstallLevel(1, RoutineFor(kwlink_KW), true);
  }
  SortSettings.main_sort_is_alphabetical = one_level;
}

void TKWLinkList::BeforeSort() {
  TKWWordKeyedList::BeforeSort();
  SortTextsInCustomOrder(fcurrentsort, kwlink_KW, kwlink_customsort);
}

void TKWLinkList::SetBase(TQMBaseListObject* p, TSortLevel SortStage) {
  const TKWLinkEntry& row = LinkRow(p);
  // Set whatever the key is, which is why kwlink_KW needs nothing more in the switch.
  base_compare_pointer = row.data.w;
  // The stage picks the key, so at the second level the base is made for the key word and not for
  // the main sort.
  switch (fcurrentsort[SortStage]) {
    case kwlink_hits: base_compare_int = row.data.hits; break;
    case kwlink_nLinks: base_compare_int = static_cast<int32_t>(row.data.integer_links.size()); break;
    case kwlink_first_word: base_compare_widestring = StrongestPartnerWord(row); break;
    case kwlink_customsort: base_compare_widestring = CustomSortKey(row.data.w); break;
    case kwlink_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
    case kwlink_KW: break;
  }
}

// ---- Display ---------------------------------------------------------------------------

float TKWLinkList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 0;
  const TKWLink_entry_rec& d = Entry(ARow)->data;
  switch (ACol) {
    // Rows count from 0 and are shown from 1. As a float holds whole numbers exactly only up to
    // 16,777,216, larger values may be rounded.
    case kRowColumn: return static_cast<float>(ARow + 1);
    case kPartnersColumn: return static_cast<float>(d.integer_links.size());
    case kHitsColumn: return static_cast<float>(d.hits);
    case kWordColumn:
    case kPartnerWordsColumn: return 1;
    default:
      return concordance::ComputedColumnValue(*this, platform::list_type::KeyWordLinks, ACol, ARow);
  }
}

void TKWLinkList::FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) {
  const int32_t c = rec.cell_column;
  const TKWLinkEntry& entry = *Entry(row);
  if (c == kWordColumn) {
    rec.text = entry.GetAWordAsString(row, c, true);
  } else if (c == kPartnerWordsColumn) {
    const std::vector<int32_t>& partners = entry.data.integer_links;
    // Goes from the last partner to the first: partners stored as A, B, C are shown as "C,B,A",
    // with the one StrongestPartnerWord takes at the end. The comma test relies on rec.text being
    // empty at the start.
    for (auto it = partners.rbegin(); it != partners.rend(); ++it) {
      if (!rec.text.empty()) rec.text += u",";
      rec.text += PartnerWord(*it);
    }
  } else if (c >= kFirstExtraColumn) {
    rec.text = GetACategoryString(row, c);
  }
}

}  // namespace qm::keywords
