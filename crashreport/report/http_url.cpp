// URL splitting and joining, and URL encoding (see http_url.h).
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_url.h"

#include <cctype>

namespace qm::crashreport {

namespace {

// An empty text passes, so SplitURL takes an empty host as a host. One other character, such as
// the "_" in "a_b", fails the whole text.
bool IsHostText(const std::string& text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  return true;
}

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool ParsePort(const std::string& digits, uint16_t& port) {
  // Five digits hold any 16-bit port and keep std::stoul from throwing on a long run; leading
  // zeros count, so "000080" is refused.
  if (!IsDigits(digits) || digits.size() > 5) return false;
  unsigned long value = std::stoul(digits);
  if (value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

// Cuts "host:port" at the last ":" when digits follow it.
bool CutHostPort(std::string& host, uint16_t& port) {
  size_t colon = host.rfind(':');
  // A colon without digits behind it is no failure: the host keeps it, and SplitURL's IsHostText
  // test then rejects "host:".
  if (colon == std::string::npos || !IsDigits(host.substr(colon + 1))) return true;
  if (!ParsePort(host.substr(colon + 1), port)) return false;
  host.erase(colon);
  return true;
}

}  // namespace

bool SplitURL(const std::string& URL, std::string& Protocol, std::string& User, std::string& Password,
              std::string& Host, std::string& Path, uint16_t& Port) {
  Protocol.clear();
  User.clear();
  Password.clear();
  Host.clear();
  Path.clear();
  Port = 0;
  std::string rest = Trim(URL);
  // The closing slash gives the searches below a fixed end, and the last line drops it again. A
  // URL that already ends in one gets no second, so its trailing slash never reaches Path.
  if (rest.empty() || rest.back() != '/') rest += '/';

  // The library's own form: the port at the very end, after the path.
  size_t digits_end = rest.size() - 1;
  size_t digits_start = digits_end;
  while (digits_start > 0 && std::isdigit(static_cast<unsigned char>(rest[digits_start - 1])))
    --digits_start;
  if (digits_start > 0 && rest[digits_start - 1] == ':' &&
      rest.find('/') < digits_start - 1) {  // not the "host:port/" of the usual form
    if (!ParsePort(rest.substr(digits_start, digits_end - digits_start), Port)) return false;
    rest = rest.substr(0, digits_start - 1) + "/";
  }

  size_t scheme_end = rest.find("://");
  if (scheme_end != std::string::npos && IsHostText(rest.substr(0, scheme_end))) {
    Protocol = rest.substr(0, scheme_end);
    rest.erase(0, scheme_end + 3);
  }

  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  // The last "@" and, below, the first ":" divide the login, so a password may hold both:
  // "u:a:b@h" gives user "u" and password "a:b".
  size_t at = authority.rfind('@');
  std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
  uint16_t host_port = 0;
  if (!CutHostPort(host, host_port)) return false;
  // Otherwise User, Password, Host and host_port are all dropped, and the login stays in Path with
  // the rest.
  if (IsHostText(host)) {
    if (at != std::string::npos) {
      std::string login = authority.substr(0, at);
      size_t colon = login.find(':');
      User = login.substr(0, colon);
      if (colon != std::string::npos) Password = login.substr(colon + 1);
    }
    Host = host;
    // A port at the very end wins: "h:81/p:82" gives 82.
    if (Port == 0) Port = host_port;
    rest.erase(0, slash + 1);
  }
  Path = rest.substr(0, rest.size() - 1);
  return true;
}

void AddPortAndLogin(std::string& URL, const std::string& User, const std::string& Password, uint16_t Port) {
  if (Port != 0) URL += ":" + std::to_string(Port);
  if (User.empty() && Password.empty()) return;
  std::string login = User + ":" + Password + "@";
  size_t scheme_end = URL.find("://");
  if (scheme_end == std::string::npos)
    URL.insert(0, login);
  else
    URL.insert(scheme_end + 3, login);
}

std::string URLEncode(const std::string& Text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (char c : Text) {
    auto byte = static_cast<unsigned char>(c);
    // std::isalnum follows the locale and may accept bytes above 0x7F; the second test has those
    // encoded regardless.
    if (std::isalnum(byte) && byte < 0x80) {
      result += c;
    } else {
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    }
  }
  return result;
}

TRequestTarget SplitRequestTarget(const std::string& Target) {
  TRequestTarget parts;
  std::string rest = Target;
  size_t scheme_end = rest.find("://");
  size_t query_at = rest.find('?');
  if (scheme_end != std::string::npos && scheme_end < query_at) {
    parts.Scheme = rest.substr(0, scheme_end);
    rest.erase(0, scheme_end + 3);
    size_t host_end = rest.find_first_of("/?");
    std::string host = rest.substr(0, host_end);
    size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    if (!CutHostPort(host, parts.Port)) parts.Port = 0;
    parts.Host = host;
    rest = host_end == std::string::npos ? std::string("/") : rest.substr(host_end);
    query_at = rest.find('?');
  }
  // The query goes first so that its slashes cannot end the folder: "/a/b.php?p=x/y" gives "/a/",
  // "b.php" and "?p=x/y".
  if (query_at != std::string::npos) {
    parts.Query = rest.substr(query_at);
    rest.erase(query_at);
  }
  size_t last_slash = rest.rfind('/');
  if (last_slash != std::string::npos) {
    parts.Folder = rest.substr(0, last_slash + 1);
    rest.erase(0, last_slash + 1);
  }
  parts.Page = rest;
  return parts;
}

}  // namespace qm::crashreport
