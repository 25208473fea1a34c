// Locating a line's word at a sort position.
#include "concordance/word_at_position.h"

#include "platform/text/char_kinds.h"

namespace qm::concordance {

namespace {

constexpr uint16_t kCombiningMark = 0x200;

// A letter, a digit or a combining mark: what continues a word.
bool IsWordCharacter(char16_t c) {
  const uint16_t kinds = platform::CharKindsOf(c);
  return (kinds & (platform::kCharAlpha | platform::kCharDigit)) != 0 || kinds == kCombiningMark;
}

}  // namespace

std::u16string WordAtPosition(std::u16string_view text, const TConcordEntryRec& line, int32_t position) {
  const TSortInfoRec info = SortInfoAtPosition(line, position);
  if (info.word_length <= 0) return {};
  int64_t start = int64_t{line.midpoint} + info.start_position;
  int64_t end = start + info.word_length;
  if (start < 0 || end > static_cast<int64_t>(text.size())) return {};
  // The hit keeps a tag bracket that opens right before it.
  if (position == kHitPosition && start > 0 && text[static_cast<std::size_t>(start - 1)] == u'<') --start;
  while (end > start && !IsWordCharacter(text[static_cast<std::size_t>(end - 1)])) --end;
  if (end <= start) return {};
  return std::u16string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace qm::concordance
