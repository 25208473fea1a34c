// TPasswordProtection: the password protection of a workbook or of one of
// its sheets: the password as given and its 16-bit hash, which the file's
// PASSWORD record carries.
//
// A hash of 0 means "not protected". No password hashes to 0 (the hash
// always has its top bit set), so every protected workbook or sheet shows
// as protected, even with the empty password.
#pragma once

#include <cstdint>
#include <string>

namespace qm::xlswriter {

class TPasswordProtection {
 public:
  bool IsProtected() const { return FHash != 0; }
  uint16_t Hash() const { return FHash; }
  // The raw hash, as a file gives it.
  void SetHash(uint16_t Value) { FHash = Value; }

  // Throws Exception for a password of more than 15 characters, leaving
  // the protection as it was.
  void Protect(const std::string& APassword);
  // The password's hash is the stored one; a password too long to hash
  // never is.
  bool Matches(const std::string& APassword) const;
  void Clear();

 private:
  std::string FPassword;  // 8-bit
  uint16_t FHash = 0;
};

}  // namespace qm::xlswriter
