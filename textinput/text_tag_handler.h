// The markup handler: the user's markup settings prepared for fast use on
// each chunk of a text. It holds the tags to keep (itself a keep list), the
// tags to exclude, the translation tags, the six ignore-tag pairs, the eight
// text markers and the 28 select-within contexts, and it marks a chunk's
// kinds words accordingly. The lists are reloaded from their swap files
// whenever the shared settings report them changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rt/types.h"
#include "textinput/chunk_text.h"
#include "textinput/kinds_marks.h"
#include "textinput/reading_settings.h"
#include "textinput/rest_place.h"
#include "textinput/section_starts.h"
#include "textinput/selection_match.h"
#include "textinput/tag_swap_lists.h"

namespace qm::textinput {

enum class TTagHandleOperation : uint8_t { ttho_keep = 0, ttho_exclude = 1 };

// One keep or exclude tag prepared for searching.
struct TextTagRec {
  TStoredTagRec FromSwapFile;
  std::string compare_stringA;
  std::u16string copy_of_tag;
  std::u16string compare_stringW;
  std::string parameters_stringA;
  std::u16string parameters_stringW;
  std::string compare_string_restA;
  std::u16string compare_string_restW;
  bool delete_all_middle = false;
  std::u16string wildcard_widestring_section;
  char16_t switch_off_wchar = 0;
  int32_t tag_comparison_length = 0;
  bool has_tag_wildcards = false;
  bool is_section_tag = false;
};

struct TextMarkerTagrec {
  std::u16string tag;
  std::u16string tag_wildcards;
  std::u16string tag_end;
  int32_t tag_wildcard_pos = 0;  // 1-based; 0 = no wildcard
  int32_t tag_comparison_length = 0;
  bool auto_process = false;
};

// Counts of text markers 14..21 found in a chunk.
using TTagsFoundArray = std::array<int32_t, 8>;

// Called for each tag found in the tag-file stage; may change its length.
using TOnTagFoundHandler =
    std::function<void(TKinds& kinds, const TextTagRec& tag, bool unicode, int32_t& length, int32_t position)>;

// The type of a select-within pair by its start context's number: 2 cuts
// what lies between start and end, any other value keeps it.
int SelectWithinTypeFromNumber(int context_number);

class TTextTagHandler : public TTagsToKeepList {
public:
  TTextTagHandler(platform::tool_type ATool, uint32_t anLCID, uint16_t aCodepage);

  // Reloads markers, contexts and every list whose swap file changed.
  void UpdateFromSharedSettings(const TReadingSettings& settings, TTagsToTranslateList& translations);
  void LoadFromSwapFile();
  void LoadExcludeTagListFromSwapFile();
  void LoadTranslationTagsFromSwapFile(TTagsToTranslateList& list);
  void LoadCurrentTextMarkers(const TReadingSettings& settings);
  // Prepares tags already in the lists (after filling them some other way).
  void PrepareKeepTags();
  void PrepareExcludeTags();
  void PrepareTranslationTags(const TTagsToTranslateList& list);

  // Stage "text segments": marks every text marker and counts them into the
  // found array. unrest, given when the text goes on after the chunk,
  // receives where the sentence-end walk does not rest (MarkSentenceEnds).
  void CheckBufferForTextMarkerTags(TChunkText& chunk, TUnrestSpans* unrest = nullptr);
  // Whether that stage marks anything: a marker with a tag, or sentence
  // ends; without one it only clears the found array.
  bool MarksTextMarkers() const;
  // Stage "tags to retain" or "removing unwanted tagfile tags".
  int32_t CheckBufferForTagFileMarkup(TTagHandleOperation op, bool storing, TChunkText& chunk,
                                      int32_t aTag_clearingLimit, int32_t first_valid_character);
  int32_t CheckBufferForTranslationTags(TChunkText& chunk);
  // Sentence ends get kinds 0x880F; gives their number. A terminator with
  // no letter after it ends a sentence at the text's end. When the text
  // goes on after the chunk, unrest receives the places where the walk does
  // not rest: inside the tags it passes over, after an end up to the last
  // terminator before the next letter, and from a terminator or tag whose
  // reading depends on what follows the chunk to the chunk's end.
  int32_t MarkSentenceEnds(TChunkText& chunk, TUnrestSpans* unrest = nullptr);

  // Select within texts and cut line starts ("checking within text").
  bool HandleOnlyPartsOfText(TChunkText& chunk);
  void StoreSelectWithinContext(int i, const TSelectionRecord& rec);
  void ClearTextSelectingWithin();

