// TPairRec: one collocate of the word whose relationships are being
// gathered, with its occurrences at each distance from that word.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::wordlists {

struct TPairRec {
  uint32_t word_type_number = 0;   // the collocate's type
  int32_t file_number = 0;         // text of its last occurrence
  int32_t n_files = 0;             // texts in which the pair occurs
  int32_t joint_freq_over_span = 0;
  std::vector<int32_t> joint_freqs;  // span + 1 items; index 0 unused
  std::vector<int32_t> gaps;         // span + 1 items; index 0 unused
};

}  // namespace qm::wordlists
