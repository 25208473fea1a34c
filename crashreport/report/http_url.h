// URLs as the crash-report library writes them, and the encodings of form
// data. The library's own URL form puts the port at the very end, after the
// path: [scheme "://"] [user ":" password "@"] host ["/" path] [":" port];
// SplitURL also reads the usual form with the port after the host.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

// Splits URL into its parts; Path has neither a leading nor a trailing "/".
// False only when a port is not a number that fits 16 bits.
// A login without ":" is a user name; a host holding anything but letters,
// digits, "-" and "." is not split off (the rest is all path).
bool SplitURL(const std::string& URL, std::string& Protocol, std::string& User, std::string& Password,
              std::string& Host, std::string& Path, uint16_t& Port);

// The inverse of SplitURL for the library's form: ":" + Port at the end
// when Port is not 0, User ":" Password "@" after "://" (or in front when
// there is none) when either is not empty.
void AddPortAndLogin(std::string& URL, const std::string& User, const std::string& Password, uint16_t Port);

// Letters and digits stay; every other byte becomes "%" and two upper-case
// hexadecimal digits.
std::string URLEncode(const std::string& Text);

// A request target cut into the folder (up to and including the last "/"
// before any query), the page and the query ("?" included). A target that
// names a scheme and host ("http://host:81/a/b.php") gives them in
// Scheme, Host and Port (0 when not written) and the folder starts after
// the host.
struct TRequestTarget {
  std::string Scheme;
  std::string Host;
  uint16_t Port = 0;
  std::string Folder;
  std::string Page;
  std::string Query;
};
TRequestTarget SplitRequestTarget(const std::string& Target);

}  // namespace qm::crashreport
