// Values the workbook reader decodes from record fields: RK numbers, date
// serials of the 1900 date system, and the sections of header and footer
// texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/datetime.h"

namespace qm::xlswriter {

// An RK value: bit 1 set, the signed 32-bit number shifted right by 2;
// clear, the value with its two low bits cleared as the high half of a
// double whose low half is 0. Bit 0 set divides the result by 100.
double RKValueToDouble(uint32_t ARK);

// Serial n of the 1900 date system: 1 January 1900 plus n - 1 days, one
// day less when that lies after 1 March 1900 (the system counts a 29
// February 1900 that never was).
platform::TDateTime DateOfSerial(double ASerial);

struct THeaderFooterSections {
  std::u16string Left;
  std::u16string Centre;
  std::u16string Right;
};

// The text after "&L" up to the next "&C" or "&R" is the left section,
// after "&C" the centre one and after "&R" the right one. "&&" is a
// literal ampersand and other codes stay in the texts. Text before the
// first section code belongs to the centre section, where the format
// shows it.
THeaderFooterSections SplitHeaderFooter(std::u16string_view AText);

}  // namespace qm::xlswriter
