// The fixed tables of the suite: file signatures per tool, list signatures,
// default extensions and names per list type, the predefined Set column of
// each list type and the size from which a list shows its own progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/types.h"

namespace qm::platform {

// The int32 that opens every data file a tool saves (first field of the
// 57-byte header). Distinct per tool.
int32_t CurrentSignature(tool_type tool);
// The name of the tool ("Key Words", ...).
std::u16string Tool_Name(tool_type tool);

// The text saved in a file header to name the list type: at most 39
// characters, distinct per list type; empty for a type without a table entry.
std::string list_signature32(list_type t);
// The list type whose signature is exactly text (case-sensitive).
std::optional<list_type> DiskFileType(std::string_view signature);

// The extension with its dot (".qkw"); DotlessDefaultExtFromListType
// without it. Types without their own files get ".dat".
std::string DefaultExtFromListType(list_type t);
std::string DotlessDefaultExtFromListType(list_type t);

// The display name of a list type ("word list", ...); also names the
// customised column file of the type.
std::u16string list_type_as_string(list_type t);

// List types whose entries are words with frequencies and take the word
// list's headings.
bool IsLikeWordList(list_type t);

// The data column of a list type's predefined Set column, or -1 for none.
int32_t PredefinedSetColumnNumber(list_type t);

// Lists with at least this many entries show progress in the tool itself
// while being sorted or changed, even when the controller shows it.
int32_t ProgressThresholdForListType(list_type t);

}  // namespace qm::platform
