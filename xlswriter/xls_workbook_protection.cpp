// The password protection of a workbook or a sheet.
#include "xlswriter/xls_workbook_protection.h"

#include "xlswriter/xls_protect.h"

namespace qm::xlswriter {

namespace {

// The longest password the hash takes.
constexpr size_t kMaxProtectPasswordLength = 15;

}  // namespace

void TPasswordProtection::Protect(const std::string& APassword) {
  const uint16_t Hash = ProtectionHash(APassword);
  FPassword = APassword;
  FHash = Hash;
}

bool TPasswordProtection::Matches(const std::string& APassword) const {
  return APassword.size() <= kMaxProtectPasswordLength && ProtectionHash(APassword) == FHash;
}

void TPasswordProtection::Clear() {
  FPassword.clear();
  FHash = 0;
}

}  // namespace qm::xlswriter
