// Member-name checks.
#include "platform/zip/zip_member.h"

namespace qm::platform {

// Takes the name one slash-separated part at a time, so a misplaced slash shows up as an empty
// part: "a/b.txt" passes, "/a", "a//b" and "a/" do not.
bool IsSafeMemberName(std::string_view name) {
  if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  for (;;) {
    const auto slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

}  // namespace qm::platform
