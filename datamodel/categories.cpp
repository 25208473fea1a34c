// The list's side of categories: reading and writing an entry's
// annotations, colour categorising by condition pairs, and the number of a
// new Set column.
#include <cmath>

#include "datamodel/base_data_class.h"
#include "datamodel/base_list.h"
#include "datamodel/errors.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/text/case_mapping.h"

namespace qm::datamodel {

namespace {

// Reads, writes and clears the colour and text annotations of list entries, and colours entries
// that meet condition pairs. The accessors go through a check that raises on a bad index but can
// still hand back null, so callers test the pointer before using it. A categorising run copies an
// entry's values into the condition records, tests the pairs, then writes the mixed colour to the
// predefined Set column. The records are scratch space reused from row to row, so they must be
// filled before the pairs are tested.
TQMBaseListObject* CheckedEntry(const TQMBaseDataClass& list, int32_t index) {
  if (index < 0 || index >= list.Count())
    RaiseIndexError("trying to get data index %d (Count = %d)", index, list.Count());
  return list.GetItem(index);
}

// Fills the record's working values from entry b of the list. Tests on
// text read the entry's text even in a numeric column.
void TakeEntryValues(const TQMBaseDataClass& list, int32_t b, const TQMBaseListObject& entry,
                     TColourCategoryRec& rec) {
  if (rec.data_numerical) rec.n_actual = entry.GetAValueAsSingle(b, rec.data_column);
  rec.s_actual = list.GetAWordAsString(b, rec.data_column);
  // Upper-casing comes before the span is cut, so the neighbour word is looked for in the
  // upper-cased text; the sought text itself is not changed here.
  if ((rec.seek_low_flags & kCategoryCaseSensitive) == 0) rec.s_actual = platform::WinUpperCased(rec.s_actual, list.LCID());
  if (rec.how >= cc_near_both_sides && rec.how <= cc_near_right_side)
    rec.s_actual = NeighbourSpanText(rec.how, rec.s_actual, rec.neighbour_word, rec.neighbour_flags,
                                     entry.ThisListsConcordanceMidpoint(), rec.word_span, list.LCID());
}

// The pairs the records' current values meet, each counted in found.
std::vector<TConditionsMetRec> ConditionPairsMet(TColourCategoryRecArrayArray& condits, uint32_t lcid) {
  std::vector<TConditionsMetRec> met;
  for (std::size_t j = 0; j < condits.size(); ++j) {
    TColourCategoryRecArray& pair = condits[j];
    const std::array<bool, 2> results = {pair[cct_FIRST].InUse() && ConditionMet(pair[cct_FIRST], lcid),
                                         pair[cct_SECOND].InUse() && ConditionMet(pair[cct_SECOND], lcid)};
    if (!PairConditionMet(pair, results)) continue;
    met.push_back({static_cast<int32_t>(j), pair[cct_FIRST].colour});
    // The count grows as a side effect, so a second call for the same entry would count it twice.
    ++pair[cct_FIRST].found;
  }
  return met;
}

}  // namespace

TStringColumnAndColourRec TQMBaseDataClass::GetACategoryAndColour(int32_t index, int32_t col) const {
  const TQMBaseListObject* entry = CheckedEntry(*this, index);
  return entry == nullptr ? TStringColumnAndColourRec{} : entry->GetCategory(col);
}

TColor TQMBaseDataClass::GetACategoryColour(int32_t index, int32_t col) const {
  return GetACategoryAndColour(index, col).background_colour;
}

std::u16string TQMBaseDataClass::GetACategoryString(int32_t index, int32_t col) const {
  return GetACategoryAndColour(index, col).text;
}

std::u16string TQMBaseDataClass::GetACategoryAndColourString(int32_t index, int32_t col) const {
  const TStringColumnAndColourRec rec = GetACategoryAndColour(index, col);
  // No separator is put between the parts: text "A" with colour 255 gives "A255".
  return rec.text + platform::IntToDecStr(rec.background_colour);
}

void TQMBaseDataClass::SetACategoryAndColour(int32_t index, const TStringColumnAndColourRec& rec) {
  TQMBaseListObject* entry = CheckedEntry(*this, index);
  SetModified(true);
  if (entry != nullptr) entry->SetCategory(rec);
}

void TQMBaseDataClass::SetACategoryColour(int32_t index, int32_t col, TColor colour) {
  TQMBaseListObject* entry = CheckedEntry(*this, index);
  SetModified(true);
  if (entry != nullptr) entry->SetCategoryColour(colour, col);
}

void TQMBaseDataClass::SetACategoryString(int32_t index, int32_t col, const std::u16string& text) {
  TQMBaseListObject* entry = CheckedEntry(*this, index);
  SetModified(true);
  if (entry != nullptr) entry->SetCategoryString(text, col);
}

bool TQMBaseDataClass::ClearACategory(int32_t index, int32_t col) {
  TQMBaseListObject* entry = CheckedEntry(*this, index);
  if (entry == nullptr || !entry->PrivateObjExists()) return false;
  TPrivateSetCols& annotations = entry->PrivateObj()->annotations;
  const int32_t i = annotations.IndexOfColumn(col);
  if (i < 0) return false;
  TStringColumnAndColourRec& annotation = annotations.Item(i);
  // A colour of 0 or below with no text already counts as blank: the result is false and the list
  // is not marked modified.
  if (annotation.background_colour <= 0 && annotation.text.empty()) return false;
  annotation.background_colour = 0;
  annotation.text.clear();
  SetModified(true);
  return true;
}

int32_t TQMBaseDataClass::ClearCategories(int32_t col) {
  int32_t cleared = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    cleared += ClearACategory(i, col) ? 1 : 0;
  }
  return cleared;
}

