// The rows of a key-word list as word-list files carry them, and a list
// that reads and writes such a list whole without the key-words layer: a
// word-list file read by any part of the program keeps its key words, and
// is saved back as it was read, whether or not the key-words layer has
// installed its own list (KeyWordListMaker).
//
// A key word's part of a list stream (lists of version 11 on):
//   48 bytes: int32 frequency, int32 reference frequency, float32 keyness,
//             int32 texts, then the 32 bytes of the keyness routine
//   the prefix, the suffix and the word as counted words
// Lists of version 10 and below hold only the first 12 bytes and the word.
// The list stream: one byte (the level-0 sort key), the base list stream,
// then the statistics of the texts the key words came from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "datamodel/base_list.h"
#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"

namespace qm::wordlists {

// The data of one key word. The keyness routine fills the first 48 bytes;
// the list keeps its extra 32 bytes as they come.
struct TKeyword_entry_rec {
  static constexpr std::size_t kFixedBytes = 48;
  static constexpr std::size_t kKeynessExtraBytes = 32;

  int32_t freq_text = 0;  // 0: frequency in the text
  int32_t freq_ref = 0;   // 4: frequency in the reference corpus
  float keyness = 0;      // 8: negative when less frequent than expected
  int32_t n_files = 0;    // 12: texts of the text's word list it occurs in
  std::array<uint8_t, kKeynessExtraBytes> keyness_extra{};  // 16
  datamodel::TStoredWord word;
  datamodel::TStoredWord prefix;
  datamodel::TStoredWord suffix;
};

// Lists up to this version hold 12 bytes per key word and no affixes.
inline constexpr int32_t kLastShortKeyWordEntryVersion = 10;
// Key-word lists are saved as this version at least (every row long).
inline constexpr int32_t kMinimumKeyWordListVersion = 12;

// A whole row or false; d is then unchanged. Short rows get empty affixes
// in the list's width.
bool ReadKeyWordRow(platform::TStream& s, bool use_Unicode, bool long_row, TKeyword_entry_rec& d);
bool WriteKeyWordRow(platform::TStream& s, const TKeyword_entry_rec& d, bool use_Unicode);

// The key-word list of a word-list holder when the key-words layer gave no
// list of its own.
std::unique_ptr<datamodel::TQMBaseList> MakeKeyWordRowsList(int32_t signature);

}  // namespace qm::wordlists
