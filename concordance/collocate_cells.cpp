// The cells of the collocate list: the collocate with its prefix and
// suffix, the search word it was counted with, the category, and numbers
// that a row with forms joined under it shows as its lemma values.
#include "concordance/collocate_compute.h"
#include "concordance/derived_lists.h"
#include "concordance/derived_row_of.h"
#include "concordance/grid_cells.h"
#include "platform/text/case_mapping.h"

namespace qm::concordance {

namespace {

constexpr int32_t kCollocateColumn = 1;
constexpr int32_t kCollocateCategoryColumn = 4;
constexpr int32_t kLemmatisedSearchWord = -99;

}  // namespace

bool TCollocateList::ShowsLemmaValues(const TCollocateEntryRec32& d) const {
  return fSettings.LemmaTotals() && d.lemma_total > 0;
}

datamodel::drawgrid_data_rec TCollocateList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                             datamodel::grid_alternatives aGridKind, bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell) return rec;
  const TCollocateEntry* entry = DerivedRowOf<TCollocateEntry>(*this, ARow);
  if (entry == nullptr) return rec;
  const TCollocateEntryRec32& d = entry->data;
  const int32_t column = rec.cell_column;
  if (rec.is_numeric) {
    SetColouredNumericCell(rec, CollocateValue(*this, column, ARow, !ShowsLemmaValues(d)));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  switch (column) {
    case kCollocateColumn:
      rec.text = d.collocate;
      rec.prefix = d.prefix;
      rec.suffix = d.suffix;
      rec.has_prefix = !d.prefix.empty();
      rec.has_suffix = !d.suffix.empty();
      break;
    case kCollocateSearchWordColumn:
      if (d.sw_number == kLemmatisedSearchWord) break;
      if (d.sw_number >= 0 && !d.lemmatised)
        rec.text = platform::LowerCased(d.search_word, LCID());
      else
        rec.text = u"(" + platform::LowerCased(AllSearchWords ? AllSearchWords() : d.search_word, LCID()) + u")";
      break;
    case kCollocateCategoryColumn: rec.text = entry->GetCategory(kCollocateCategoryColumn).text; break;
    default: break;
  }
  return rec;
}

}  // namespace qm::concordance
