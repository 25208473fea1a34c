// The text forms of the report's system values: sizes in mebibytes and
// gibibytes, the processor, the display mode, the user's privileges and the
// network items, and the tidying of control characters in a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/report_system_facts.h"

namespace qm::crashreport {

// Bytes in whole mebibytes (halves to the even neighbour) and " Mb"; empty
// when unknown.
std::string MemoryMbText(std::optional<uint64_t> bytes);
// Bytes in gibibytes with at most two decimals and " Gb"; empty when
// unknown.
std::string DiskGbText(std::optional<uint64_t> bytes);
// The processor's name; else its vendor, and " - " and its identifier when
// both are known; else "Unknown processor".
std::string ProcessorText(std::string_view name, std::string_view vendor, std::string_view identifier);
// "%d x %d, %d bit"; empty without a display.
std::string DisplayModeText(int32_t width, int32_t height, int32_t bitsPerPixel);
// One line per privilege: its name padded to 31 characters, " - ON" or
// " - OFF", CR LF.
std::string UserPrivilegesText(const std::vector<TPrivilegeFact>& privileges);
// Each part of a dotted address given three digits ("192.168.001.005");
// "000.000.000.000" for an empty text.
std::string PaddedIPText(std::string_view address);

// The six network items, each a " - "-separated list with one entry per
// adapter, in adapter order.
struct TNetworkInfoTexts {
  std::string Addresses, Masks, Gateways, FirstDNS, SecondDNS, DHCP;
};
TNetworkInfoTexts NetworkInfo(const std::vector<TNetworkAdapterFacts>& adapters);

// Every character below 32 other than CR and LF becomes a blank.
std::string BlankControlChars(std::string_view text);

}  // namespace qm::crashreport
