// Text forms of the report's system values (see report_values.h).
#include "crashreport/report/report_values.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Turns raw system values into short display texts. The functions keep no state and depend on
// their arguments alone, except that fractions use the current locale's decimal separator. An
// unknown size or a missing display gives an empty text, whereas a missing processor or network
// address gives a fixed placeholder. NetworkInfo combines the others' work: it pads each address
// through PaddedIPText, appends a separator after every entry and cuts the last one off at the
// end.
constexpr double kMebibyte = 1048576.0;
constexpr double kGibibyte = 1073741824.0;
constexpr std::string_view kNoAddress = "000.000.000.000";
constexpr std::string_view kListSeparator = " - ";

// The number with at most two decimals, no trailing zeros, and the
// locale's decimal separator.
std::string AtMostTwoDecimals(double value) {
  // Rounds once, to whole hundredths, and takes the digits from that integer: 1.999 becomes 200
  // and "2", 1.5 becomes 150 and "1.5". The value must not be negative, since the digit arithmetic
  // below needs a remainder of 0 to 99.
  const long long hundredths = std::llround(value * 100);
  std::string text = std::to_string(hundredths / 100);
  const long long decimals = hundredths % 100;
  if (decimals == 0) return text;
  const char* separator = std::localeconv()->decimal_point;
  text += separator != nullptr && *separator != '\0' ? separator : ".";
  text += char('0' + decimals / 10);
  if (decimals % 10 != 0) text += char('0' + decimals % 10);
  return text;
}

std::string WithoutFinalSeparator(std::string text) {
  if (text.ends_with(kListSeparator)) text.resize(text.size() - kListSeparator.size());
  return text;
}

}  // namespace

// 1572864 bytes (1.5) and 2621440 bytes (2.5) both give "2 Mb".
std::string MemoryMbText(std::optional<uint64_t> bytes) {
  if (!bytes) return {};
  // nearbyint rounds halves to the even neighbour in the default mode.
  const double mebibytes = std::nearbyint(double(*bytes) / kMebibyte);
  return std::to_string(uint64_t(mebibytes)) + " Mb";
}

std::string DiskGbText(std::optional<uint64_t> bytes) {
  // Zero is a known size and gives "0 Gb"; only a missing value gives an empty text.
  if (!bytes) return {};
  return AtMostTwoDecimals(double(*bytes) / kGibibyte) + " Gb";
}

std::string ProcessorText(std::string_view name, std::string_view vendor, std::string_view identifier) {
  std::string text = Trim(name);
  // A name that is blank after trimming counts as missing. The identifier is used only beside a
  // vendor; alone it still ends in "Unknown processor".
  if (text.empty()) {
    text = Trim(vendor);
    const std::string id = Trim(identifier);
    if (!text.empty() && !id.empty()) text += " - " + id;
  }
  return text.empty() ? "Unknown processor" : text;
}

std::string DisplayModeText(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (width <= 0 || height <= 0) return {};
  // Two positive numbers of up to 10 digits, a third of up to 11 characters and 9 fixed ones make
  // at most 40, so the text is not cut.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d x %d, %d bit", width, height, bitsPerPixel);
  return buffer;
}

std::string UserPrivilegesText(const std::vector<TPrivilegeFact>& privileges) {
  constexpr std::size_t kNameWidth = 31;
  std::string text;
  for (const TPrivilegeFact& privilege : privileges)
    text += PadRightTo(privilege.Name, kNameWidth) + (privilege.Enabled ? " - ON" : " - OFF") + "\r\n";
  return text;
}

std::string PaddedIPText(std::string_view address) {
  if (address.empty()) return std::string(kNoAddress);
  std::string padded;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = address.find('.', start);
    std::string part(address.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (part.size() < 3) part.insert(0, 3 - part.size(), '0');
    padded += part;
    if (dot == std::string_view::npos) return padded;
    padded += '.';
    start = dot + 1;
  }
}

TNetworkInfoTexts NetworkInfo(const std::vector<TNetworkAdapterFacts>& adapters) {
  TNetworkInfoTexts texts;
  auto add = [](std::string& list, std::string_view entry) {
    list += entry;
    list += kListSeparator;
  };
  for (const TNetworkAdapterFacts& adapter : adapters) {
    // 16 characters and "- " make 18, as wide as a 15-character padded address and " - ", so the
    // DHCP entries line up with the other lists. The padding also leaves a blank before the dash,
    // which lets WithoutFinalSeparator match the end.
    texts.DHCP += PadRightTo(adapter.DHCPEnabled ? "ON" : "OFF", 16) + "- ";
    add(texts.Addresses, PaddedIPText(adapter.IPAddress));
    add(texts.Masks, PaddedIPText(adapter.Mask));
    add(texts.Gateways, PaddedIPText(adapter.Gateway));
    const auto& dns = adapter.DNSServers;
    const bool known = adapter.DNSServersKnown;
    // An unknown server list and a too short one both give the placeholder, so each list keeps one
    // entry per adapter.
    add(texts.FirstDNS, known && !dns.empty() ? PaddedIPText(dns[0]) : std::string(kNoAddress));
    add(texts.SecondDNS, known && dns.size() > 1 ? PaddedIPText(dns[1]) : std::string(kNoAddress));
  }
  for (std::string* text : {&texts.Addresses, &texts.Masks, &texts.Gateways, &texts.FirstDNS, &texts.SecondDNS,
                            &texts.DHCP})
    *text = WithoutFinalSeparator(std::move(*text));
  return texts;
}

std::string BlankControlChars(std::string_view text) {
  std::string result(text);
  // The cast matters where char is signed: bytes above 127 would be negative there and be blanked.
  // Tabs do become blanks.
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') c = ' ';
  return result;
}

}  // namespace qm::crashreport
