// Splitting and joining the names of chosen texts: folder and name parts
// ("/" between folders; a folder is kept without trailing "/" except the
// root), extensions, and the ASCII-only lower case that extension tests use.
#pragma once

#include <string>
#include <string_view>

namespace qm::textinput {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
std::string AsciiLowerCase(std::string_view text);

// The extension with its dot ("a.tar.gz" gives ".gz"); empty without a dot.
std::string ExtensionOf(std::string_view name);

std::string WithoutTrailingDelimiter(std::string folder);
// The folder part of path without trailing "/" ("/" for a file in the root,
// empty for a bare name); NamePart is what follows the last "/".
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);
// folder + "/" + name, with no "/" doubled.
std::string JoinedPath(const std::string& folder, const std::string& name);

}  // namespace qm::textinput
