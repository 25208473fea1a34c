// Concordance lines used by several tests: a holder-free list (settings and
// file names of its own) and a fully populated line.
#pragma once

#include "concordance/concordance_list.h"
#include "concordance/filename_list.h"
#include "platform/toolhub/records.h"

namespace qm::concordance::testing {

struct TListFixture {
  platform::TConcSettingsRec32 settings;
  TConcordFilenamelist filenames{1, 1252, 1033};
  TConcordanceList list{settings, filenames, 1, platform::list_type::Concordance, 0, 1252, 1033};
};

inline TSortInfoRec Pos(int16_t start, int16_t length, uint8_t barrier = 0) { return {start, length, barrier}; }

// A line "the quick brown fox jumps" with the hit "brown" at 10, every list
// filled so that each part of the line block is written.
inline TConcordEntryRec FullLine(bool unicode) {
  TConcordEntryRec d;
  d.byte_position = 4000000000u;
  d.hit_characters = 5;
  d.word_num = 3;
  d.filename_num = 1;
  d.sw_number = 1;
  d.concordance_line_mean_word_rank = 77;
  d.percent_of_file = 42;
  d.has_percent = true;
  d.ExtraConcordEntryDatNum = 2;
  d.tag_context_sort_Ptrpos = 3;
  d.midpoint = 10;
  for (int p = kFirstFixedPosition; p <= kLastFixedPosition; ++p)
    d.fixed_sort_positions[static_cast<std::size_t>(p - kFirstFixedPosition)] = Pos(static_cast<int16_t>(p - 50), 1);
  d.fixed_sort_positions[5] = Pos(0, 5, 2);
  d.tag_context_distance_from_SW = -4;
  d.sw_starts = 10;
  d.sw_finishes = 15;
  d.sw_contains_a_tag = true;
  d.spare_int = 9;
  d.conc_line_chars = 24;
  d.spare[31] = 1;
  d.textfile_date = 44000.25;
  for (std::size_t i = 0; i < d.extras.values.size(); ++i) d.extras.values[i] = static_cast<int32_t>(i * 3);
  d.other_context_words.Add(Pos(-10, 3));
  d.tag_positions_in_line.extrainfo.centre_sw_position = 10;
  d.tag_positions_in_line.Add({3, 20, 0x10, 0x20, 2});
  d.other_left_collocs.Add(Pos(-30, 4));
  d.other_left_collocs.Add(Pos(-36, 5, 1));
  d.other_right_collocs.Add(Pos(40, 2));
  if (unicode) {
    d.conc_line = datamodel::TStoredWord(std::u16string(u"the quick brown f\u00f6x jumps"));
    d.tag_context = datamodel::TStoredWord(std::u16string(u"<h1>"));
  } else {
    d.conc_line = datamodel::TStoredWord(std::string("the quick brown f\xf6x jumps"));
    d.tag_context = datamodel::TStoredWord(std::string("<h1>"));
  }
  return d;
}

}  // namespace qm::concordance::testing
