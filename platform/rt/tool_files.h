// Which tool a list type belongs to, the extension each tool saves its data
// under, and the cleaning of an extension before a file dialog takes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/types.h"

namespace qm::platform {

// The tool whose data files hold lists of type t; none for the types no
// tool saves on their own (no list, notes, rich text, unnamed slots).
std::optional<tool_type> ToolTypeFromListType(list_type t);

// The extension, with its dot, of the tool's own data files: that of its
// main list type; ".txt" for the viewer and aligner (tool 11); ".dat" for
// tools without lists.
std::string DefaultExtFromToolType(tool_type tool);

// extension as a file dialog's default extension wants it: cut at the
// first NUL (fixed-size buffers arrive padded), blanks and a leading dot
// removed (".qkw\0" gives "qkw").
std::string CorrectedDefaultExt(std::string_view extension);

}  // namespace qm::platform
