// The sheet prefixes of 3-D references in formula text ("'Sheet1'!",
// "'Sheet1:Sheet3'!", "'C:\dir\[Book.xls]Sheet1'!"), and the decoding of
// the book paths that SUPBOOK records store.
#pragma once

#include <string>
#include <string_view>

namespace qm::gridxls {

// The path of an external book from the text stored in its SUPBOOK: empty
// for first character 0 or 2, an encoded path after first character 1
// (1 X gives "X:\", 1 "@" gives "\\", 2 and 3 a backslash, 4 "..\"), and
// any other text as it stands.
std::u16string DecodeBookPath(std::u16string_view Stored);

// The prefix for sheets FirstSheet..LastSheet (LastSheet empty when it is
// the same sheet) of BookName (empty for this workbook). A name holding a
// single quote has it doubled, as the formula parser reads it back.
std::u16string SheetReferencePrefix(std::u16string_view BookName, std::u16string_view FirstSheet,
                                    std::u16string_view LastSheet);

}  // namespace qm::gridxls
