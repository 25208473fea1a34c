// What grids and word clouds see of a key-words database.
#include <algorithm>

#include "concordance/grid_cells.h"
#include "keywords/kw_database.h"

namespace qm::keywords {
namespace {
constexpr char16_t kShownWordSeparator = u'\u00B7';
}  // namespace

float TKWDBList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 0;
  const TKWDBEntry& entry = *Entry(ARow);
  switch (ACol) {
    case kRowColumn: return static_cast<float>(ARow + 1);
    case kTextsColumn: return static_cast<float>(entry.data.n_files);
    case kTextsPercentColumn:
      // The lower bound of 1 avoids dividing by zero while the database has no texts. An entry in
      // 30 of 120 texts gives 25.
      return static_cast<float>(entry.data.n_files * 100.0 / std::max(1, fSettings.texts_in_database()));
    case kOverallFreqColumn: return static_cast<float>(entry.data.overall_freq);
    case kAssociatesColumn: return static_cast<float>(entry.associates().Count());
    // These columns show text, so a valid row gives a fixed 1 here.
    case kWordColumn:
    case kRelatedColumn:
    case kCategoryColumn: return 1;
    default:
      return concordance::ComputedColumnValue(*this, platform::list_type::KeyWordsDatabase, ACol, ARow);
  }
}

// Each word goes in front of those before it, as the column has always
// shown them.
std::u16string TKWDBList::RelatedOrAssociatesText(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  const TKWDBEntry& entry = *Entry(row);
  std::u16string text;
  // Words a, b and c, handed over in that order, come out as c·b·a; the first one gets no
  // separator.
  auto put_in_front = [&text](const std::u16string& word) {
    text = text.empty() ? word : word + kShownWordSeparator + text;
  };
  // The flag belongs to the whole database: once it is set, an entry without clusters shows an
  // empty cell, not its associates.
  if (fSettings.related_clusters_found()) {
    for (const std::u16string& cluster : entry.data.related_clusters.Items()) put_in_front(cluster);
    return text;
  }
  const TKWDBAssociateList& own = entry.associates();
  // The limit counts the associates looked at, not those shown, so one that is not worthy of
  // display still uses up a place. After ComputeAssociates the strongest come first.
  for (int32_t i = 0; i < std::min(own.Count(), kAssociatesShown); ++i)
    if (own.Entry(i)->WorthyOfDisplay()) put_in_front(own.Entry(i)->ThisListsMainWord().Wide());
  return text;
}

void TKWDBList::FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) {
  const int32_t c = rec.cell_column;
  // Columns that match no branch leave rec.text as the caller set it.
  if (c == kWordColumn)
    rec.text = WordOfRow(row);
  else if (c == kRelatedColumn)
    rec.text = RelatedOrAssociatesText(row);
  else if (c >= kCategoryColumn)
    rec.text = GetACategoryString(row, c);
}

datamodel::TWordFreqAndSourceNum TKWDBList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = NextCloudRow();
  // A negative row means there is no entry to give, and the datum goes back with its default
  // values.
  if (row < 0) return datum;
  datum.word = WordOfRow(row);
  datum.weight = Entry(row)->data.overall_freq;
  // Sources are numbered from 1, as in the row column, so row 0 gives 1.
  datum.source_num = row + 1;
  return datum;
}

}  // namespace qm::keywords
