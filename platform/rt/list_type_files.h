// List types and the files that hold them: the list type an extension
// stands for, the tool a list type belongs to, an extension made proper,
// and the record of the data file a window has open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// The tool number of no tool (a list type no tool saves).
inline constexpr auto kNoTool = static_cast<tool_type>(21);
// The tool of plain texts and aligned texts.
inline constexpr auto kTextViewerTool = static_cast<tool_type>(11);

// The list type whose files have the extension (with or without its dot,
// letter case aside); ".txt" is a plain text (Texts). NoList when none.
list_type ListTypeFromFileExt(const std::string& extension);
// The tool whose windows show and save the list type; kNoTool for none.
tool_type ToolTypeFromListType(list_type t);
// The extension as a file dialog wants it: blanks and NULs trimmed, lower
// case, one leading dot; empty stays empty.
std::string CorrectedDefaultExt(const std::string& extension);

// The data file a window has open: its name, its number of entries and its
// list type. Cleared whole.
struct TQMStored_File_rec {
  std::string filename;
  int32_t count = 0;
  list_type type = list_type::WordList;

  void Clear() { *this = TQMStored_File_rec{}; }
};

}  // namespace qm::platform
