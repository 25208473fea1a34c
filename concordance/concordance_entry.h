// One concordance line as a row of the concordance list: its record, the
// highlight count of the display, and its line block in files:
//
//   the 224 fixed bytes (sentinel 500, extras of 60 bytes)
//   the line text and the tag-context text (counted words of the list's width)
//   int32 n, n context-word positions (6 bytes each)
//   int32 -n, and when n > 0 the tag-position block (64 + 16n bytes)
//   int32 n, n left-collocate positions; int32 n, n right-collocate positions
//
// A block that does not start with the sentinel is a line of the old layout.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "concordance/concord_entry_rec.h"
#include "datamodel/list_object.h"

namespace qm::concordance {

class TConcordanceList;

// The standard columns of a concordance line that the code names; the
// structure units' columns lie between the word number and the text's name,
// computed columns after the per cent.
inline constexpr int32_t kLineColumn = 1;
inline constexpr int32_t kCategoryColumn = 2;
inline constexpr int32_t kTagContextColumn = 3;
inline constexpr int32_t kWordNumberColumn = 4;
inline constexpr int32_t kFilenameColumn = 13;
inline constexpr int32_t kDateColumn = 14;
inline constexpr int32_t kPercentColumn = 15;

class TConcordanceEntry final : public datamodel::TQMBaseListObject {
public:
  TConcordanceEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TConcordanceEntry(datamodel::TQMBaseDataClass* AParent, TConcordEntryRec d, bool using_Unicode);

  void ConvertToUnicode(uint32_t cp) override;
  // Equal midpoints and equal line texts.
  bool Duplicates(const datamodel::TQMBaseListObject& Another, bool using_Unicode) const override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  // Column 1 the line, 2 its category, 3 the tag context, 13 its text's file
  // name (the name alone unless full names are shown).
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  int32_t ThisListsConcordanceMidpoint() const override { return fData.midpoint; }
  const datamodel::TStoredWord& ThisListsMainWord() const override { return fData.conc_line; }
  int32_t WordLength(bool) const override { return fData.conc_line.Length(); }

  // numchars characters of the line centred on the midpoint.
  std::u16string ConcordanceCharactersAroundMidpoint(int32_t numchars) const;
  std::u16string LineText() const;

  TConcordEntryRec fData;
  // The highlight count is a cache the list fills while it sorts or draws.
  mutable std::bitset<104> Highlight_span_pos_set;
  mutable int32_t Highlight_number = -1;
  bool found_both_ends_of_sentence = false;

private:
  TConcordanceList* OwningList() const;
  // Throws EConcordanceError for the two faults that have their own text.
  bool ReadBlock(platform::TStream& Stream, bool use_Unicode);
  bool ReadNewLayout(platform::TStream& Stream, bool use_Unicode, TConcordEntryRec& d) const;
};

}  // namespace qm::concordance
