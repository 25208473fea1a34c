// Reads FONT and XF record bodies with the record handlers of the Debian
// system's xlrd module, a BIFF8 reader that shares no code with ours. Tests
// skip when /usr/bin/python3 cannot import it.
#pragma once

#include <string>
#include <vector>

namespace qm::xlswriter {

// Empty when xlrd can be imported, else why not.
std::string XlrdMissingReason();

// One line per body, fields separated by single spaces:
//   fonts: height italic struck_out colour_index weight escapement
//          underline_type character_set name
//   XFs:   font format locked is_style parent hor_align wrapped vert_align
//          rotation indent left right top bottom line styles, left right
//          top bottom colour indexes, fill_pattern pattern_colour
//          background_colour
// Empty when the reader fails.
std::vector<std::string> XlrdReadFonts(const std::vector<std::string>& bodies);
std::vector<std::string> XlrdReadXFs(const std::vector<std::string>& bodies);

}  // namespace qm::xlswriter
