// One chunk of a text as the pre-processing stages and the tools see it: the
// decoded characters, either 8-bit or UTF-16, and beside them one kinds word
// per character (class bits from the text layer, then the marks of
// kinds_marks.h), plus two trailing zero words so that a look at the
// character after the last one is always safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/process_memory.h"

namespace qm::textinput {

struct TChunkText {
  bool unicode = false;
  std::string text8;
  std::u16string text16;
  std::vector<uint16_t> kinds;

  int32_t Count() const { return static_cast<int32_t>(unicode ? text16.size() : text8.size()); }
  // Sizes kinds to Count() + 2 zero words.
  void ResetKinds() { kinds.assign(static_cast<std::size_t>(Count()) + 2, 0); }
  // Sizes kinds to Count() + 2 for classifying, which writes the kinds of
  // every character: only the two words after them are zeroed. (Zeroing
  // every kind first took a twentieth of the reading thread's time.)
  void SizeKindsForClassifying() {
    const auto n = static_cast<std::size_t>(Count());
    kinds.resize(n + 2);
    kinds[n] = 0;
    kinds[n + 1] = 0;
  }
  // Makes room for `characters` (and their kinds) in one block, taken once
  // for every chunk of a text: grown chunk by chunk to the size each needs,
  // the buffers would leave a block behind at every step. parts: the
  // threads that may write a new block's pages at once.
  void ReserveFor(std::size_t characters, std::size_t parts = 1) {
    constexpr std::size_t kMargin = 16;  // the last chunk's space, the kinds' zero words
    if (unicode)
      Reserve(text16, characters + kMargin, parts);
    else
      Reserve(text8, characters + kMargin, parts);
    Reserve(kinds, characters + kMargin, parts);
  }

private:
  // Every chunk fills its buffers: a new block's pages are had at once.
  template <class Buffer>
  static void Reserve(Buffer& buffer, std::size_t size, std::size_t parts) {
    if (buffer.capacity() >= size) return;
    buffer.reserve(size);
    platform::WritePagesInParts(buffer.data(), buffer.capacity() * sizeof(buffer[0]), parts);
  }
};

// Calls f with the chunk's text of the right width.
template <typename F>
decltype(auto) VisitText(TChunkText& chunk, F&& f) {
  return chunk.unicode ? f(chunk.text16) : f(chunk.text8);
}

// A character of either width as an unsigned code.
inline char16_t CodeOf(char c) { return static_cast<unsigned char>(c); }
inline char16_t CodeOf(char16_t c) { return c; }

}  // namespace qm::textinput
