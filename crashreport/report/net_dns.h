// The crash-report library's own DNS mail-exchanger lookup: the list of DNS
// servers, the MX query datagram, and the reading of the reply. The reply
// is checked before it is believed (identifier, answer flag, response code,
// record type) and every name is read within the datagram's bounds with a
// limit on compression pointers, so a stray or hostile datagram yields no
// mail exchanger instead of a wrong one or an endless loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::crashreport {

// The IPv4 name servers named by a resolver configuration text (lines
// "nameserver <address>"), without "0.0.0.0", followed by the fall-back
// (kFallbackDNSServer) unless it is already there.
std::vector<std::string> DNSServersFromResolverConfig(const std::string& Text);
// The servers of /etc/resolv.conf, as above.
std::vector<std::string> GetDNSServers();

// The local host: where the system's own resolver looks when the resolver
// configuration names no server. Nothing outside the machine's own policy
// learns the recipients' domains.
inline constexpr const char* kFallbackDNSServer = "127.0.0.1";

// The domain of an address: the text after its first "@", or all of it.
std::string MailDomainOf(const std::string& Address);

// The query for the MX records of Domain; false when the domain cannot be
// written as DNS labels (an empty name, or a label longer than 63 bytes).
bool BuildMXQuery(const std::string& Domain, std::string& Query);

// The exchange name of the first MX record of a reply to BuildMXQuery;
// false when the datagram is not such a reply or holds no MX record.
bool ParseMXReply(const std::string& Reply, std::string& MX);

// Reads the possibly compressed name at Position of Message. On success
// Name holds the labels joined by "." and Next the position after the name
// as it stands at Position.
bool ReadDNSName(const std::string& Message, size_t Position, std::string& Name, size_t& Next);

// The mail exchanger of Address's domain, asked of the servers of
// GetDNSServers on port 53: per server up to three tries, each waiting
// (Timeout + 150) / 3 ms, then 100 ms more per earlier try. Socket errors
// are thrown as they come; no answer at all throws ECrashSocketError
// "Cannot resolve the "<domain>" MX record.".
void ResolveMX(const std::string& Address, uint32_t Timeout, std::string& MX);
// The same, asking the given servers on the given port.
void ResolveMXWith(const std::vector<std::string>& Servers, uint16_t ServerPort,
                   const std::string& Address, uint32_t Timeout, std::string& MX);

}  // namespace qm::crashreport
