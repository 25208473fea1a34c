// The text around each hit of a plot, as a concordance line of it shows it
// (line ends and runs of spaces as one space, ignored markup left out),
// centred on the hit's start, also where the hit stands near the edge of a
// chunk of its text: a context that reaches back into the chunk before is
// read with that chunk's last characters, kept, and one that reaches past
// its chunk's end waits for the chunks after it (or for the text's end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "textinput/chunk_text.h"

namespace qm::keywords {

class THitContexts {
public:
  // contexts: by key word, the context of each hit in the order the hits
  // are added; characters: how many each keeps. code_page: of 8-bit
  // chunks.
  THitContexts(std::vector<std::vector<std::u16string>>& contexts, int32_t characters, bool marking_ignore_tags,
               uint32_t code_page);

  // Before the hits of a chunk: the contexts that waited for its
  // characters are made.
  void StartChunk(const textinput::TChunkText& chunk);
  // The hit of key word key_word at characters [at, at + length) of the
  // chunk.
  void Add(std::size_t key_word, const textinput::TChunkText& chunk, int32_t at, int32_t length);
  // After a chunk's hits: its last characters are kept for the next
  // chunk's first hits.
  void EndChunk(const textinput::TChunkText& chunk);
  // At the text's end: the contexts still waiting take what there is.
  void Finish();

private:
  struct TWaiting {
    std::size_t key_word;
    std::size_t index;  // into the key word's contexts
    int64_t at;         // in the characters of the whole text
    int32_t length;
  };

  // The characters a hit's context is made of: from kept / 2 before its
  // start, kept of them.
  int32_t Kept(int32_t length) const;
  // The context of the hit at characters [at, at + length) of text.
  std::u16string ContextIn(const textinput::TChunkText& text, int64_t at, int32_t length) const;
  // The characters kept before the chunk and the chunk's first ones, joined.
  const textinput::TChunkText& Seam(const textinput::TChunkText& chunk);
  // Makes the waiting contexts whose characters end by end (in the whole
  // text), or all of them, from text, which begins at from.
  void MakeWaiting(const textinput::TChunkText& text, int64_t from, int64_t end, bool all);

  std::vector<std::vector<std::u16string>>& fContexts;
  int32_t fCharacters;
  bool fMarkingIgnoreTags;
  uint32_t fCodePage;
  // The last characters read before the current chunk, as a chunk.
  textinput::TChunkText fBefore;
  // Characters of the text before the current chunk.
  int64_t fChunkStart = 0;
  textinput::TChunkText fSeam;
  bool fSeamMade = false;
  std::vector<TWaiting> fWaiting;
};

}  // namespace qm::keywords
