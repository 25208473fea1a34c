// Joining the words of a span of a source text by putting a joining
// character in place of its spaces outside tags. The joiner replaces each
// space byte for byte, so the text keeps its length and its line breaks, and
// the byte offsets a concordance holds for the text stay right.
#include "textinput/source_edits.h"

#include <algorithm>

#include "textinput/source_edit_text.h"

namespace qm::textinput {

namespace {

// The span's bytes with its spaces outside tags replaced by joiner (both
// already in the text's encoding and of one length).
std::string JoinedSpanBytes(const TEditableSourceText& text, std::size_t first, std::size_t end,
                            const std::string& joiner) {
  const int64_t spanStart = text.ByteOf(first);
  std::string bytes(text.Bytes(spanStart, text.ByteOf(end) - spanStart));
  bool insideTag = false;
  for (std::size_t unit = first; unit < end; ++unit) {
    const char16_t c = text.Text()[unit];
    if (c == u'<') {
      insideTag = true;
    } else if (c == u'>') {
      insideTag = false;
    } else if (c == u' ' && !insideTag) {
      bytes.replace(static_cast<std::size_t>(text.ByteOf(unit) - spanStart), joiner.size(), joiner);
    }
  }
  return bytes;
}

}  // namespace

bool JoinSpacesInSourceText(const std::string& fileName, char16_t joiningCharacter, int64_t bytePosition,
                            std::u16string& oldSpan, int32_t length, uint32_t codePage) {
  oldSpan.clear();
  if (length <= 0 || !HasSourceTextBackup(fileName)) return false;
  TEditableSourceText text;
  if (!text.Load(fileName, codePage)) return false;
  const int64_t first = text.UnitAt(bytePosition);
  if (first < 0) return false;
  const std::string joiner = text.Encoded(std::u16string(1, joiningCharacter));
  if (!text.CanHold(joiningCharacter) || joiner.size() != text.Encoded(u" ").size()) return false;
  const std::size_t start = static_cast<std::size_t>(first);
  const std::size_t end =
      text.CharacterBoundaryFrom(std::min(text.Text().size(), start + static_cast<std::size_t>(length)));
  const int64_t spanStart = text.ByteOf(start);
  const std::string joined = JoinedSpanBytes(text, start, end, joiner);
  const int64_t spanBytes = static_cast<int64_t>(joined.size());
  const bool unchanged = joined == text.Bytes(spanStart, spanBytes);
  if (!unchanged && !text.SavedWithSpanReplaced(spanStart, spanBytes, joined)) return false;
  oldSpan = text.Text().substr(start, end - start);
  return true;
}

}  // namespace qm::textinput
