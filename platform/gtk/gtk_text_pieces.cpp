// Long paragraphs of a text view cut into pieces laid out one at a time.
#include "platform/gtk/gtk_text_pieces.h"

#include <glib.h>

namespace qm::platform::gtk {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0; }

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A combining mark, a joiner, a variation selector or the second half of
// a surrogate pair: the cursor does not stop before it (nor after a
// joiner).
bool JoinsTheOneBefore(char16_t c) { return IsLowSurrogate(c) || g_unichar_ismark(c) || g_unichar_iszerowidth(c); }

std::size_t PieceEnd(const std::u16string& text, std::size_t from) {
  const std::size_t to = from + kLongestLaidOutPiece;
  if (to >= text.size()) return text.size();
  const std::size_t half = from + kLongestLaidOutPiece / 2;
  for (std::size_t after = to; after > half; --after)
    if (IsBlank(text[after - 1])) return after;
  std::size_t letter = to;
  while (letter > half && (JoinsTheOneBefore(text[letter]) || text[letter - 1] == 0x200D)) --letter;
  if (letter > half) return letter;
  // Marks alone: cut between any two, a surrogate pair whole.
  return IsLowSurrogate(text[to]) ? to - 1 : to;
}

}  // namespace

std::vector<std::size_t> LaidOutPieceEnds(const std::u16string& paragraph) {
  std::vector<std::size_t> ends;
  std::size_t from = 0;
  do {
    from = PieceEnd(paragraph, from);
    ends.push_back(from);
  } while (from < paragraph.size());
  return ends;
}

}  // namespace qm::platform::gtk
