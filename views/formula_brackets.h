// Checks and help for the formulas of computed columns before the list
// reads them. Formulas are worked out strictly from left to right, so the
// dialog offers brackets that give products precedence over sums.
#pragma once

#include <string>
#include <string_view>

namespace qm::views {

// Every closing bracket ("(" and "[" open, ")" and "]" close) has an
// opening one before it, and all are closed.
bool BracketsBalance(std::u16string_view formula);

// formula with each product that follows a plus or minus sign wrapped in
// brackets: "1 + 2 * 3" gives "1 +( 2 * 3)"; "2 * 3 + 1" stays as it is.
// The wrapping goes over numbers, blanks and the calculator's signs only;
// whether the result still reads is for the list's parser to say.
std::u16string WithPrecedenceBrackets(std::u16string_view formula);

}  // namespace qm::views
