// The workbook's list of number formats: the 36 built-in formats of the
// file format with their format ids, followed by the workbook's own formats
// (ids from 164). A cell format refers to an entry by its position in this
// list; the writer turns the position into the entry's id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::xlswriter {

// Whether a built-in number format index lies in low..high.
inline bool FormatIndexIn(uint16_t index, uint16_t low, uint16_t high) { return index >= low && index <= high; }

struct TNumberFormat {
  uint16_t ifmt = 0;  // format id
  std::u16string FormatString;

  bool operator==(const TNumberFormat&) const = default;
};

inline constexpr int kBuiltInFormatCount = 36;
inline constexpr uint16_t kFirstUserIfmt = 164;
// The list position of built-in format 14 ("mm/dd/yy"), which a date
// stored into a cell without a number format gets.
inline constexpr int kDefaultDateFormatPosition = 13;

class TFormatStrings {
public:
  // The 36 built-in formats.
  TFormatStrings();

  int FormatsCount() const { return static_cast<int>(FFormats.size()); }
  // The highest format id in the list.
  uint16_t MaxIfmt() const { return FMaxIfmt; }
  // A copy of the entry at Index; throws EListError outside the list.
  TNumberFormat GetFormat(int Index) const;

  // Appends AFmt with the next user format id; returns its position.
  int AddFormat(std::u16string_view AFmt);
  // The position of the first entry equal to AFmt (case-sensitive), else
  // AddFormat.
  int AddOrFindFormat(std::u16string_view AFmt);
  // Replaces the string of the entry with id AIfmt, or appends AFmt with
  // that id; returns the entry's position.
  int AddFormatAndIfmt(std::u16string_view AFmt, uint16_t AIfmt);
  // The position of the entry with id AIfmt, or -1.
  int IndexOfIfmt(uint16_t AIfmt) const;

private:
  uint16_t NextUserIfmt() const;

  uint16_t FMaxIfmt = 0;
  std::vector<TNumberFormat> FFormats;
};

// The position of AIfmt among the built-in formats, or -1.
int BuiltInFormatPosition(uint16_t AIfmt);
// The built-in string of a built-in id; empty for other ids.
std::u16string_view BuiltInFormatString(uint16_t AIfmt);

// "general", "double", "date", "text", or empty for an id that is not one
// of these built-in kinds.
std::string FormatKindOfIfmt(uint16_t AIfmt);
bool IsUserFormat(uint16_t AIfmt);

// AFmt without a leading locale prefix ("[$" up to the first "]").
std::u16string WithoutLocalePrefix(std::u16string_view AFmt);
// "general", "text", "date", "double" or "integer".
std::string FormatKindOfString(std::u16string_view AFmt);

}  // namespace qm::xlswriter
