// The program files of the suite's tools: each tool's short file name (the
// name of its executable, which is also how a tool is named on a command
// line) and its full file name, beside this program's own file.
#pragma once

#include <string>

#include "platform/rt/types.h"

namespace qm::platform {

// Tool numbers run from 0 to this (a byte of the suite's tool numbering).
inline constexpr int kLastToolNumber = 21;

// Makes tool the tool this program is (current_tool_var).
void SetCurrentTool(tool_type tool);

// "keywords" for the key-words tool; empty for a number without a program.
std::string GetShortToolFilename(tool_type tool);
// The tool's program in this program's folder; empty when the tool has none
// or this program's folder is unknown.
std::string GetFullToolFilename(tool_type tool);
// The folder of this program's own file, with a trailing separator; empty
// when it cannot be found.
std::string ProgramFolder();

}  // namespace qm::platform
