// The fingerprint of a reader's pre-processing, kept in the pre-parsed cache:
// the same text read by another tool's reader, or under other markup
// settings, comes out differently and must not be served from the cache.
#include <algorithm>

#include "platform/rt/globals.h"
#include "platform/rt/md5.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "textinput/buffer_processor.h"
#include "textinput/html_entities.h"

namespace qm::textinput {

namespace {

// Boils the settings that shape a reader's pre-processing down to 16 bytes, which the cache
// compares to tell whether its chunks were made the same way. PreprocessingFingerprint writes the
// tool, the switches, the other settings and the tag, marker and entity lists to a memory stream
// in a fixed order, then takes the MD5 of the bytes. WriteTagList puts the count before the tags,
// so that a tag moved from the end of one list to the start of the next does not leave the same
// bytes.
void WriteTagList(platform::TStream& s, const std::vector<TextTagRec>& tags) {
  platform::WriteInt32(s, static_cast<int32_t>(tags.size()));
  for (const TextTagRec& tag : tags) {
    WriteStoredTag(s, tag.FromSwapFile);
    platform::WriteAString(s, tag.compare_stringW);
  }
}

}  // namespace

TPreparsedCache::TFingerprint TBufferProcessor::PreprocessingFingerprint() const {
  platform::TMemoryStream s;
  platform::WriteInt32(s, static_cast<int32_t>(platform::current_tool_var));
  platform::WriteInt32(s, static_cast<int32_t>(fThis_List));
  // Only its place tells one switch from another: if two were swapped here, an old cache made with
  // just the first on would pass for one made with just the second on. Adding a switch makes the
  // existing caches stale.
  for (bool on : {RequiringPrecomposedCharacters, fMarking_Text_Elements, Cutting_Header,
                  Removing_unwanted_TagFile_Tags, Retaining_TagFileTags, Retaining_Section_Starts, Translating_Tags,
                  Removing_IgnoreTags, Marking_IgnoreTags, Removing_Punctuation, Clearing_All_Control_Chars,
                  Clearing_Excess_Spaces, Compacting_Text, WordListTagTreatment})
    platform::WriteBool(s, on);
  platform::WriteInt32(s, ftag_clearing_max);
  platform::WriteAString(s, End_Of_Header);
  platform::WriteAString(s, wide_allowables);
  s.Write(fHolderTextSettings.bytes.data(), fHolderTextSettings.bytes.size());

  platform::WriteAString(s, fTagHandler.fUnwantedTags);
  // No count is needed, as the range is fixed and each marker in it is written, whether or not it
  // has a tag.
  for (int marker = kFirstTextMarker; marker <= kLastTextMarker; ++marker) {
    const TextMarkerTagrec& m = fTagHandler.TextMarker(marker);
    platform::WriteAString(s, m.tag);
    platform::WriteBool(s, m.auto_process);
  }
  WriteTagList(s, fTagHandler.KeepTags());
  WriteTagList(s, fTagHandler.ExcludeTags());
  platform::WriteInt32(s, static_cast<int32_t>(fTagHandler.TranslationTags().size()));
  for (const TTranslateTagRec& tag : fTagHandler.TranslationTags()) WriteTranslateTag(s, tag);

  const TEntityRecList& entities = EntityList();
  platform::WriteInt32(s, entities.Count());
  for (int32_t i = 0; i < entities.Count(); ++i) {
    // Both fields go in, so an entry that keeps its text but gets another number also makes the
    // cache stale.
    platform::WriteAString(s, entities.Entry(i).human);
    platform::WriteInt32(s, entities.Entry(i).char_num);
  }

  platform::TMd5Hasher hasher;
  hasher.Update(s.Bytes());
  return platform::Md5Bytes(hasher.Finish());
}

}  // namespace qm::textinput
