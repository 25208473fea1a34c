// List types and the files that hold them: the list type an extension
// stands for and the record of the data file a window has open. The tool a
// list type belongs to, and an extension made proper, are in tool_files.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// The list type whose files have the extension (with or without its dot,
// letter case aside); ".txt" is a plain text (Texts). NoList when none.
list_type ListTypeFromFileExt(const std::string& extension);

// The data file a window has open: its name, its number of entries and its
// list type. Cleared whole.
struct TQMStored_File_rec {
  std::string filename;
  int32_t count = 0;
  list_type type = list_type::WordList;

  void Clear() { *this = TQMStored_File_rec{}; }
};

}  // namespace qm::platform
