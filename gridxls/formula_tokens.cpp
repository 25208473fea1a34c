// Error texts and reference texts shared by the formula printer and parser.
#include "gridxls/formula_tokens.h"

#include <algorithm>
#include <array>

#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

namespace {

struct TErrorCode {
  uint8_t Code;
  std::u16string_view Text;
};

// One table serves both lookups, the membership test and the longest length, so a new row reaches
// all four; the array size must grow with it.
constexpr std::array<TErrorCode, 7> kErrorCodes{{{0x00, msg::ErrorTextNull},
                                                 {0x07, msg::ErrorTextDiv0},
                                                 {0x0F, msg::ErrorTextValue},
                                                 {0x17, msg::ErrorTextRef},
                                                 {0x1D, msg::ErrorTextName},
                                                 {0x24, msg::ErrorTextNum},
                                                 {0x2A, msg::ErrorTextNA}}};

std::u16string_view AbsoluteMark(bool relative) { return relative ? u"" : u"$"; }

// The row's relative flag sits in the column word: Row 4 gives "5" with RowIsRelative set and "$5"
// without. Row + 1 is computed as int, so 65535 prints as 65536 instead of wrapping to 0.
std::u16string RowText(uint16_t Row, uint16_t ColumnWord) {
  return std::u16string(AbsoluteMark((ColumnWord & RowIsRelative) != 0)) + platform::IntToDecStr(Row + 1);
}

std::u16string ColumnText(uint16_t ColumnWord) {
  return std::u16string(AbsoluteMark((ColumnWord & ColumnIsRelative) != 0)) + ColumnLetters((ColumnWord & 0xFF) + 1);
}

}  // namespace

std::u16string_view ErrorCodeText(uint8_t code) {
  for (const TErrorCode& entry : kErrorCodes)
    if (entry.Code == code) return entry.Text;
  // An unlisted code still gets printable text; IsErrorCode tells such codes apart.
  return u"#GRIDXLS_UNKNOWN";
}

std::optional<uint8_t> ErrorCodeOf(std::u16string_view upperText) {
  for (const TErrorCode& entry : kErrorCodes)
    if (entry.Text == upperText) return entry.Code;
  return std::nullopt;
}

bool IsErrorCode(uint8_t code) {
  return std::any_of(kErrorCodes.begin(), kErrorCodes.end(),
                     [code](const TErrorCode& entry) { return entry.Code == code; });
}

int32_t MaxErrorTextLength() {
  std::size_t longest = 0;
  // Only the table's texts count, not the fallback text of ErrorCodeText.
  for (const TErrorCode& entry : kErrorCodes) longest = std::max(longest, entry.Text.size());
  return static_cast<int32_t>(longest);
}

std::u16string ColumnLetters(int32_t Column) {
  std::u16string letters;
  // These digits have no zero, hence Column - 1 in both steps: 28 gives 27 % 26 = 1, B, then 27 /
  // 26 = 1, A, so "AB". Zero or a negative number gives an empty string.
  for (; Column > 0; Column = (Column - 1) / 26) letters.insert(letters.begin(), static_cast<char16_t>(u'A' + (Column - 1) % 26));
  return letters;
}

std::u16string CellReferenceText(uint16_t Row, uint16_t ColumnWord) {
  return ColumnText(ColumnWord) + RowText(Row, ColumnWord);
}

std::u16string AreaText(uint16_t FirstRow, uint16_t LastRow, uint16_t FirstColumnWord, uint16_t LastColumnWord) {
  // An area over the full sheet passes this test and the next, and prints as rows because this one
  // comes first.
  if ((FirstColumnWord & 0xFF) == 0 && (LastColumnWord & 0xFF) == MaxCol)
    return RowText(FirstRow, FirstColumnWord) + u":" + RowText(LastRow, LastColumnWord);
  if (FirstRow == 0 && LastRow == MaxRow)
    return ColumnText(FirstColumnWord) + u":" + ColumnText(LastColumnWord);
  return CellReferenceText(FirstRow, FirstColumnWord) + u":" + CellReferenceText(LastRow, LastColumnWord);
}

}  // namespace qm::gridxls
