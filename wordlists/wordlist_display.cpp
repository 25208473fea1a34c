// What the two word-list grids show in a cell: the word with its tag, the
// numbers of a row (lemma totals for a row with forms joined under it) and
// the forms of a lemma.
#include "wordlists/wordlist.h"

#include <cmath>

#include "platform/rt/format.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

using datamodel::drawgrid_data_rec;
using datamodel::TDataKind;

namespace {

// The tags-treatment byte of the shared text settings: 0 tags ignored,
// 2 the list is a list of tags.
uint8_t SharedTagsTreatment() { return platform::SharedTextSettings().TagsTreatment(); }

std::u16string WordAndFrequency(const std::u16string& word, int64_t f) {
  return word + platform::Format(u"[%d] ", {f});
}

std::u16string TrimmedRight(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

drawgrid_data_rec TQMWordList::DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) {
  drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  fGridKind = aGridKind;
  WordlistData(aGridKind == kFrequencyGridKind, ARow);
  if (rec.is_numeric)
    FillNumberCell(rec, rec.cell_column, ARow);
  else
    FillWordCell(rec, rec.cell_column, ARow);
  return rec;
}

void TQMWordList::FillNumberCell(drawgrid_data_rec& rec, int32_t ACol, int32_t row) {
  rec.data_kind = rec.decimals > 0 ? TDataKind::Decimal : TDataKind::WholeNumber;
  // The numbers are of the list row, whichever window asks.
  const datamodel::grid_alternatives window = fGridKind;
  fGridKind = kAlphabeticalGridKind;
  if (!HasJoinedEntries(row)) {
    rec.value = NumericalData(ACol, row);
  } else {
    const float lemma_total = NumericalData(kLemmasColumn, row);
    const int32_t running_words = HolderRunningWords();
    switch (ACol) {
      case kFrequencyColumn:
        rec.value = lemma_total;
        break;
      case kFrequencyPercentColumn:
        rec.value = running_words != 0 ? static_cast<float>(lemma_total * 100.0 / running_words) : lemma_total;
        break;
      case kTextsColumn:
      case kTextsPercentColumn:
        rec.value = Entry(row)->data.n_files == 1 ? NumericalData(ACol, row) : 0;
        break;
      default:
        rec.value = 0;
        break;
    }
  }
  fGridKind = window;
  if (rec.is_percentage && platform::GetShouldColourPercentages())
    rec.text_colour = platform::GetAPercentageColour(std::lround(rec.value));
}

void TQMWordList::FillWordCell(drawgrid_data_rec& rec, int32_t ACol, int32_t row) {
  rec.data_kind = TDataKind::Text;
  const TWordlistEntry* e = Entry(row);
  const bool unicode = OperatingInUnicode();
  if (ACol == kWordColumn) {
    const uint8_t tags_treatment = SharedTagsTreatment();
    // The accessors read the row itself, not the frequency window's row.
    const datamodel::grid_alternatives window = fGridKind;
    fGridKind = kAlphabeticalGridKind;
    rec.prefix = e->GetAPrefixAsString(row, kWordColumn, unicode);
    rec.suffix = e->GetASuffixAsWideString(row, kWordColumn, unicode);
    rec.text = e->GetAWordAsString(row, kWordColumn, unicode);
    fGridKind = window;
    rec.has_prefix = tags_treatment != 0 && !rec.prefix.empty();
    rec.has_suffix = tags_treatment != 0 && !rec.suffix.empty();
    if (tags_treatment == 2) {
      rec.text = rec.prefix;
      rec.prefix.clear();
      rec.has_prefix = false;
    }
  } else if (ACol == kLemmasColumn) {
    if (HasJoinedEntries(row)) rec.text = LemmaCellText(row);
  } else if (ACol >= kSetColumn) {
    rec.text = e->GetCategory(ACol).text;
  }
}

// "GO[12] GOES[3] WENT[2]": the head word (unless the settings omit it),
// then every form joined under it, each with its frequency.
std::u16string TQMWordList::LemmaCellText(int32_t row) {
  const TWordlistEntry* e = Entry(row);
  std::u16string text;
  if (!platform::GetLemmaOmitHeadWordInWordlist())
    text = WordAndFrequency(e->ThisListsMainWordAsWideString(OperatingInUnicode()), e->data.f);
  for (const datamodel::TWord_entry_String_rec& joined : JoinedWordData(row))
    text += WordAndFrequency(joined.wd, joined.freq);
  return TrimmedRight(std::move(text));
}

}  // namespace qm::wordlists
