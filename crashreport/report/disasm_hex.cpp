// Upper-case hexadecimal numbers.
#include "crashreport/report/disasm_hex.h"

namespace qm::crashreport {

// Takes digits from the low end and puts each in front, so 0 still gives one digit and a value
// longer than Digits keeps all of its own.
std::string HexText(uint64_t Value, int Digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[Value & 15]);
    Value >>= 4;
  } while (Value != 0);
  if (static_cast<int>(text.size()) < Digits)
    text.insert(0, static_cast<size_t>(Digits) - text.size(), '0');
  return text;
}

}  // namespace qm::crashreport
