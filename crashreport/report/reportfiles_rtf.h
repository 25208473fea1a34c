// Rich text of the report's General, Assembler and CPU texts for the pages
// of the detailed dialog: the texts escaped, coloured by column, and wrapped
// in a document in the dialog's fixed-pitch font.
//
// Colours of the document's table: 1 dark cyan, 2 black, 3 dark grey,
// 4 dark blue, 5 dark red, 6 grey, 7 dark green.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

struct TRtfFont {
  int32_t Charset = 0;    // the character-set number of the font table
  std::string FaceName;   // the fixed-pitch font
  int32_t PointSize = 9;
};

// Version stamp in dark cyan, captions and rules in dark grey, item
// numbers dark red, item captions black and values dark blue.
std::string GeneralTextToRtf(std::string_view text, const TRtfFont& font);
// Addresses dark red, mnemonics bold dark blue, operands dark green and
// comments grey; addressDigits is the width of the lines' addresses.
std::string AssemblerTextToRtf(std::string_view text, const TRtfFont& font, int32_t addressDigits = 8);
// Register values and the stack and dumped bytes dark blue, the dumped
// characters dark red; the memory column starts at a tab stop of
// tabStopTwips (the width of StackColumnWidth dashes in the font, in
// twips). addressDigits is the width of an address and a register in the
// text: 8 for 32-bit code, 16 for 64-bit code.
std::string CPUTextToRtf(std::string_view text, const TRtfFont& font, int32_t tabStopTwips,
                         int32_t addressDigits = 8);
// The characters of the stack column and the blanks after it: 21 for
// 8-digit addresses.
int32_t StackColumnWidth(int32_t addressDigits);

}  // namespace qm::crashreport
