// TKeyWordEntry: one key word of a key-word list. Its record holds the
// frequencies in the text and in the reference corpus, the keyness, the
// number of texts, the rest of what the keyness routine computed, and the
// word with its prefix and suffix in the list's character mode. Its part
// of a list stream is in wordlists/keyword_rows.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "datamodel/list_object.h"
#include "datamodel/stored_word.h"
#include "wordlists/keyword_rows.h"

namespace qm::keywords {

// The data of one key word and its stream form belong to the word-list
// layer, so that word-list files keep their key words without this layer.
using wordlists::TKeyword_entry_rec;

class TKeyWordEntry : public datamodel::TQMBaseListObject {
public:
  // The grid columns an entry answers for itself.
  static constexpr int32_t kWordColumn = 1;
  static constexpr int32_t kFreqColumn = 2;
  static constexpr int32_t kTextsColumn = 4;
  static constexpr int32_t kRefFreqColumn = 5;
  static constexpr int32_t kSetColumn = 10;
  // Lists up to this version hold 12 bytes per entry (frequencies and
  // keyness) and no affixes.
  static constexpr int32_t kLastShortEntryVersion = wordlists::kLastShortKeyWordEntryVersion;

  // An empty entry, as list streams make them before reading.
  TKeyWordEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  // Takes d's words as they are, without copying them into another mode.
  TKeyWordEntry(datamodel::TQMBaseDataClass* AParent, TKeyword_entry_rec d, bool using_Unicode);

  void ClearData() override;
  void ConvertToUnicode(uint32_t cp) override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  int32_t GetFreq() const override { return data.freq_text; }
  int32_t GetNTexts() const override { return data.n_files; }
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  std::u16string GetAPrefixAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  std::u16string GetASuffixAsWideString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAPrefixAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  void SetASuffixAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // Only a whole entry is kept: a short read gives false and leaves the
  // entry empty.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.word; }
  uint32_t WordFrequency() const override { return static_cast<uint32_t>(data.freq_text); }
  int32_t MyWordLength(bool use_Unicode) const override;
  int32_t WordLength(bool /*use_Unicode*/) const override { return data.word.Length(); }

  std::u16string ThisListsMainWordAsWideString(bool use_Unicode) const;

  TKeyword_entry_rec data;

private:
  uint32_t ParentCodepage() const;
  int32_t ParentVersion() const;
};

}  // namespace qm::keywords
