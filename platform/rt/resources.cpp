// Resource lookup: a binary search of the sorted table.
#include "platform/rt/resources.h"

#include <algorithm>

#include "platform/rt/resource_table.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {
// The pointer goes straight into the table. lower_bound gives the first id not below the key, so a
// missing id lands on its neighbour: with ids "B" and "D", the key "C" finds "D", and the equality
// test turns that into null.
const TResourceEntry* Find(std::string_view id) {
  const auto table = ResourceTable();
  const auto at = std::lower_bound(table.begin(), table.end(), id,
                                   [](const TResourceEntry& e, std::string_view key) { return e.id < key; });
  return at != table.end() && at->id == id ? &*at : nullptr;
}
}  // namespace

bool HasResource(std::string_view id) { return Find(id) != nullptr; }

std::u16string ResourceText(std::string_view id) {
  if (const TResourceEntry* entry = Find(id)) return std::u16string(entry->text);
  return u"[" + Utf8ToUtf16(id) + u"]";
}

// An unknown id is formatted too: its bracketed name becomes the format text.
std::u16string FormatResource(std::string_view id, std::initializer_list<TFormatArg> args) {
  return Format(ResourceText(id), args);
}

}  // namespace qm::platform
