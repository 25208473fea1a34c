// Collecting the chunks of a displayed line.
#include "datamodel/words_and_tags.h"

namespace qm::datamodel {

void TWordsAndTagsDisplayer::AddAChunk(const std::u16string& chunk, bool IsMarkup) {
  fData.wordchunks.push_back(chunk);
  fData.extras.push_back({IsMarkup, 0});
}

void TWordsAndTagsDisplayer::Clear() {
  fData.wordchunks.clear();
  fData.extras.clear();
}

}  // namespace qm::datamodel
