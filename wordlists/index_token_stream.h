// TTokenFileStream: the .tokens file of an index, one 16-byte record per
// running word at 61 + 16 x index, followed once the index is saved by the
// 3352-byte index settings block.
#pragma once

#include <cstdint>

#include "platform/toolhub/records.h"
#include "wordlists/index_file_stream.h"
#include "wordlists/index_records.h"

namespace qm::wordlists {

class TTokenFileStream : public TIndexFileStream {
public:
  static int64_t RecordOffset(int32_t index) { return kIndexHeaderSize + int64_t{TTokensFileRec::kSize} * index; }

  int32_t fTokenEntries = 0;
  TTokensFileRec fTokenFileRec;  // the last record read

  // Reads record index into fTokenFileRec; false unless all 16 bytes came.
  bool ReadTextOrderRec(int32_t index);
  // Record index; throws EIndexError "Index Seek problem" when it cannot
  // be read.
  TTokensFileRec ReadTokenRec(int32_t index);
  uint32_t ReadTokenTypeNumber(int32_t index) { return TypeRecWithoutTextMarker(ReadTokenRec(index).word_type_number); }
  // Fills into with unread records, then reads how_many (at most 102)
  // records from index; true when all came.
  bool ReadSeveralTextOrderRecs(int32_t index, int32_t how_many, TTokensFileRecArray& into);

  // Appends one record after the last token.
  bool WriteAtEnd(const TTokensFileRec& data);
  // Rewrites record old_index with a new successor.
  bool UpdateNextKnownToken(int32_t old_index, int32_t new_next_known_position);
  // The last record's flags become "end of text" alone.
  bool MakeLastEntryEOT();
  bool Saved() { return WriteNEntries(fTokenEntries); }
  // Drops everything after the last token (the settings block).
  bool Truncate() { return TruncateAt(RecordOffset(fTokenEntries)); }

  // The settings block right after the last token. Writing marks the block
  // as the current layout; reading refuses a block of any other layout.
  bool WriteSettingsBlock(const platform::TWordlistIndexSettingsRec& block);
  bool ReadSettingsBlock(platform::TWordlistIndexSettingsRec& block);
};

}  // namespace qm::wordlists
