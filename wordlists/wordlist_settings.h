// TWordlistSettingsRec: the 24-byte block of word-list settings a word-list
// file carries after its frame, and the running totals of the run that made
// the list.
//
//   offset  0  int16  standardised type/token basis (running words per chunk)
//   offset  2  2      padding, zero
//   offset  4  int32  running words of the run
//   offset  8  int32  distinct words of the run
//   offset 12  int32  distinct words in the list
//   offset 16  int32  maximum frequency of a word kept
//   offset 20  byte   case-sensitive word list
//   offset 21  byte   minimum frequency of a word kept
//   offset 22  byte   minimum word length in characters
//   offset 23  byte   maximum word length in characters
#pragma once

#include <cstdint>

#include "platform/rt/stream.h"

namespace qm::wordlists {

struct TWordlistSettingsRec {
  static constexpr int32_t kSize = 24;
  // The type/token basis when the shared setting gives none.
  static constexpr int16_t kDefaultTypeTokenBasis = 1000;

  int16_t type_token_basis = 0;
  int32_t running_words = 0;
  int32_t run_types = 0;
  int32_t list_types = 0;
  int32_t max_frequency = 0;
  bool case_sensitive = false;
  uint8_t min_frequency = 0;
  uint8_t min_word_length = 0;
  uint8_t max_word_length = 0;

  bool operator==(const TWordlistSettingsRec&) const = default;

  // Refills the basis, the frequency and length limits and the case choice
  // from the shared settings.
  void UpdateFromSharedSettings();
};

// Exactly 24 bytes or false; a failed read leaves rec as it was.
bool WriteWordlistSettings(platform::TStream& s, const TWordlistSettingsRec& rec);
bool ReadWordlistSettings(platform::TStream& s, TWordlistSettingsRec& rec);

}  // namespace qm::wordlists
