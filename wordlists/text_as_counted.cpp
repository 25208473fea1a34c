// Reading a text for its word list while keeping its characters and the
// places of the words counted.
#include "wordlists/text_as_counted.h"

#include <filesystem>
#include <functional>
#include <unordered_map>

#include "platform/text/code_pages.h"
#include "platform/text/normalisation.h"
#include "wordlists/wordlist_one_text.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

namespace {

// Decodes bytes whole when each byte is a character, none of them a
// combining mark (a single-byte page, or ASCII in UTF-8): then any stretch
// of them decodes alone as it does within the whole, and a word's place is
// its bytes'. False when a stretch may decode otherwise.
bool DecodedByteForByte(const std::string& bytes, uint32_t code_page, std::u16string& decoded) {
  return platform::DecodedByTable(code_page, bytes, decoded) && platform::BeforeCombiningMarks(decoded);
}

// Gathers the text chunk by chunk as it is decoded, and the places of the
// words counted in each. A UTF-16 chunk's characters are the text's, and
// so are those of an 8-bit chunk decoded byte for byte; any other 8-bit
// chunk is decoded here piece by piece, the stretch before each word and
// the word, so that a code page of several bytes a character still gives
// each word its place.
class TCountedTextGatherer {
public:
  TCountedTextGatherer(TTextAsCounted& text, const TCountedReadProgress& progress, int64_t total)
      : fText(text), fProgress(progress), fTotal(total) {}

  void ChunkDecoded(const textinput::TChunkText& chunk, uint32_t code_page) {
    FinishChunk();
    if (fStopped) return;
    if (fProgress && !fProgress(static_cast<int64_t>(fText.text.size()), fTotal)) {
      fStopped = true;
      return;
    }
    fChunkStart = static_cast<int32_t>(fText.text.size());
    if (chunk.unicode) {
      fText.text += chunk.text16;
      return;
    }
    // Nearly every 8-bit text: decoded a piece at a time, a text of a
    // megabyte took longer to gather than to read.
    if (DecodedByteForByte(chunk.text8, code_page, fDecoded)) {
      fText.text += fDecoded;
      return;
    }
    fBytes = chunk.text8;
    fCodePage = code_page;
    fEightBit = true;
  }

  void WordCounted(std::u16string_view word, int32_t start, int32_t end) {
    if (fStopped) return;
    TCountedPlace place{fChunkStart + start, end - start, WordNumber(word)};
    if (fEightBit) {
      DecodeBytesUpTo(start);
      place.start = static_cast<int32_t>(fText.text.size());
      DecodeBytesUpTo(end);
      place.length = static_cast<int32_t>(fText.text.size()) - place.start;
    }
    fText.places.push_back(place);
  }

  // The rest of the last chunk; the space the reading adds after a text's
  // last character is none of the text's.
  void Finish() {
    FinishChunk();
    if (!fText.text.empty() && fText.text.back() == u' ') fText.text.pop_back();
  }

private:
  void FinishChunk() {
    if (fEightBit) DecodeBytesUpTo(static_cast<int32_t>(fBytes.size()));
    fEightBit = false;
    fBytes.clear();
    fBytesDone = 0;
  }

  void DecodeBytesUpTo(int32_t end) {
    if (end <= fBytesDone) return;
    fText.text += platform::ConvertedToWideString(
        fCodePage, std::string_view(fBytes).substr(static_cast<std::size_t>(fBytesDone),
                                                   static_cast<std::size_t>(end - fBytesDone)));
    fBytesDone = end;
  }

  int32_t WordNumber(std::u16string_view word) {
    // Looked up as it stands: nearly every word is met before.
    if (const auto known = fNumbers.find(word); known != fNumbers.end()) return known->second;
    const auto number = static_cast<int32_t>(fText.words.size());
    fNumbers.emplace(std::u16string(word), number);
    fText.words.emplace_back(word);
    return number;
  }

  struct TWordHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>()(word); }
  };

  TTextAsCounted& fText;
  const TCountedReadProgress& fProgress;
  int64_t fTotal;
  bool fStopped = false;
  int32_t fChunkStart = 0;
  bool fEightBit = false;
  std::u16string fDecoded;  // a chunk decoded whole, kept for the next
  std::string fBytes;   // an 8-bit chunk's, decoded up to fBytesDone
  int32_t fBytesDone = 0;
  uint32_t fCodePage = 0;
  std::unordered_map<std::u16string, int32_t, TWordHash, std::equal_to<>> fNumbers;
};

}  // namespace

std::optional<TTextAsCounted> TextAsCounted(const std::string& file_name, const platform::textsett_rec32& text_settings,
                                            const TCountedReadProgress& progress, int64_t chunk_bytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file_name, error);
  if (error || !std::filesystem::is_regular_file(file_name, error)) return std::nullopt;
  TTextAsCounted text;
  if (size == 0) return text;
  const THolderAside holder(text_settings);
  holder->ReadChunkBytes = chunk_bytes;
  TCountedTextGatherer gatherer(text, progress, static_cast<int64_t>(size));
  TCountedWordsWatch watch{
      [&gatherer](const textinput::TChunkText& chunk, uint32_t code_page) { gatherer.ChunkDecoded(chunk, code_page); },
      [&gatherer](std::u16string_view word, int32_t start, int32_t end) { gatherer.WordCounted(word, start, end); }};
  if (!holder->WatchedOneTextsReading(file_name, watch)) return std::nullopt;
  gatherer.Finish();
  return text;
}

}  // namespace qm::wordlists
