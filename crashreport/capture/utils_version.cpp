// Version texts normalized for plain-text comparison.
#include "crashreport/capture/utils_version.h"

#include <vector>

namespace qm::crashreport {
namespace {

// Pads version parts with zeros to a fixed width so that string comparison orders them.
// VersionIsNewer normalizes both texts first. Longer parts are not cut, so the numeric order holds
// only up to five digits per part.
constexpr size_t kPartWidth = 5;
constexpr size_t kPartCount = 4;

std::string PadPart(std::string_view part) {
  std::string padded(part.size() < kPartWidth ? kPartWidth - part.size() : 0, '0');
  return padded.append(part);
}

}  // namespace

std::string NormalizeVersionText(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t dot = text.find('.', from);
    // Without a further dot the count is npos and takes the rest; a trailing dot yields an empty
    // part, padded to "00000".
    parts.push_back(text.substr(from, dot == std::string_view::npos ? dot : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '.';
    std::string_view part = parts[i];
    std::string_view suffix;
    if (i + 1 == parts.size()) {
      const size_t blank = part.find(' ');
      if (blank != std::string_view::npos) {
        // The suffix keeps its blank and stays ahead of the filler parts: "6.1 beta" becomes
        // "00006.00001 beta.00000.00000".
        suffix = part.substr(blank);
        part = part.substr(0, blank);
      }
    }
    result += PadPart(part);
    result += suffix;
  }
  for (size_t n = parts.size(); n < kPartCount; ++n) result += ".00000";
  return result;
}

bool VersionIsNewer(std::string_view reference, std::string_view version) {
  const std::string normalizedReference = NormalizeVersionText(reference);
  const std::string normalizedVersion = NormalizeVersionText(version);
  if (normalizedReference.empty() || normalizedVersion.empty()) return false;
  return normalizedVersion > normalizedReference;
}

}  // namespace qm::crashreport
