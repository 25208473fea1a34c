// Name splitting of chosen texts.
#include "textinput/chosen_file_names.h"

namespace qm::textinput {

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

std::string ExtensionOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // The last dot counts only when it stands after the last slash: "a.b/c" has its dot at 1 and its
  // slash at 3, so the result is empty.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(name.substr(dot));
}

// The size test spares the last character, so "/" stays the root and "//" shrinks to it.
std::string WithoutTrailingDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // The root is given apart because substr(0, 0) would be empty. "a//b" is cut to "a/" and then to
  // "a".
  return slash == 0 ? std::string("/") : WithoutTrailingDelimiter(path.substr(0, slash));
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinedPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace qm::textinput
