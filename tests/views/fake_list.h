// A small result list for the grid tests: each entry has a word with a
// prefix and suffix, a frequency, a share in per cent, the positions of
// its hits in a text (a dispersion plot) and a date. Marks, matches,
// joins and deletions come from the list's own operations.
#pragma once

#include <string>
#include <vector>

#include "tests/datamodel/main_word_entry.h"

namespace qm::views::testing {

class TFakeEntry : public datamodel::testing::TMainWordEntry {
public:
  using TMainWordEntry::TMainWordEntry;

  std::u16string prefix;
  std::u16string suffix;
  int32_t freq = 0;
  float share = 0;
  std::vector<int64_t> positions;
  int32_t text_length = 0;
  double date = 0;
};

// Grid columns: 0 row number, 1 word, 2 frequency, 3 share (2 decimals),
// 4 plot, 5 date.
class TFakeList : public datamodel::TQMBaseDataClass {
public:
  enum : int16_t { kWord = 1, kFreq = 2, kShare = 3, kPlot = 4, kDate = 5, kColumns = 6 };

  explicit TFakeList(platform::list_type type = platform::list_type::NoList, int32_t columns = kColumns)
      : TQMBaseDataClass(datamodel::EntriesClassOf<TFakeEntry>(), 0, type, true, 1252, 1033, 0) {
    datamodel::testing::FindByMainWord(*this);
    const char16_t* captions[] = {u"N", u"Word", u"Freq.", u"%", u"Plot", u"Date"};
    for (int16_t c = 0; c < columns; ++c) {
      datamodel::grid_head_type32 h;
      h.visible = true;
      h.width = 80;
      h.data_column = c;
      h.caption = c < kColumns ? captions[c] : u"Extra";
      h.hint = h.caption + u" hint";
      h.help_context = 100 + c;
      h.is_numeric = c == kFreq || c == kShare;
      h.decimals = c == kShare ? 2 : 0;
      h.alignment = c == kWord ? 1 : c == kPlot ? 0 : 2;
      h.text_colour = 0x000000;
      h.back_colour = 0xFFFFFF;
      GridHeadings().AddOne(h);
    }
  }

  TFakeEntry& AddEntry(const std::u16string& word, int32_t freq) {
    TFakeEntry& e = Entry(AddWordEntry(word));
    e.freq = freq;
    return e;
  }
  TFakeEntry& Entry(int32_t i) { return *static_cast<TFakeEntry*>(GetItem(i)); }

  int32_t OverallCount() const override { return overall_rows; }

  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives kind,
                                               bool textOnly) override {
    datamodel::drawgrid_data_rec rec = TQMBaseDataClass::DrawgridDataRec(ACol, ARow, kind, textOnly);
    ++records_asked;
    if (ARow < 0 || ARow >= Count() || ACol == 0) return rec;
    const TFakeEntry& e = Entry(ARow);
    switch (rec.cell_column) {
      case kWord:
        rec.text = MainWordAsString(ARow);
        rec.prefix = e.prefix;
        rec.suffix = e.suffix;
        break;
      case kFreq:
        rec.data_kind = datamodel::TDataKind::WholeNumber;
        rec.value = static_cast<float>(e.freq);
        break;
      case kShare:
        rec.data_kind = datamodel::TDataKind::Decimal;
        rec.value = e.share;
        break;
      case kPlot:
        rec.data_kind = datamodel::TDataKind::PlotData;
        rec.plot_data = e.positions;
        rec.plot_hits = e.text_length;
        break;
      case kDate:
        rec.data_kind = datamodel::TDataKind::Date;
        rec.julian_date = e.date;
        break;
      default:
        break;
    }
    return rec;
  }

  int32_t overall_rows = 0;
  int records_asked = 0;
};

}  // namespace qm::views::testing
