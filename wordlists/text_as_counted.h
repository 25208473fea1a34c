// A text read as its word list counts it: its characters, and every word
// the list counted with the place it was read from. What shows a text with
// its words marked (the source-text page and viewer) marks these places,
// so that it finds exactly what the list counted, whatever the encoding,
// markup, word-length limit or language: no finder of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolhub/records.h"
#include "textinput/chunk_stream.h"

namespace qm::wordlists {

struct TCountedPlace {
  int32_t start = 0;   // in TTextAsCounted::text
  int32_t length = 0;
  int32_t word = 0;    // index into TTextAsCounted::words
};

struct TTextAsCounted {
  // The characters as the reading decoded them: in the text's encoding as
  // the word list tells it, an HTML text's character entities as the
  // characters they stand for.
  std::u16string text;
  std::vector<std::u16string> words;   // each word counted, once, as counted
  std::vector<TCountedPlace> places;   // in text order
};

// Told the characters read so far and about how many the text has; false
// stops the reading, what was read so far kept.
using TCountedReadProgress = std::function<bool(int64_t done, int64_t total)>;

// Reads the text with text_settings, as a word list of it is made with
// them, in chunks of about chunk_bytes (what it gives does not depend on
// them). Nothing when the file cannot be read; an empty file gives an
// empty text.
std::optional<TTextAsCounted> TextAsCounted(const std::string& file_name, const platform::textsett_rec32& text_settings,
                                            const TCountedReadProgress& progress,
                                            int64_t chunk_bytes = textinput::kChunkBytes);

}  // namespace qm::wordlists
