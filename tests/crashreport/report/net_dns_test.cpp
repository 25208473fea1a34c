// The MX lookup: the query's bytes, reading replies (compressed, hostile and
// cut ones), the server list, and lookups against a loopback DNS server.
#include "crashreport/report/net_dns.h"

#include <gtest/gtest.h>

#include "crashreport/report/net_errors.h"
#include "net_loopback_servers.h"

namespace qm::crashreport {
namespace {

using namespace std::string_literals;
using testing::TLoopbackUDPServer;

// Checks the MX lookup from the bytes up. Reply and Record compose handwritten messages, which go
// straight to the parser in the table test and over a socket in the lookup tests, where a loopback
// server's handler returns them. The question constant is both the expected end of a built query
// and part of each composed reply, so the offsets used in the pointers depend on its length. The
// lookup tests stop the server before reading its count, because its thread is still counting
// until then.
const std::string kHeaderOfQuery = "AA\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00"s;
// The literal is split after \x07 because a hex escape swallows following hex digits, and the "e"
// of "example" is one. The s suffix keeps the embedded zero bytes.
const std::string kQuestion = "\x07" "example\x03org\x00\x00\x0F\x00\x01"s;

// A reply to the query for example.org: header (answer flag, no error,
// one question, `answers` answers), the question, then `records`.
std::string Reply(const std::string& records, char answers = 1, char flags3 = '\x80') {
  // The low four bits of flags3 are the reply code: 0x80 means no error, 0x82 a server failure.
  return "AA\x81"s + flags3 + "\x00\x01\x00"s + answers + "\x00\x00\x00\x00"s + kQuestion + records;
}

// An answer record whose name points at the question's name (offset 12).
std::string Record(char type, const std::string& data) {
  // The length's high byte is fixed at zero, so data must stay under 256 bytes.
  return "\xC0\x0C\x00"s + type + "\x00\x01\x00\x00\x0E\x10\x00"s + static_cast<char>(data.size()) + data;
}

// The question ends at offset 29, so a record's data starts at 41 and the
// exchange name after the preference at 43 (0x2B).
// MX data: preference 10, then "mail" and a pointer to "example.org".
const std::string kMXData = "\x00\x0A\x04mail\xC0\x0C"s;

TEST(DNSQueryTest, QueryHoldsTheDomainAsLabels) {
  std::string query;
  ASSERT_TRUE(BuildMXQuery(MailDomainOf("someone@example.org"), query));
  EXPECT_EQ(query, kHeaderOfQuery + kQuestion);
  EXPECT_EQ(MailDomainOf("example.org"), "example.org");
  ASSERT_TRUE(BuildMXQuery("example.org.", query));
  EXPECT_EQ(query, kHeaderOfQuery + kQuestion);
  EXPECT_FALSE(BuildMXQuery("", query));
  // A DNS label holds at most 63 bytes, so 64 is the first length to refuse.
  EXPECT_FALSE(BuildMXQuery(std::string(64, 'a') + ".org", query));
}

TEST(DNSReplyTest, RepliesAreReadOnlyWhenTheyAreSound) {
  // In the pointer cases 0x2B is offset 43, where the exchange name itself starts, and 0x2D is the
  // second pointer at 45, so following them without a limit would never end. The cut at 40 bytes
  // falls between the two length bytes at 39 and 40. The oversized length claims 64 bytes where
  // one follows.
  struct Case {
    const char* name;
    std::string reply;
    const char* mx;  // nullptr: no MX
  } cases[] = {
      {"compressed exchange name", Reply(Record('\x0F', kMXData)), "mail.example.org"},
      {"uncompressed exchange name",
       Reply(Record('\x0F', "\x00\x05\x02mx\x03net\x00"s)), "mx.net"},
      {"MX after another record", Reply(Record('\x05', "\xC0\x0C"s) + Record('\x0F', kMXData), 2),
       "mail.example.org"},
      {"pointer to itself", Reply(Record('\x0F', "\x00\x0A\xC0\x2B"s)), nullptr},
      {"two pointers to each other",
       Reply(Record('\x0F', "\x00\x0A\xC0\x2D\xC0\x2B"s)), nullptr},
      {"label then pointer back to it", Reply(Record('\x0F', "\x00\x0A\x01x\xC0\x2B"s)), nullptr},
      {"cut inside the record", Reply(Record('\x0F', kMXData)).substr(0, 40), nullptr},
      {"data length beyond the end", Reply("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x40\x00"s),
       nullptr},
      {"no answers", Reply("", 0), nullptr},
      {"server failure", Reply(Record('\x0F', kMXData), 1, '\x82'), nullptr},
      {"not our identifier", "BB" + Reply(Record('\x0F', kMXData)).substr(2), nullptr},
      {"a query, not an answer", kHeaderOfQuery + kQuestion, nullptr},
      {"header only", Reply("").substr(0, 12), nullptr},
      {"shorter than a header", "AA\x81", nullptr},
  };
  for (const Case& c : cases) {
    // A non-empty start shows that a failed parse clears the output.
    std::string mx = "stale";
    bool found = ParseMXReply(c.reply, mx);
    EXPECT_EQ(found, c.mx != nullptr) << c.name;
    EXPECT_EQ(mx, c.mx ? c.mx : "") << c.name;
  }
}

TEST(DNSReplyTest, NameReaderGivesThePositionAfterTheName) {
  const std::string message = "\x03" "abc\x00\x01x\xC0\x00"s;
  std::string name;
  size_t next = 0;
  ASSERT_TRUE(ReadDNSName(message, 0, name, next));
  EXPECT_EQ(name, "abc");
  EXPECT_EQ(next, 5u);
  ASSERT_TRUE(ReadDNSName(message, 5, name, next));
  EXPECT_EQ(name, "x.abc");
  // The name at 5 ends with the pointer bytes at 7 and 8, so reading resumes at 9, not after the
  // "abc" it leads to.
  EXPECT_EQ(next, 9u);
  EXPECT_FALSE(ReadDNSName(message, 9, name, next));
}

TEST(DNSServersTest, ServersComeFromTheResolverConfigurationThenTheLocalHost) {
  // The unspecified address and the IPv6 one are dropped, blanks around an address are trimmed,
  // and the fallback comes last.
  EXPECT_EQ(DNSServersFromResolverConfig("# comment\nnameserver 10.0.0.1\nsearch lan\n"
                                         "nameserver 0.0.0.0\nnameserver fe80::1\n"
                                         "nameserver   192.168.1.1  \n"),
            (std::vector<std::string>{"10.0.0.1", "192.168.1.1", kFallbackDNSServer}));
  EXPECT_EQ(DNSServersFromResolverConfig(""), std::vector<std::string>{kFallbackDNSServer});
  // A local host that is already listed is not added twice.
  EXPECT_EQ(DNSServersFromResolverConfig("nameserver 127.0.0.1\n"),
            std::vector<std::string>{"127.0.0.1"});
}

TEST(ResolveMXTest, AnswerOfALoopbackServerGivesTheExchange) {
  // Declared before the server so that it outlives the thread writing to it.
  std::string asked;
  TLoopbackUDPServer dns([&](const std::string& query) -> std::optional<std::string> {
    asked = query;
    return Reply(Record('\x0F', kMXData));
  });
  std::string mx;
  ResolveMXWith({"127.0.0.1"}, dns.Port(), "someone@example.org", testing::kClientTimeoutMs, mx);
  EXPECT_EQ(mx, "mail.example.org");
  dns.Stop();
  EXPECT_EQ(asked, kHeaderOfQuery + kQuestion);
  EXPECT_EQ(dns.Queries(), 1);
}

TEST(ResolveMXTest, HostileRepliesAreRetriedAndThenRefused) {
  TLoopbackUDPServer dns([](const std::string&) -> std::optional<std::string> {
    return Reply(Record('\x0F', "\x00\x0A\xC0\x2B"s));
  });
  std::string mx;
  EXPECT_THROW(ResolveMXWith({"127.0.0.1"}, dns.Port(), "a@example.org", 300, mx), ECrashSocketError);
  dns.Stop();
  // An unusable reply costs a try just as silence does: one server, three tries.
  EXPECT_EQ(dns.Queries(), 3);
  EXPECT_EQ(mx, "");
}

TEST(ResolveMXTest, SilentServersGetThreeTriesEachBeforeTheError) {
  TLoopbackUDPServer dns([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  std::string mx;
  try {
    // Naming the same server twice makes two entries of three tries, hence six queries.
    ResolveMXWith({"127.0.0.1", "127.0.0.1"}, dns.Port(), "a@example.org", 150, mx);
    FAIL();
  } catch (const ECrashSocketError& e) {
    EXPECT_STREQ(e.what(), "Cannot resolve the \"example.org\" MX record.");
  }
  dns.Stop();
  EXPECT_EQ(dns.Queries(), 6);
}

}  // namespace
}  // namespace qm::crashreport
