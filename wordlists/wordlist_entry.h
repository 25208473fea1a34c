// TWordlistEntry: one row of a word list, a distinct word with its
// frequency and the number of texts it occurs in. A word list made from
// marked-up texts may keep the tag found inside a word as its prefix.
//
// The row's words are stored in the list's character mode (UTF-16 or 8-bit
// in the list's code page); an absent word is the empty word of that mode,
// never a missing one.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/list_object.h"
#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"

namespace qm::wordlists {

class TQMWordList;

// The character that ends a tag stored in front of a word: column 1 shows
// only what follows it.
inline constexpr char16_t kTagEndCode = u'\x18';

struct TWordlist_entry_rec {
  int32_t n_files = 0;  // texts the word occurs in
  int32_t f = 0;        // frequency
  datamodel::TStoredWord w;
  datamodel::TStoredWord prefix;
  datamodel::TStoredWord suffix;
};

class TWordlistEntry : public datamodel::TQMBaseListObject {
public:
  // An empty row, as list streams make them before reading.
  TWordlistEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  // A row holding d; an absent word in d becomes the empty word.
  TWordlistEntry(datamodel::TQMBaseDataClass* AParent, TWordlist_entry_rec&& d, bool using_Unicode);

  void ClearData() override;
  void ConvertToUnicode(uint32_t cp) override;
  float GetAValueAsSingle(int32_t rownum, int32_t ColNum) const override;
  int32_t GetFreq() const override { return data.f; }
  int32_t GetNTexts() const override { return data.n_files; }
  // Column 1 the word (after the tag end when there is one), 2 the
  // frequency, 4 the number of texts, 7 the category; in the frequency
  // window the row is read through the frequency order.
  std::u16string GetAWordAsString(int32_t ARowNum, int32_t AColNum, bool use_unicode) const override;
  void SetAWordAsString(int32_t ARowNum, int32_t AColNum, const std::u16string& Value, bool use_unicode) override;
  std::u16string GetAPrefixAsString(int32_t ARowNum, int32_t AColNum, bool use_unicode) const override;
  void SetAPrefixAsString(int32_t ARowNum, int32_t AColNum, const std::u16string& Value, bool use_unicode) override;
  std::u16string GetASuffixAsWideString(int32_t ARowNum, int32_t AColNum, bool use_unicode) const override;
  void SetASuffixAsString(int32_t ARowNum, int32_t AColNum, const std::u16string& Value, bool use_unicode) override;
  // int32 n_files, int32 f, then word, prefix and suffix as counted words
  // (lists of version 10 and older carry the word alone). Only a whole
  // entry is kept.
  bool ReadFromStream(platform::TStream& Stream, bool use_unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.w; }
  uint32_t WordFrequency() const override { return static_cast<uint32_t>(data.f); }
  int32_t MyWordLength(bool use_unicode) const override;
  int32_t WordLength(bool use_unicode) const override;

  std::u16string ThisListsMainWordAsWideString(bool use_unicode) const;

  TWordlist_entry_rec data;
  // While the list sorts alphabetically: where this row's collation key is
  // among the list's, for the list's keys of that generation only (see
  // TQMWordList::MakeCollationKeys).
  uint32_t collation_key_generation = 0;
  uint32_t collation_key_at = 0;

private:
  TQMWordList* WordList() const;
  // The entry the text accessors work on: in the frequency window the row
  // shown at ARowNum, else this one; nullptr outside the list.
  TWordlistEntry* EntryShownAt(int32_t ARowNum) const;
  std::u16string AsText(const datamodel::TStoredWord& w) const;
  datamodel::TStoredWord Stored(const std::u16string& text, bool use_unicode) const;
};

}  // namespace qm::wordlists
