// Hand-made chunks for the tests of the routines that work on one chunk: the
// text in code page 1252 or UTF-16, with the character kinds of English.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "textinput/chunk_text.h"

namespace qm::textinput::testing {

inline TChunkText ChunkOf(std::u16string_view text, bool unicode) {
  TChunkText chunk;
  chunk.unicode = unicode;
  if (unicode)
    chunk.text16 = text;
  else
    chunk.text8 = platform::ConvertedToAnsiString(1252, text);
  chunk.ResetKinds();
  std::span<uint16_t> kinds(chunk.kinds.data(), static_cast<std::size_t>(chunk.Count()));
  if (unicode)
    platform::GetStringTypeKinds(chunk.text16, kinds);
  else
    platform::GetStringTypeKinds(chunk.text8, 1033, kinds);
  return chunk;
}

// The chunk's text, whichever its width.
inline std::u16string TextOf(const TChunkText& chunk) {
  return chunk.unicode ? chunk.text16 : platform::ConvertedToWideString(1252, chunk.text8);
}

}  // namespace qm::textinput::testing
