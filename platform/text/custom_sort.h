// A custom alphabetical order typed by the user, and the normalised form of a
// line that sorts in that order under ordinal comparison (StrComp).
//
// The basis text lists the sort elements in the wanted order, separated by
// spaces, commas or line breaks; an element may be several characters long
// (such as "ch"). Case is ignored: "Ch" and "ch" are one element. Elements
// sort before every character that is not listed; unlisted characters keep
// their code order among themselves. A later repeat of an element is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// The list's custom sort strings (upper case, in order) prepared from basis;
// empty when basis holds no element.
std::vector<std::u16string> PreparedCustomSortStrings(std::u16string_view basis,
                                                      uint32_t lcid);

// line rewritten as two units per sort element: (1, element number + 1) for a
// listed element (the longest listed element that starts there wins) and
// (2, the unit itself) for any other unit. With no sort strings the result is
// the line unchanged.
std::u16string NormalisedLineForCustomSort(
    std::u16string_view line, const std::vector<std::u16string>& sortStrings,
    uint32_t lcid);

}  // namespace qm::platform
