// The table behind resources.h: every resource identifier with its English
// text, sorted by identifier so that lookups can bisect it.
#pragma once

#include <span>
#include <string_view>

namespace qm::platform {

struct TResourceEntry {
  std::string_view id;
  std::u16string_view text;
};

std::span<const TResourceEntry> ResourceTable();

}  // namespace qm::platform
