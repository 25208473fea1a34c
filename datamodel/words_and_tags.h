// TWordsAndTagsDisplayer: the chunks of one displayed text line, in order,
// each marked as a word or a markup tag and carrying the number of the
// extra font it is drawn in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::datamodel {

struct TWordOrTagFormat {
  bool IsATag = false;
  int32_t ExtraFont = 0;  // index into the list's extra fonts
};

struct TWordsAndTagsRec {
  std::vector<std::u16string> wordchunks;
  std::vector<TWordOrTagFormat> extras;
};

class TWordsAndTagsDisplayer {
public:
  TWordsAndTagsDisplayer() = default;
  explicit TWordsAndTagsDisplayer(const TWordsAndTagsRec& e) : fData(e) {}

  void AddAChunk(const std::u16string& chunk, bool IsMarkup);
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(fData.wordchunks.size()); }
  const std::vector<std::u16string>& WordChunks() const { return fData.wordchunks; }
  const std::vector<TWordOrTagFormat>& Extras() const { return fData.extras; }

private:
  TWordsAndTagsRec fData;
};

}  // namespace qm::datamodel
