// one_text_stats_rec: the statistics of one text (or of a whole set of
// texts), as every word-list and key-word file stores them: 328 bytes
// written field by field, then the file name as a counted string.
//
//   offset   0  count, mean, sd   tokens used (the count); mean and sd merged only
//   offset  12  count, mean, sd   sentences (count, mean length, sd)
//   offset  24  count, mean, sd   paragraphs
//   offset  36  count, mean, sd   headings
//   offset  48  count, mean, sd   sections
//   offset  60  int32             tokens in the text
//   offset  64  int32             stop-list tokens removed
//   offset  68  int32             stop-list types removed
//   offset  72  int32             numbers removed
//   offset  76  int32             types
//   offset  80  int32             standardised type/token basis (tokens per chunk)
//   offset  84  int32             sum of running words used in the list
//   offset  88  double            date of the text (Julian form)
//   offset  96  byte              the text still exists (97..99 zero)
//   offset 100  int32             text size in bytes
//   offset 104  count, mean, sd   standardised type/token ratio: chunks, mean, sd
//   offset 116  51 x int32        word-length counts (index 1..50; 0 unused)
//   offset 320  4 bytes           zero
//   offset 324  int32             folder index in the list's folder list (-1 none)
// A triple is int32 count, float mean, float sd.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/maths/text_stats.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

struct one_text_stats_rec {
  static constexpr int32_t kStoredSize = 328;
  static constexpr int kWordLengths = 51;  // lengths 1..50; slot 0 unused

  platform::TCountMeanSD tokens_used;  // count = running words counted in the list
  platform::TCountMeanSD sentences;
  platform::TCountMeanSD paragraphs;
  platform::TCountMeanSD headings;
  platform::TCountMeanSD sections;
  int32_t tokens = 0;
  int32_t stoplist_tokens_removed = 0;
  int32_t stoplist_types_removed = 0;
  int32_t numbers_removed = 0;
  int32_t types = 0;
  int32_t sttr_basis = 0;
  int32_t sum_of_running_words_used = 0;
  double date = 0;
  bool exists = false;
  int32_t text_size = 0;
  platform::TCountMeanSD sttr;
  std::array<int32_t, kWordLengths> word_lengths{};
  int32_t folder_index = -1;
  std::u16string filename;

};

// Field by field, the file name included.
bool operator==(const one_text_stats_rec& a, const one_text_stats_rec& b);

// The 328 bytes (not the file name). Reading replaces rec only when all
// of them came.
bool WriteStatsRecord(platform::TStream& s, const one_text_stats_rec& rec);
bool ReadStatsRecord(platform::TStream& s, one_text_stats_rec& rec);

// The 77 statistics a list can be sorted on.
enum stats_sort_system : uint8_t {
  stats_filename = 0,
  stats_textsize,
  stats_tokens,
  stats_tokens_used,
  stats_sum_of_running_words_used_in_list,
  stats_types,
  stats_type_token_ratio,
  stats_standardised_ttr,
  stats_standardised_ttr_sd,
  stats_standardised_ttr_basis,
  stats_word_length_mean,
  stats_word_length_sd,
  stats_sentences,
  stats_sentence_mean,
  stats_sentence_sd,
  stats_paragraphs,
  stats_paragraph_mean,
  stats_paragraph_sd,
  stats_headings,
  stats_heading_mean,
  stats_heading_sd,
  stats_sections,
  stats_section_mean,
  stats_section_sd,
  stats_numbers_removed,
  stats_stoplist_tokens_removed,
  stats_stoplist_types_removed,
  stats_01_letter,
  stats_50_letter = stats_01_letter + 49,
};
inline constexpr int kStatsSortKeys = stats_50_letter + 1;

struct TStatsDataRec {
  uint8_t data_type = 0;  // 0 number, 1 string
  float n = 0;
  std::u16string s;
};

struct TStatsFilenameRec {
  std::u16string fullname;
};

// The value of one statistic of rec; key 0 gives the file name as stored.
TStatsDataRec DataFromSort(const one_text_stats_rec& rec, stats_sort_system key);

// Mean and sample standard deviation of the word lengths 1..50.
void MeanAndSDWordLength(const one_text_stats_rec& rec, float& m, float& sd);

// The word-list maker accumulates the third value of each triple (sentences,
// paragraphs, headings, sections and the standardised ratio) as a sum of
// squared deviations; this turns each into the standard deviation.
void CompleteStandardDeviations(one_text_stats_rec& rec);

}  // namespace qm::datamodel
