// Building an index: every running word handed in becomes a token record,
// chained to the previous token of its type, and its type is counted.
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists {

using namespace qm::platform;

// Turns running words into token records and counts their types while texts are read. The caller
// checks readiness once, gives the running-word total at the start of each text, then hands in the
// words one by one. TokenIndexTree holds the state between words: for each word its type number,
// its counts and the place of its latest token, to which the next one is linked. Type numbers
// follow the order of first appearance, so they must never be handed out again.
bool TIndexHandler::ReadyToStartComputing() {
  this_files_index_entries = 0;
  DudSeeds = 0;
  fHapaxes = 0;
  // Words can only go into files that are open for writing: an index read
  // for computing, or one whose files were never opened, would drop them.
  return fOk && fIndexMode != kReadIndex && fTokenFileStream.IsOpen() && fTypeFileStream.IsOpen();
}

void TIndexHandler::SetRunningWordsAtFileStart(int32_t n) {
  MyYieldProcess();
  this_files_index_entries = 0;
  run_ws_atFileStart = n;
  TWordlistSettingsBlock wl = IndexSettings.IndexWordlistSettings();
  // The stored value is n plus the layout mark, so the two share one field; CreateNewFiles sets
  // the mark to 0, and the field then holds n itself.
  wl.SetInt32(kRunningWordsOffset, n + IndexSettings.LayoutMark());
  IndexSettings.SetIndexWordlistSettings(wl);
}

bool TIndexHandler::HandleAWord(int32_t& valid_type_token_ratio_types, const std::u16string& w,
                                const std::u16string& /*tag*/, int32_t /*w_len*/, int32_t /*defined_tag_chars*/,
                                int32_t file_number, int32_t byte_position, int32_t overall_running_word_count,
                                int32_t /*text_running_word_count*/, uint8_t Textfeature) {
  if (!fOk) return false;
  MyYieldProcess();
  try {
    // The count before the append is the place the new record gets: with 7 records in the file, it
    // is 7.
    const int32_t place = fTokenFileStream.fTokenEntries;
    TTokensFileRec token;
    token.file_number = file_number;
    token.file_byte_position = byte_position;
    auto found = TokenIndexTree.find(w);
    // A record with no occurrences counts as not found and is replaced by a new type with a number
    // of its own.
    if (found == TokenIndexTree.end() || found->second.freq <= 0) {
      // Type numbers have 28 bits; the last value stands for a gap.
      if (static_cast<uint32_t>(overall_index_types) >= kGapTypeNumber) return false;
      TIndexTypeRec rec;
      rec.n_texts = 1;
      rec.freq = 1;
      rec.word_type_num = WithTextFeature(static_cast<uint32_t>(overall_index_types), Textfeature);
      rec.last_running_word_count = overall_running_word_count;
      rec.first_token_place = place;
      rec.last_token_place = place;
      rec.w = w;
      token.word_type_number = rec.word_type_num;
      // The token is written before the counters and the tree change, so a failed write leaves no
      // type without a token.
      if (!fTokenFileStream.WriteAtEnd(token)) return false;
      ++valid_type_token_ratio_types;
      ++overall_index_types;
      ++this_files_index_entries;
      TokenIndexTree.insert_or_assign(w, std::move(rec));
      return true;
    }
    TIndexTypeRec& rec = found->second;
    token.word_type_number = WithTextFeature(rec.word_type_num, Textfeature);
    if (!fTokenFileStream.WriteAtEnd(token)) return false;
    // Needs the old last_token_place, which is overwritten below. If a word stood at place 0 and
    // comes again at 4, record 0 is linked to 4, and then 4 becomes the last place.
    if (!fTokenFileStream.UpdateNextKnownToken(rec.last_token_place, place)) return false;
    ++rec.freq;
    // True when the type was last met before this text began. With a text starting at 500, a type
    // last seen at 480 gains a text; seen again at 510 and then at 520, it does not. Types loaded
    // from an existing index carry -1, so their first meeting counts.
    if (run_ws_atFileStart >= rec.last_running_word_count) {
      ++this_files_index_entries;
      ++rec.n_texts;
    }
    rec.last_running_word_count = overall_running_word_count;
    rec.last_token_place = place;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TIndexHandler::ResetTheSettingsFromTextbuf() {
  TWordlistIndexSettingsRec shared;
  GetWordlistIndexSettings(shared);
  IndexSettings.SetRelationshipSettings(shared.RelationshipSettings());
  // Just the relationship and cluster blocks and the fields set below are replaced; the
  // running-word count at offset 4 and the index's width stay as they were.
  IndexSettings.SetBlock(TWordlistIndexSettingsRec::kClusterBlockOffset,
                         shared.GetBlock<40>(TWordlistIndexSettingsRec::kClusterBlockOffset));
  TWordlistSettingsBlock wl = IndexSettings.IndexWordlistSettings();
  const int32_t basis = GetTokenLimit();
  // A limit of 0 is stored as 1000.
  wl.SetInt16(0, static_cast<int16_t>(basis == 0 ? 1000 : basis));
  wl.SetInt32(16, GetMaximumWordFrequency());
  wl.SetBool(20, GetWordlistCaseSensitive());
  wl.SetByte(21, static_cast<uint8_t>(GetMinimumWordFrequency()));
  wl.SetByte(22, static_cast<uint8_t>(GetMinimumWordLength()));
  wl.SetByte(23, static_cast<uint8_t>(GetMaximumWordLength()));
  IndexSettings.SetIndexWordlistSettings(wl);
}

bool TIndexHandler::SetGetAllTypes() {
  // A limit above 1 made ReadAllTypes leave rarer types out of the tree, so the tree no longer
  // matches the new limit. The test must precede the change, which overwrites the old value.
  if (IndexSettings.IndexMinTypeFrequency() > 1) fTypeTreeChanged = true;
  IndexSettings.SetIndexMinTypeFrequency(1);
  return true;
}

bool TIndexHandler::UpdatedMarkupSections(textinput::TSectionStartsList& ASectionStartsList) {
  for (int32_t i = 0; i < ASectionStartsList.Count(); ++i) fMarkupSectionStarts.Add(ASectionStartsList.Item(i));
  // Emptied so that handing in the same list for the next text does not add these sections twice.
  ASectionStartsList.Clear();
  return true;
}

}  // namespace qm::wordlists
