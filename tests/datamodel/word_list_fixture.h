// A small word list for the tests of the base result list: each row holds a
// word and its frequency, saves both to list streams, sorts alphabetically
// and finds words in the list's language.
#pragma once

#include <string>
#include <vector>

#include "datamodel/base_list.h"
#include "main_word_entry.h"
#include "platform/rt/strings.h"

namespace qm::datamodel::testing {

// Rows store a word and its frequency, and the list hands this row type to its base through
// EntriesClassOf, which is what the unchecked casts to TWordEntry rely on. Sorting has two halves
// that must agree on the level: SetBase loads a row's word or frequency into the list's comparison
// fields, and the callbacks in SortSettings.mainsorts take each item to be compared. Tests fill a
// list with AddRow and read it back as plain strings with Words, JoinedWords or Described.
class TWordEntry : public TMainWordEntry {
public:
  using TMainWordEntry::TMainWordEntry;

  uint32_t WordFrequency() const override { return static_cast<uint32_t>(freq); }
  int32_t GetFreq() const override { return freq; }
  int32_t MyWordLength(bool) const override { return word.Length(); }
  void ConvertToUnicode(uint32_t cp) override { word = BaseConvertedToUnicode(cp, word); }
  bool Duplicates(const TQMBaseListObject& Another, bool) const override {
    return static_cast<const TWordEntry&>(Another).word == word;
  }
  bool SaveToStream(platform::TStream& s, bool use_Unicode) const override {
    // The word goes first and the frequency second, the order ReadFromStream expects. Both sides
    // must be given the same use_Unicode, because it decides the form of the text in the stream.
    const bool ok = use_Unicode ? platform::WriteUnknownLengthPointer(s, word.Wide())
                                : platform::WriteUnknownLengthPointer(s, word.Ansi());
    return ok && platform::WriteInt32(s, freq);
  }
  bool ReadFromStream(platform::TStream& s, bool use_Unicode) override {
    std::string w8;
    std::u16string w16;
    // The || stops at the first failure, so the frequency is not read after a bad word, and the
    // row keeps its old word when either read fails.
    if (!platform::ReadUnknownLengthPointer(s, use_Unicode, w8, w16) || !platform::ReadInt32(s, freq)) return false;
    word = use_Unicode ? TStoredWord(std::move(w16)) : TStoredWord(std::move(w8));
    return true;
  }

  int32_t freq = 0;
};

// Grid columns: 0 row number, 1 word, 2 frequency. Level 0 of the sort is
// the word, level 1 the frequency.
class TWordList : public TQMBaseList {
public:
  explicit TWordList(bool unicode = true, platform::list_type type = platform::list_type::WordList)
      : TQMBaseList(EntriesClassOf<TWordEntry>(), 0, unicode, 1252, 1033, type, 0) {
    FindByMainWord(*this);
    grid_head_type32 h;
    h.visible = true;
    h.back_colour = 0xFFFFFF;
    const char16_t* captions[] = {u"N", u"Word", u"Freq"};
    // One heading is reused for all three columns: visibility and colour are set once, and column
    // 1, the word, is the only one not numeric.
    for (int16_t c = 0; c < 3; ++c) {
      h.data_column = c;
      h.caption = captions[c];
      h.is_numeric = c != 1;
      GridHeadings().AddOne(h);
    }
    SortSettings.mainsorts[1] = [this](TQMBaseListObject* item) {
      return IntegerComparison(static_cast<TWordEntry*>(item)->freq);
    };
    // The settings are copied to LastSortSettings only after both sort levels have their
    // callbacks, so the copy holds the two of them. Called from a constructor, this runs
    // TWordList's own version even when a class derives from it.
    EnsureAlphabeticalAscendingSort();
    LastSortSettings = SortSettings;
  }

  void EnsureAlphabeticalAscendingSort() override {
    // The callback captures this list, so settings copied into another list would still compare
    // against the base values held here.
    SortSettings.mainsorts[0] = [this](TQMBaseListObject* item) { return MainWordComparison(*this, item); };
    SetMainSortAlphabetical(true);
    SetASortAscends(0, true);
  }
  void SetBase(TQMBaseListObject* p, TSortLevel SortStage) override {
    auto* e = static_cast<TWordEntry*>(p);
    // Level 0 loads the word; any other level loads the frequency, matching mainsorts[1].
    if (SortStage == 0)
      base_compare_pointer = e->word;
    else
      base_compare_int = e->freq;
  }

  // Columns other than 2 give 0, the row number column included.
  float NumericalData(int32_t ACol, int32_t ARow) override { return ACol == 2 ? static_cast<float>(Entry(ARow).freq) : 0; }

  int32_t AddRow(const std::u16string& w, int32_t freq = 1) {
    const int32_t i = AddWordEntry(w);
    Entry(i).freq = freq;
    return i;
  }
  TWordEntry& Entry(int32_t i) const { return *static_cast<TWordEntry*>(GetItem(i)); }
  std::u16string Word(int32_t i) const { return MainWordAsString(i); }
  std::vector<std::u16string> Words() const {
    std::vector<std::u16string> words;
    for (int32_t i = 0; i < Count(); ++i) words.push_back(Word(i));
    return words;
  }
  // Gives the first row with this word, or -1 when there is none, so check the result before using
  // it as an index.
  int32_t Row(const std::u16string& w) const {
    for (int32_t i = 0; i < Count(); ++i)
      if (Word(i) == w) return i;
    return -1;
  }
  // The words joined under row i, in order.
  std::vector<std::u16string> JoinedWords(int32_t i) const {
    std::vector<std::u16string> words;
    // A row without a join list gives a null pointer here and so an empty result.
    if (const TJoinlist* joined = GetJoinList(i))
      for (const TQMBaseListObject* e : *joined)
        words.push_back(TQMBaseListObject::DataPointerToString(static_cast<const TWordEntry*>(e)->word, Codepage));
    return words;
  }
};

using TRows = std::vector<std::u16string>;

// Each row as its word followed by "!" when deleted, "~" when joined
// elsewhere, "*" when matched and "(forms)" for the forms joined under it.
inline TRows Described(const TWordList& list) {
  // Marks are added in a fixed order, so a deleted and matched "run" with the forms "runs" and
  // "ran" reads "run!*(runs,ran)".
  TRows rows;
  for (int32_t i = 0; i < list.Count(); ++i) {
    std::u16string row = list.Word(i);
    const uint8_t flags = list.EntryFlags(i);
    if (flags & ef_deleted) row += u"!";
    if (flags & ef_joined_elsewhere) row += u"~";
    if (flags & ef_matched) row += u"*";
    const TRows forms = list.JoinedWords(i);
    for (std::size_t k = 0; k < forms.size(); ++k) row += (k == 0 ? u"(" : u",") + forms[k];
    if (!forms.empty()) row += u")";
    rows.push_back(row);
  }
  return rows;
}

}  // namespace qm::datamodel::testing