int32_t TQMBaseDataClass::ColourCategorise(TColourCategoryRecArrayArray& condits) {
  const int32_t n = Count();
  const int32_t set_column = platform::PredefinedSetColumnNumber(ListType());
  for (TColourCategoryRecArray& pair : condits) pair[cct_FIRST].found = 0;
  for (int32_t r = 0; r < n; ++r) {
    platform::MyYieldProcess();
    // Stopping here returns 0, but colours already set and counts already made stay, and the
    // percentages are not brought up to date.
    if (platform::panic_mode != 0) return 0;
    if (condits.empty()) continue;
    // Row r is mapped to entry b; values are read from b and the colour is written to b, not r.
    const int32_t b = ConvertedForFrequency(r, BaseGridKind);
    if (b < 0 || b >= n || GetItem(b) == nullptr) continue;
    const TQMBaseListObject& entry = *GetItem(b);
    for (TColourCategoryRecArray& pair : condits)
      for (TColourCategoryRec& rec : pair)
        if (rec.InUse()) TakeEntryValues(*this, b, entry, rec);
    const std::vector<TConditionsMetRec> met = ConditionPairsMet(condits, LCID());
    // Without a Set column the pairs are still counted, since the call above did that; just the
    // colouring is skipped.
    if (met.empty() || set_column < 0) continue;
    // Colours are folded in pair order, so later ones weigh more: with three pairs met, the last
    // gives half and the first two a quarter each, before rounding.
    TColor colour = met.front().colour;
    for (std::size_t k = 1; k < met.size(); ++k) colour = MixedCategoryColour(colour, met[k].colour);
    SetACategoryColour(b, set_column, colour);
  }
  int32_t total = 0;
  for (TColourCategoryRecArray& pair : condits) {
    TColourCategoryRec& first = pair[cct_FIRST];
    // The share is of all n rows, including those skipped above: 50 found in 200 gives 25. An
    // empty list gives 0 instead of dividing by zero.
    first.found_percent = n > 0 ? static_cast<float>(first.found) * 100.0f / static_cast<float>(n) : 0.0f;
    // An entry that meets two pairs adds 2 here, so the total can exceed the number of entries.
    total += first.found;
  }
  return total;
}

int32_t TQMBaseList::NewSetColumnAddedNum() {
  // A predefined Set column takes number 1, so with it and two added Set columns the count is 3
  // and the new column gets 4.
  int32_t n = platform::PredefinedSetColumnNumber(ListType()) >= 0 ? 1 : 0;
  const TGridHeaderList& headings = GridHeadings();
  for (int32_t i = headings.NonExtraComputedColumns() + 1; i < headings.Count(); ++i) {
    const grid_head_type32 h = headings.GetHeading(i);
    if (h.is_extra && h.is_set_column) ++n;
  }
  // Marked last, so that nothing above can leave the list busy.
  SetListBusy(true);
  return n + 1;
}

}  // namespace qm::datamodel
