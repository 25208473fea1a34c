// The list type an extension stands for.
#include "platform/rt/list_type_files.h"

#include <algorithm>
#include <cctype>

#include "platform/rt/tables.h"
#include "platform/rt/tool_files.h"

namespace qm::platform {

namespace {

// Finds the list type for an extension by bringing it to one form and comparing it with each table
// slot's default extension.
std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

list_type ListTypeFromFileExt(const std::string& extension) {
  const std::string proper = CorrectedDefaultExt(extension);
  if (proper.empty()) return list_type::NoList;
  const std::string wanted = "." + Lower(proper);
  if (wanted == ".txt") return list_type::Texts;
  for (int i = 0; i < kListTypeSlots; ++i) {
    const auto t = static_cast<list_type>(i);
    // Slots with an empty signature are passed over, and the lowest matching slot wins.
    if (!list_signature32(t).empty() && DefaultExtFromListType(t) == wanted) return t;
  }
  return list_type::NoList;
}

}  // namespace qm::platform
