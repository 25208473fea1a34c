// DNS servers, the MX query and its reply (see net_dns.h).
#include "crashreport/report/net_dns.h"

#include <arpa/inet.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "crashreport/report/net_client_socket.h"
#include "crashreport/report/net_errors.h"

namespace qm::crashreport {

namespace {

constexpr uint16_t kTypeMX = 15;
constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxNameLength = 255;
constexpr int kMaxPointerHops = 32;
constexpr uint16_t kDNSPort = 53;

uint16_t BigEndian16(const std::string& data, size_t at) {
  return static_cast<uint16_t>((static_cast<unsigned char>(data[at]) << 8) |
                               static_cast<unsigned char>(data[at + 1]));
}

bool IsIPv4(const std::string& text) {
  in_addr parsed{};
  return ::inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

}  // namespace

std::vector<std::string> DNSServersFromResolverConfig(const std::string& Text) {
  std::vector<std::string> servers;
  std::istringstream lines(Text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword, address;
    if (!(words >> keyword >> address) || keyword != "nameserver") continue;
    if (address == "0.0.0.0" || !IsIPv4(address)) continue;
    servers.push_back(address);
  }
  if (std::find(servers.begin(), servers.end(), kFallbackDNSServer) == servers.end())
    servers.emplace_back(kFallbackDNSServer);
  return servers;
}

std::vector<std::string> GetDNSServers() {
  std::ifstream file("/etc/resolv.conf");
  std::stringstream text;
  if (file) text << file.rdbuf();
  return DNSServersFromResolverConfig(text.str());
}

std::string MailDomainOf(const std::string& Address) {
  size_t at = Address.find('@');
  return at == std::string::npos ? Address : Address.substr(at + 1);
}

bool BuildMXQuery(const std::string& Domain, std::string& Query) {
  Query.assign("AA\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", kHeaderSize);
  size_t labels = 0;
  std::istringstream parts(Domain);
  std::string label;
  while (std::getline(parts, label, '.')) {
    if (label.empty()) continue;  // "a..b" or a closing "."
    if (label.size() > 63) return false;
    Query += static_cast<char>(label.size());
    Query += label;
    ++labels;
  }
  if (labels == 0 || Query.size() - kHeaderSize + 1 > kMaxNameLength) return false;
  Query.append("\x00\x00\x0F\x00\x01", 5);
  return true;
}

bool ReadDNSName(const std::string& Message, size_t Position, std::string& Name, size_t& Next) {
  Name.clear();
  size_t p = Position;
  bool jumped = false;
  int hops = 0;
  for (;;) {
    if (p >= Message.size()) return false;
    auto length = static_cast<unsigned char>(Message[p]);
    if ((length & 0xC0) == 0xC0) {
      if (p + 1 >= Message.size() || ++hops > kMaxPointerHops) return false;
      if (!jumped) Next = p + 2;
      jumped = true;
      p = static_cast<size_t>(((length & 0x3F) << 8) | static_cast<unsigned char>(Message[p + 1]));
      continue;
    }
    if ((length & 0xC0) != 0) return false;  // reserved label kinds
    if (length == 0) break;
    if (p + 1 + length > Message.size()) return false;
    Name.append(Message, p + 1, length).append(".");
    if (Name.size() > kMaxNameLength) return false;
    p += 1 + length;
  }
  if (!jumped) Next = p + 1;
  if (!Name.empty()) Name.pop_back();
  return true;
}

bool ParseMXReply(const std::string& Reply, std::string& MX) {
  MX.clear();
  if (Reply.size() < kHeaderSize || Reply[0] != 'A' || Reply[1] != 'A') return false;
  bool is_answer = (static_cast<unsigned char>(Reply[2]) & 0x80) != 0;
  bool no_error = (static_cast<unsigned char>(Reply[3]) & 0x0F) == 0;
  if (!is_answer || !no_error) return false;
  uint16_t questions = BigEndian16(Reply, 4);
  uint16_t answers = BigEndian16(Reply, 6);
  size_t p = kHeaderSize;
  std::string name;
  for (uint16_t q = 0; q < questions; ++q) {
    if (!ReadDNSName(Reply, p, name, p) || p + 4 > Reply.size()) return false;
    p += 4;  // type and class
  }
  for (uint16_t a = 0; a < answers; ++a) {
    if (!ReadDNSName(Reply, p, name, p) || p + 10 > Reply.size()) return false;
    uint16_t type = BigEndian16(Reply, p);
    uint16_t data_length = BigEndian16(Reply, p + 8);
    size_t data = p + 10;
    if (data + data_length > Reply.size()) return false;
    if (type == kTypeMX && data_length >= 3) {
      size_t after;
      std::string exchange;
      if (ReadDNSName(Reply, data + 2, exchange, after) && after <= data + data_length &&
          !exchange.empty()) {
        MX = exchange;
        return true;
      }
    }
    p = data + data_length;
  }
  return false;
}

void ResolveMX(const std::string& Address, uint32_t Timeout, std::string& MX) {
  ResolveMXWith(GetDNSServers(), kDNSPort, Address, Timeout, MX);
}

void ResolveMXWith(const std::vector<std::string>& Servers, uint16_t ServerPort,
                   const std::string& Address, uint32_t Timeout, std::string& MX) {
  MX.clear();
  uint32_t per_try = (Timeout + 150u) / 3u;
  std::string domain = MailDomainOf(Address);
  std::string query;
  if (BuildMXQuery(domain, query)) {
    for (const std::string& server : Servers) {
      for (uint32_t k = 0; k < 3 && MX.empty(); ++k) {
        TCrashClientSocket socket(server, ServerPort, /*TCP=*/false, per_try + 100u * k);
        socket.Open();
        if (socket.SendText(query) != static_cast<int32_t>(query.size())) continue;
        std::string reply = socket.GetFullText();
        if (!reply.empty()) ParseMXReply(reply, MX);
      }
      if (!MX.empty()) return;
    }
  }
  throw ECrashSocketError("Cannot resolve the \"" + domain + "\" MX record.");
}

}  // namespace qm::crashreport
