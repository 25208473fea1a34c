// The tagged string in which a cell keeps its extra properties: entries
//   SEP name SEP value SEP
// one after another, with SEP the four bytes FF 00 FF 63. The cell model
// uses the names "F" (formula text), "H" (hyperlink as UTF-16LE bytes), "L"
// (hyperlink type, one byte) and "R" (rich format text).
//
// A value may hold any bytes, SEP included: every FF byte of a value is
// stored doubled, so no SEP can appear inside a stored value (a lone FF
// between 00 and 63 never occurs), and entries are walked one by one, so a
// value equal to a name is never taken for an entry. A value without FF
// bytes is stored as it is.
#pragma once

#include <string>
#include <string_view>

namespace qm::xlswriter {

// Data with the entry Name set to Value: an existing entry is replaced in
// place, or removed when Value is empty; otherwise the entry is appended
// (nothing is appended for an empty Value).
std::string SetTaggedValue(std::string_view Data, std::string_view Name,
                           std::string_view Value);
// The value of the entry Name; empty when there is none.
std::string GetTaggedValue(std::string_view Data, std::string_view Name);

}  // namespace qm::xlswriter
