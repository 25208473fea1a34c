// TWordlistBufferProcessor: reads one text for a word list. The buffer
// processor decodes and cleans each chunk; this reader upper-cases it when
// the word list ignores case and hands it to the word-list tree, keeping
// the running words of the text and of the run. While an index is made it
// also keeps where the text's marked sections begin.
#pragma once

#include <cstdint>

#include "datamodel/holder_links.h"
#include "textinput/buffer_processor.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;

// The formats of a text as the holder keeps them.
datamodel::TFileHandledFormats FormatsOf(const textinput::TFileHandledRec& info);

class TWordlistBufferProcessor : public textinput::TBufferProcessor {
public:
  // holderTextSettings and settings belong to the caller and outlive the
  // reader; the tree's text record is made ready for text d.
  TWordlistBufferProcessor(T_WholeWordlistHolder& AWHL, platform::textsett_rec32& holderTextSettings,
                           const textinput::TReadingSettings& settings, bool aIsFirstFile,
                           bool ARequiringPrecomposedCharacters, platform::list_type L,
                           const textinput::TChosenFileDetailsFullRec& d, TWordlistTree& ATree,
                           textinput::TTextTagHandler& ATextTagHandler,
                           textinput::TOnUnicodeChangeEvent AnOnUnicodeChange);

  bool SetupTheBuffer() override;

protected:
  bool ProcessAChunkOfFile(int32_t filenum, int32_t chunknum, int32_t chunksToDo) override;

private:
  T_WholeWordlistHolder& fHolder;
  TWordlistTree& TheTree;
};

}  // namespace qm::wordlists
