// Checking, placing and keeping the user's e-mail address.
#include "crashreport/report/dialog_email.h"

#include "crashreport/capture/utils_settings.h"

namespace qm::crashreport {

namespace {
constexpr std::string_view kUserSection = "User";
constexpr std::string_view kEmailKey = "Email";
}  // namespace

bool IsPlausibleEmail(std::string_view email) {
  return email.find('@') != std::string_view::npos && email.find('.') != std::string_view::npos;
}

void ReplaceUserEmailItem(std::string& text, std::string_view email) {
  const size_t item = text.find("\r\n  3.3 ");
  if (item == std::string::npos) return;
  const size_t lineStart = item + 2;
  const size_t lineEnd = text.find("\r\n", lineStart);
  if (lineEnd == std::string::npos) return;
  // Only the item's own line: a line without a value separator must not
  // lead to the value of a later item being replaced.
  const size_t separator = text.find(": ", lineStart);
  if (separator == std::string::npos || separator > lineEnd) return;
  const size_t valueStart = separator + 2;
  text.replace(valueStart, lineEnd - valueStart, email);
}

std::string ReadStoredUserEmail(std::string_view settingsFile) {
  return ReadLibraryIniString(settingsFile, kUserSection, kEmailKey, "");
}

void StoreUserEmail(std::string_view settingsFile, std::string_view email) {
  WriteLibraryIniString(settingsFile, kUserSection, kEmailKey, email);
}

}  // namespace qm::crashreport
