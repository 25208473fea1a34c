// Values decoded from record fields.
#include "xlswriter/xls_reader_values.h"
#include "xlswriter/xls_value.h"

#include <bit>

namespace qm::xlswriter {

namespace {

// Decodes three unrelated kinds of record field: packed RK numbers, date serials, and header or
// footer texts. The functions share no state and report no errors, so each input yields a result.
// The two flag bits here are independent of each other, which gives an RK value four forms.
constexpr uint32_t kRKDividedBy100 = 0x01;
constexpr uint32_t kRKInteger = 0x02;
// 1 January 1900 as a date value; from kFirstOfMarch1900 on the file's
// serials count one day too many.
constexpr platform::TDateTime kFirstOfJanuary1900 = 2;

}  // namespace

double RKValueToDouble(uint32_t ARK) {
  double value;
  if ((ARK & kRKInteger) != 0) {
    // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE
    // becomes -2 and then -1.
    value = static_cast<double>(static_cast<int32_t>(ARK) >> 2);
  } else {
    // 0x3FF00000 gives 1.0 here; 0x3FF00001 gives the same double, which the return then divides
    // to 0.01.
    value = std::bit_cast<double>(static_cast<uint64_t>(ARK & ~uint32_t{3}) << 32);
  }
  return (ARK & kRKDividedBy100) != 0 ? value / 100 : value;
}

platform::TDateTime DateOfSerial(double ASerial) {
  platform::TDateTime date = kFirstOfJanuary1900 + ASerial - 1;
  // Serials 60 and 61 both end as date value 61: the first is 2 + 60 - 1 and stays, the second is
  // 62 and loses a day.
  if (date > kFirstOfMarch1900) date -= 1;
  return date;
}

THeaderFooterSections SplitHeaderFooter(std::u16string_view AText) {
  THeaderFooterSections sections;
  std::u16string* section = &sections.Centre;
  for (size_t i = 0; i < AText.size(); ++i) {
    // The zero stands for "no next character", so an ampersand at the very end is copied as plain
    // text.
    const char16_t next = i + 1 < AText.size() ? AText[i + 1] : u'\0';
    if (AText[i] == u'&' && (next == u'L' || next == u'C' || next == u'R')) {
      // Only the target changes; a section named twice goes on growing where it stopped.
      section = next == u'L' ? &sections.Left : next == u'C' ? &sections.Centre : &sections.Right;
      ++i;
    } else if (AText[i] == u'&' && next == u'&') {
      *section += u"&&";
      // Both ampersands are consumed together, so the second one in "&&L" cannot start a section
      // code.
      ++i;
    } else {
      *section += AText[i];
    }
  }
  return sections;
}

}  // namespace qm::xlswriter
