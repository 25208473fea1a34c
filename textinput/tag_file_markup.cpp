// Tag-file markup (tags to keep and to exclude) and translation tags.
#include <algorithm>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "textinput/kinds_marks.h"
#include "textinput/tag_wildcards.h"
#include "textinput/text_tag_handler.h"
#include "textinput/text_width.h"

namespace qm::textinput {

namespace {

// Finds tags in a decoded chunk of 8-bit or 16-bit text and records the result in kinds, whose
// indexes run parallel to the text. CheckBufferForTagFileMarkup picks the character width,
// TagFileMarkup looks for places where a tag could open, and TagAt measures the tag there and
// applies it. Exclude tags are blanked out, while kept tags stay readable and get a kind that
// carries their list index. CheckBufferForTranslationTags works separately, putting one character
// in place of each long form.
template <typename Ch>
const std::basic_string<Ch>& CompareString(const TextTagRec& tag);
template <>
const std::string& CompareString<char>(const TextTagRec& tag) { return tag.compare_stringA; }
template <>
const std::u16string& CompareString<char16_t>(const TextTagRec& tag) { return tag.compare_stringW; }

template <typename Ch>
const std::basic_string<Ch>& ClosingPart(const TextTagRec& tag);
template <>
const std::string& ClosingPart<char>(const TextTagRec& tag) { return tag.compare_string_restA; }
template <>
const std::u16string& ClosingPart<char16_t>(const TextTagRec& tag) { return tag.compare_string_restW; }

// During a storing pass for kept tags, other tags are skipped altogether, so they get no kind and
// no recorded position.
bool TakesPartWhenStoring(const TextTagRec& tag) { return tag.FromSwapFile.isMediaTag || tag.is_section_tag; }

}  // namespace

// Applies the tag whose opening part already matches at position. The result is its length in
// characters, or 0 when no complete tag stands there, in which case text and kinds are untouched.
template <typename Ch>
int32_t TTextTagHandler::TagAt(TTagHandleOperation op, int32_t tag_index, std::basic_string<Ch>& text, TKinds& kinds,
                               int32_t position, int32_t limit, bool storing, bool wildcard_check, int32_t first) {
  const TextTagRec& tag = TagsOf(op)[static_cast<std::size_t>(tag_index)];
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t search_from = position + 1;
  if (wildcard_check) {
    const int32_t after =
        MatchTagWildcards(tag.wildcard_widestring_section, text, kinds, position + tag.tag_comparison_length);
    // A negative result means the wildcard part does not match here, so the opening part alone is
    // not enough.
    if (after < 0) return 0;
    // The end is looked for after the wildcard part, so a closing character matched by a wildcard
    // does not cut the tag short, and never before position + 1.
    search_from = std::max(search_from, after);
  }
  int32_t length = 0;
  const std::basic_string<Ch>& closing = ClosingPart<Ch>(tag);
  // An exclude tag with a closing part takes everything up to and including that part, and limit
  // does not apply. An opening at 10 with "</head>" found at 50 gives 50 + 7 - 10 = 47. Without
  // the closing part in this text, nothing is excluded.
  if (op == TTagHandleOperation::ttho_exclude && !closing.empty()) {
    const std::size_t found = text.find(closing, static_cast<std::size_t>(search_from));
    if (found != std::basic_string<Ch>::npos) length = static_cast<int32_t>(found + closing.size()) - position;
  } else {
    // A tag ends at its closing character; an exclude tag without a closing
    // part is excluded alone, the same way.
    const int32_t stop = std::min(n, position + limit);
    // limit bounds the whole tag: with position 10 and limit 5 only indexes 11 to 14 are tried, so
    // an unclosed "<" cannot swallow the text after it.
    for (int32_t j = search_from; j < stop; ++j) {
      if (CodeOf(text[static_cast<std::size_t>(j)]) == tag.switch_off_wchar) {
        length = j - position + 1;
        break;
      }
    }
  }
  if (length <= 0) return 0;
  if (fTagFoundHandler) fTagFoundHandler(kinds, tag, fUse_Unicode, length, position);
  // Clamped again after the handler has run, so that the writes below stay inside text and kinds.
  length = std::min(length, n - position);
  if (length <= 0) return 0;

  if (op == TTagHandleOperation::ttho_exclude) {
    BlankOutSomeBytes(text, kinds, position, position + length, kMarkupKind);
    return length;
  }
  // The kind doubles as a reference to the tag: list index 3 is stored as kKeptTagKind + 3, so
  // reordering the list would change what marked text refers to.
  std::fill(kinds.begin() + position, kinds.begin() + position + length,
            static_cast<uint16_t>(kKeptTagKind + tag_index));
  if (storing && TakesPartWhenStoring(tag) && BufsSectionStarts) {
    const int64_t unit = sizeof(Ch);
    // Turns a character index into a file offset, in 64 bits so that large files do not overflow.
    // For 16-bit text, position 10, first 2 and FileBytePos 1000 give 20 + 1000 + 4 = 1024.
    const int64_t byte_position = static_cast<int64_t>(position) * unit + FileBytePos + first * unit;
    if (platform::keeping_log) {
      TChunkText view;
      const auto span = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
      if constexpr (sizeof(Ch) == 2) {
        view.unicode = true;
        view.text16 = span;
      } else {
        view.text8 = span;
      }
      platform::AddToLogFile(Above32PointerToWide(view, 0, length) + u" at " + platform::IntToDecStr(byte_position));
    }
    BufsSectionStarts->Add({byte_position});
  }
  return length;
}

template <typename Ch>
int32_t TTextTagHandler::TagFileMarkup(TTagHandleOperation op, bool storing, std::basic_string<Ch>& text,
                                       TKinds& kinds, int32_t limit, int32_t first) {
  const auto slot = static_cast<std::size_t>(op);
  // No starter characters for this list ends the pass at once, for tags without wildcards too.
  if (ftag_starter_chars[slot].empty()) return 0;
  const TextTagArray& tags = TagsOf(op);
  const bool keep = op == TTagHandleOperation::ttho_keep;
  const auto takes_part = [&](const TextTagRec& tag) { return !(keep && storing) || TakesPartWhenStoring(tag); };
  int32_t handled = 0;

  // Tags without wildcards go first, each searched through the whole text in list order, so a
  // later tag sees what earlier exclude tags have blanked.
  for (int32_t index : ArrayOfNoWildcards[slot]) {
    const TextTagRec& tag = tags[static_cast<std::size_t>(index)];
    const std::basic_string<Ch>& compare = CompareString<Ch>(tag);
    // An empty compare string would match at every position.
    if (!takes_part(tag) || compare.empty()) continue;
    std::size_t at = text.find(compare);
    while (at != std::basic_string<Ch>::npos) {
      platform::MyYieldProcess();
      const int32_t length = TagAt(op, index, text, kinds, static_cast<int32_t>(at), limit, storing, false, first);
      if (length > 0) ++handled;
      // A kept tag remains in the text, so the search steps past its opening part only and can
      // find another opening inside it. An excluded span is skipped whole, and a failed candidate
      // moves on by one. The step must be at least 1 or the loop would find the same place for
      // ever.
      const std::size_t step = keep ? static_cast<std::size_t>(tag.tag_comparison_length)
                                    : (length > 0 ? static_cast<std::size_t>(length) : 1);
      at = text.find(compare, at + step);
    }
  }

  const std::u16string& starters = ftag_starter_chars[slot];
  const int32_t n = static_cast<int32_t>(text.size());
  // Stops before the last character, which has no room after it for a closing character.
  for (int32_t position = 0; position < n - 1 && !ArrayOfHasWildcards[slot].empty(); ++position) {
    // A cheap test that spares most positions the comparison with each wildcard tag.
    if (starters.find(CodeOf(text[static_cast<std::size_t>(position)])) == std::u16string::npos) continue;
    for (int32_t index : ArrayOfHasWildcards[slot]) {
      const TextTagRec& tag = tags[static_cast<std::size_t>(index)];
      const std::basic_string<Ch>& compare = CompareString<Ch>(tag);
      if (!takes_part(tag) || text.compare(static_cast<std::size_t>(position), compare.size(), compare) != 0) continue;
      const int32_t length = TagAt(op, index, text, kinds, position, limit, storing, true, first);
      if (length > 0) {
        ++handled;
        // The loop adds the final 1: a tag of length 8 at 20 sets position to 27, and the scan
        // goes on at 28. The first tag in list order that holds wins.
        position += length - 1;
        break;
      }
    }
  }

  if (platform::keeping_log) platform::AddToLogFile(platform::IntToDecStr(handled) + u" blanked");
  // Positions were added tag by tag, not in text order, so they are sorted once both passes are
  // done.
  if (keep && storing && BufsSectionStarts) BufsSectionStarts->SortSectionTags();
  return handled;
}

int32_t TTextTagHandler::CheckBufferForTagFileMarkup(TTagHandleOperation op, bool storing, TChunkText& chunk,
                                                     int32_t aTag_clearingLimit, int32_t first_valid_character) {
  if (platform::keeping_log)
    platform::AddToLogFile(u"tag starter : \"" + ftag_starter_chars[static_cast<std::size_t>(op)] + u"\"");
  return VisitText(chunk, [&](auto& text) {
    return TagFileMarkup(op, storing, text, chunk.kinds, aTag_clearingLimit, first_valid_character);
  });
}

int32_t TTextTagHandler::CheckBufferForTranslationTags(TChunkText& chunk) {
  constexpr std::size_t kMaxAnsiLongForm = 255;
  int32_t replaced = 0;
  for (const TTranslateTagRec& tag : ArrayOfTranslationTagfileTags) {
    VisitText(chunk, [&](auto& text) {
      using Ch = typename std::remove_reference_t<decltype(text)>::value_type;
      // The long form is converted to the chunk's own character width, so the search compares like
      // with like.
      auto long_form = InTextWidth<Ch>(tag.long_form, fCodepage);
      const auto short_form = InTextWidth<Ch>(std::u16string(1, tag.short_form), fCodepage);
      if constexpr (sizeof(Ch) == 1) {
        // In 8-bit text only the first 255 bytes of a long form are compared and blanked.
        if (long_form.size() > kMaxAnsiLongForm) long_form.resize(kMaxAnsiLongForm);
        // A character the code page cannot hold leaves the entity as written.
        if (short_form.size() != 1 || (short_form[0] == '?' && tag.short_form != u'?')) return;
      }
      // This return leaves the lambda only, so the loop goes on with the next translation tag.
      if (long_form.empty()) return;
      std::size_t at = text.find(long_form);
      while (at != std::basic_string<Ch>::npos) {
        // The replacement keeps every later index in place: "&eacute;" at 5 puts the character at
        // 5 and blanks 6 to 12.
        text[at] = short_form[0];
        chunk.kinds[at] = tag.short_C1;
        BlankOutSomeBytes(text, chunk.kinds, static_cast<int32_t>(at + 1), static_cast<int32_t>(at + long_form.size()),
                          kMarkupKind);
        ++replaced;
        at = text.find(long_form, at + 1);
      }
    });
  }
  return replaced;
}

}  // namespace qm::textinput
