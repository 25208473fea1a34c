// The tag names of the matrix XML dialect, in the order the readers number
// them; the last one is the catch-all for unknown tags and the end of input.
#pragma once

#include <array>
#include <string_view>

namespace qm::numeric {

inline constexpr std::array<std::string_view, 8> XMLTagNames = {
    "numcols", "numrows", "numplanes", "numtimeslots", "cell", "matrix", "/matrix", "invalidtag"};

enum TXMLTag : int {
  xtNumCols = 0,
  xtNumRows,
  xtNumPlanes,
  xtNumTimeSlots,
  xtCell,
  xtMatrix,
  xtEndMatrix,
  xtInvalidTag
};

}  // namespace qm::numeric
