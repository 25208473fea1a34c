// Walking UTF-16 text one code point at a time, and 8-bit text one decoded
// character at a time, for the routines of this folder that classify or map
// characters while keeping positions.
#pragma once

#include <unicode/utf16.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qm::platform {

// Calls visit(start, end, c) for every code point c of text, where units
// [start, end) hold it. An unpaired surrogate is visited alone, with its own
// unit value as c, so callers can tell it by U_IS_SURROGATE(c).
template <typename TVisit>
void ForEachCodePoint(std::u16string_view text, TVisit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    char32_t c = text[i++];
    if (U16_IS_LEAD(c) && i < text.size() && U16_IS_TRAIL(text[i]))
      c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, text[i++]));
    visit(start, i, c);
  }
}

// Calls visit(firstByte, endByte, c) for every character c that decoded
// cleanly from bytes [firstByte, endByte) of text, given the decoded text and
// the byte offsets of its units (MultiByteToWideCharWithOffsets). Bytes that
// did not decode are not visited.
template <typename TVisit>
void ForEachByteCharacter(std::string_view text, std::u16string_view decoded,
                          std::span<const int32_t> offsets, TVisit visit) {
  ForEachCodePoint(decoded, [&](std::size_t start, std::size_t end,
                                char32_t c) {
    // ICU marks units it made up without a source byte with offset -1.
    const int32_t nextOffset = end < decoded.size()
                                   ? offsets[end]
                                   : static_cast<int32_t>(text.size());
    if (c == 0xFFFD || U_IS_SURROGATE(c) || offsets[start] < 0 ||
        nextOffset <= offsets[start] ||
        static_cast<std::size_t>(nextOffset) > text.size())
      return;
    const std::size_t firstByte = static_cast<std::size_t>(offsets[start]);
    const std::size_t endByte = static_cast<std::size_t>(nextOffset);
    visit(firstByte, endByte, c);
  });
}

}  // namespace qm::platform
