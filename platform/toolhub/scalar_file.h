// The scalar settings file: one "name=value" a line, UTF-8, "#" starts a
// comment line. Values escape backslash, line breaks and tabs as \\, \n, \r
// and \t so that every value stays on its line.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

using TScalarMap = std::map<std::string, std::string, std::less<>>;

// Parses the file's text into names and values. Lines that cannot be read
// are skipped with a message naming the file and the line number; a later
// line for the same name wins.
TScalarMap ParseScalarFile(std::string_view text, std::string_view fileLabel,
                           std::vector<std::string>& messages);

// The file's text: every known setting in order of name, as its value
// when values holds one and else as a comment line with its default, and
// then the names this version does not know, kept for the one that wrote
// them.
std::string FormatScalarFile(const TScalarMap& values);

// One "name=value" line of the file, without its end.
std::string ScalarLine(std::string_view name, std::string_view value);

// Names are ASCII letters, digits, "_" and "."; nothing else is accepted.
bool IsValidScalarName(std::string_view name);

}  // namespace qm::platform
