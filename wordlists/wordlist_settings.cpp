// The 24-byte word-list settings block: filled from the shared settings and
// written and read field by field.
#include "wordlists/wordlist_settings.h"

#include <algorithm>

#include "platform/toolhub/toolhub.h"

namespace qm::wordlists {

namespace {

// Fills the word-list settings from the shared ones and moves the block to and from a stream, one
// field at a time in a fixed order. AsByte holds a limit within one byte, so 300 becomes 255 and
// -5 becomes 0 instead of wrapping round.
uint8_t AsByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void TWordlistSettingsRec::UpdateFromSharedSettings() {
  const int32_t basis = platform::GetTokenLimit();
  // Held to what an int16 can carry: 40000 becomes 32767, while 0 or less gives the default of
  // 1000.
  type_token_basis = basis > 0 ? static_cast<int16_t>(std::min(basis, 32767)) : kDefaultTypeTokenBasis;
  max_frequency = platform::GetMaximumWordFrequency();
  case_sensitive = platform::GetWordlistCaseSensitive();
  min_frequency = AsByte(platform::GetMinimumWordFrequency());
  min_word_length = AsByte(platform::GetMinimumWordLength());
  max_word_length = AsByte(platform::GetMaximumWordLength());
}

bool WriteWordlistSettings(platform::TStream& s, const TWordlistSettingsRec& rec) {
  // The order is the file's layout: 2 + 2 + 4 times 4 + 4 single bytes make 24. The chain stops at
  // the first failed write, so the fields before it may already be in the stream.
  return platform::WriteInt16(s, rec.type_token_basis) && platform::WriteInt16(s, 0) &&
         platform::WriteInt32(s, rec.running_words) && platform::WriteInt32(s, rec.run_types) &&
         platform::WriteInt32(s, rec.list_types) && platform::WriteInt32(s, rec.max_frequency) &&
         platform::WriteBool(s, rec.case_sensitive) && platform::WriteByte(s, rec.min_frequency) &&
         platform::WriteByte(s, rec.min_word_length) && platform::WriteByte(s, rec.max_word_length);
}

bool ReadWordlistSettings(platform::TStream& s, TWordlistSettingsRec& rec) {
  // Filled aside and copied over when the last field has been read. The padding is read to move
  // the stream on, and its value is not looked at.
  TWordlistSettingsRec read;
  int16_t padding = 0;
  if (!(platform::ReadInt16(s, read.type_token_basis) && platform::ReadInt16(s, padding) &&
        platform::ReadInt32(s, read.running_words) && platform::ReadInt32(s, read.run_types) &&
        platform::ReadInt32(s, read.list_types) && platform::ReadInt32(s, read.max_frequency) &&
        platform::ReadBool(s, read.case_sensitive) && platform::ReadByte(s, read.min_frequency) &&
        platform::ReadByte(s, read.min_word_length) && platform::ReadByte(s, read.max_word_length)))
    return false;
  rec = read;
  return true;
}

}  // namespace qm::wordlists