  // The text of a span without characters below 32, codes 24 and 25 shown
  // as ">" and "<".
  std::u16string Above32PointerToWide(const TChunkText& chunk, int32_t from, int32_t length) const;
  void ClearArrayOfTagsPresent();

  // Where the buffer processor wants the results of the current chunk.
  void AttachBufferDetails(TTagsFoundArray* found, TSectionStartsList* section_starts);

  const std::vector<TextTagRec>& KeepTags() const { return ArrayOfTagfileTags; }
  const std::vector<TextTagRec>& ExcludeTags() const { return ArrayOfTagFileExcludeTags; }
  const std::vector<TTranslateTagRec>& TranslationTags() const { return ArrayOfTranslationTagfileTags; }
  const TTagsToDeleteList& ExcludeList() const { return FExcludeTagList; }
  TTagsToDeleteList& ExcludeList() { return FExcludeTagList; }
  const TextMarkerTagrec& TextMarker(int marker) const { return ArrayOfTextMarkers[marker - kFirstTextMarker]; }
  platform::tool_type Tool() const { return fTool; }

  TOnTagFoundHandler fTagFoundHandler;
  std::u16string fUnwantedTags;  // six start characters, then six end characters
  bool fUse_Unicode = false;
  int64_t FileBytePos = 0;
  bool HandlingOnlyPartsOfText = false;
  bool HasMediaTags = false;
  bool HasSectionTags = false;

protected:
  using TextTagArray = std::vector<TextTagRec>;

  // Called once the keep list was reloaded or cleared.
  virtual void KeepTagsLoaded() {}

  void PrepareTextTagRec(TextTagRec& rec, int32_t index, TTagHandleOperation op);
  void PrepareTagList(const TStoredTagList& list, TTagHandleOperation op);
  TextTagArray& TagsOf(TTagHandleOperation op);
  template <typename Ch>
  int32_t TagFileMarkup(TTagHandleOperation op, bool storing, std::basic_string<Ch>& text, TKinds& kinds,
                        int32_t limit, int32_t first);
  template <typename Ch>
  int32_t TagAt(TTagHandleOperation op, int32_t tag_index, std::basic_string<Ch>& text, TKinds& kinds,
                int32_t position, int32_t limit, bool storing, bool wildcard_check, int32_t first);
  template <typename Ch>
  void MarkTextMarker(const TextMarkerTagrec& marker, int number, const std::basic_string<Ch>& text,
                      TKinds& kinds);
  template <typename Ch>
  void SelectWithin(std::basic_string<Ch>& text, TKinds& kinds);
  template <typename Ch>
  void CutLineStarts(const std::basic_string<Ch>& text, const TKinds& kinds,
                     std::vector<std::pair<int32_t, int32_t>>& cuts) const;

  platform::tool_type fTool;
  TTagsToDeleteList FExcludeTagList;
  std::array<std::u16string, 2> ftag_ender_chars;
  std::array<std::u16string, 2> ftag_starter_chars;
  std::array<std::vector<int32_t>, 2> ArrayOfNoWildcards;
  std::array<std::vector<int32_t>, 2> ArrayOfHasWildcards;
  TextTagArray ArrayOfTagFileExcludeTags;
  TextTagArray ArrayOfTagfileTags;
  std::array<TextMarkerTagrec, 8> ArrayOfTextMarkers;
  std::vector<TTranslateTagRec> ArrayOfTranslationTagfileTags;
  TTagsFoundArray fOwnFound{};
  TTagsFoundArray* ArrayOfTextMarkersFoundP = &fOwnFound;
  TSectionStartsList* BufsSectionStarts = nullptr;
  std::array<TSelectionRecord, kSelectionRecords> ftext_select_within_contextsW;
  std::array<TSelectionStrings<char>, kSelectionRecords> ftext_select_within_contextsA;
  std::function<int(int)> fSelectWithinType;
  int32_t fCutStartOfTextLine = 0;
};

// The concordance reader's handler. Its texts have their tags marked (first
// character code 25, closing ">" code 24), so the kept tags are sought in
// that form.
class TConcordTextTagHandler : public TTextTagHandler {
public:
  using TTextTagHandler::TTextTagHandler;

  void ConvertToTag_on_in_sw_symbols();

protected:
  void KeepTagsLoaded() override { ConvertToTag_on_in_sw_symbols(); }
};

// Whether c may end a sentence: a full stop or another terminator of any
// script.
bool IsSentenceTerminator(char16_t c);

// Whether the first letter of text, tags skipped as a sentence end skips
// them, is lower-case; false when text has none.
template <typename Ch>
bool FirstLetterIsLowerCase(const std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds);

}  // namespace qm::textinput
