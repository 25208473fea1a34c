// What grids, word clouds and lemma lists see of a key-word list: the
// numbers of its columns, its display records and its lines.
#include <cmath>

#include "concordance/grid_cells.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_keyness.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

namespace {

// part × 100 / whole, or -1 when there is no whole to take a share of.
float PercentOf(int32_t part, int32_t whole) {
  if (whole <= 0) return -1;
  // The product is taken in double because 30,000,000 × 100 would overflow int32_t. A part of 25
  // in 2,000 gives 1.25.
  return static_cast<float>(static_cast<double>(part) * 100.0 / whole);
}

void TrimTrailingBlanks(std::u16string& text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
}

}  // namespace

float TKeyWordList::NumericalData(int32_t ACol, int32_t ARow) {
  // A row outside the list gives 0, whatever the column.
  if (ARow < 0 || ARow >= Count()) return 0;
  const TKeyword_entry_rec& rec = Entry(ARow)->data;
  switch (ACol) {
    case kRowColumn: return static_cast<float>(ARow + 1);
    case kWordColumn: return 1;
    case kFreqColumn: return static_cast<float>(rec.freq_text);
    case kFreqPercentColumn: return PercentOf(rec.freq_text, Settings.TextTokens());
    case kTextsColumn: return static_cast<float>(rec.n_files);
    case kRefFreqColumn: return static_cast<float>(rec.freq_ref);
    case kRefFreqPercentColumn: return PercentOf(rec.freq_ref, Settings.ReferenceTokens());
    case kKeynessColumn: return rec.keyness;
    // Narrowed to float, a p value of 1e-60 becomes 0 here; cells take theirs from CellValue
    // instead.
    case kPValueColumn: return static_cast<float>(PValueOfKeyness(rec.keyness));
    case kLemmasColumn: {
      int64_t total = JoinedFrequency(ARow);
      // If JoinedFrequency gives 5 and the row's own frequency is 12, the cell shows 17, or 5 with
      // the setting on.
      if (!platform::GetLemmaHeadWordFreqOnly()) total += rec.freq_text;
      return static_cast<float>(total);
    }
    case kSetColumn: return 1;
    default:
      return concordance::ComputedColumnValue(*this, platform::list_type::KeyWords, ACol, ARow);
  }
}

double TKeyWordList::CellValue(int32_t ACol, int32_t ARow) {
  // The range is tested here because Entry is used directly; a bad row falls through to
  // NumericalData, which answers 0.
  if (ACol == kPValueColumn && ARow >= 0 && ARow < Count()) return PValueOfKeyness(Entry(ARow)->data.keyness);
  return NumericalData(ACol, ARow);
}

// DrawgridDataRec has already held row within the list before it calls this or FillTextCell, so
// neither checks again.
void TKeyWordList::NumericCellShown(int32_t row) { is_negative = Entry(row)->data.keyness < 0; }

void TKeyWordList::FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) {
  const int32_t c = rec.cell_column;
  const TKeyWordEntry& entry = *Entry(row);
  if (c == kWordColumn) {
    rec.prefix = entry.GetAPrefixAsString(row, c, OperatingInUnicode());
    rec.suffix = entry.GetASuffixAsWideString(row, c, OperatingInUnicode());
    rec.text = entry.ThisListsMainWordAsWideString(OperatingInUnicode());
    rec.has_prefix = !rec.prefix.empty();
    rec.has_suffix = !rec.suffix.empty();
  } else if (c == kLemmasColumn) {
    rec.text = LemmaColumnText(row);
  } else if (c >= kSetColumn) {
    // Takes the set column, 10, and the text cells of computed columns from 11 on; a text cell of
    // any other column is left empty.
    rec.text = GetACategoryString(row, c);
  }
}

// "go[12] goes[3] went[2]": the head with its frequency unless the
// settings leave it out, then each joined form with its own.
std::u16string TKeyWordList::LemmaColumnText(int32_t row) const {
  // A row without joined forms stays blank and does not show its head word alone.
  if (!HasJoinedEntries(row)) return {};
  std::u16string text;
  if (!platform::GetLemmaOmitHeadWordInWordlist())
    text = WordOfRow(row) + u"[" + platform::IntToDecStr(Entry(row)->data.freq_text) + u"] ";
  for (const datamodel::TWord_entry_String_rec& form : JoinedWordData(row))
    text += form.wd + u"[" + platform::IntToDecStr(form.freq) + u"] ";
  // Each piece above ends in a blank, so one is left over after the last.
  TrimTrailingBlanks(text);
  return text;
}

datamodel::TWordFreqAndSourceNum TKeyWordList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = NextCloudRow();
  // Past the last row the datum goes back as it was constructed, with no word set.
  if (row < 0) return datum;
  datum.word = WordOfRow(row);
  // Rounded to the nearest whole number, 24.7 giving 25; a negative keyness keeps its sign in the
  // weight.
  datum.weight = static_cast<int32_t>(std::nearbyint(Entry(row)->data.keyness));
  // Counted from 1, like the row number column: row 0 is source 1.
  datum.source_num = row + 1;
  return datum;
}

std::vector<std::u16string> TKeyWordList::LemmaListFromThisList() {
  std::vector<std::u16string> lines = TQMBaseList::LemmaListFromThisList();
  for (int32_t row = 0; row < Count(); ++row) {
    platform::MyYieldProcess();
    // Only rows with joined forms add a line to those of the base list.
    if (!HasJoinedEntries(row)) continue;
    std::u16string line = WordOfRow(row) + u" -> ";
    bool first = true;
    for (const datamodel::TWord_entry_String_rec& form : JoinedWordData(row)) {
      // The comma goes before each form but the first, so none trails. Unlike LemmaColumnText, the
      // line carries no frequencies: "go -> goes,went".
      if (!first) line += u",";
      line += form.wd;
      first = false;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qm::keywords
