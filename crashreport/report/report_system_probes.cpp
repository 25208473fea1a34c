// Readers of the Linux system files (see report_system_probes.h).
#include "crashreport/report/report_system_probes.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// The value after "key:" (or "key=") on the first line that starts with
// key, trimmed; empty when no line does.
std::string ValueOfKey(std::string_view text, std::string_view key, char separator) {
  // The whole trimmed key must match, so "model" does not stop at the "model name" line. Only the
  // first separator splits the line, and later ones stay in the value. A key without a value looks
  // the same to callers as a missing key.
  for (const std::string& line : SplitLines(text)) {
    const std::size_t at = line.find(separator);
    if (at != std::string::npos && Trim(std::string_view(line).substr(0, at)) == key)
      return Trim(std::string_view(line).substr(at + 1));
  }
  return {};
}

// Parsing stops at the first character that is no digit, which drops the unit: "16384 kB" gives
// 16384 * 1024 = 16777216 bytes.
std::optional<uint64_t> KilobytesOf(std::string_view text, std::string_view key) {
  const std::string value = ValueOfKey(text, key, ':');
  uint64_t kilobytes = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), kilobytes);
  // The upper bound keeps the multiplication by 1024 from overflowing; such a number counts as not
  // known.
  if (error != std::errc() || end == value.data() || kilobytes > UINT64_MAX / 1024) return std::nullopt;
  return kilobytes * 1024;
}

// Strips one pair of equal quotes. The size test matters for a lone quote, which is its own front
// and back and would make size() - 2 wrap. Escapes inside the quotes stay as written.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// The whole text must be hexadecimal digits: an empty text, a trailing blank or a "0x" prefix
// gives no number.
std::optional<uint64_t> HexNumber(std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// sysfs numbers are written "0x8086".
std::optional<uint64_t> SysfsHexNumber(std::string_view text) {
  // from_chars takes no prefix: it would read the "0" and stop at the "x", and HexNumber would
  // then refuse the text.
  if (text.starts_with("0x")) text.remove_prefix(2);
  return HexNumber(text);
}

// A small file's text (sysfs attributes, module versions); empty when it
// cannot be read.
std::string ReadProbeFile(const std::string& path) {
  constexpr std::size_t kMaximumBytes = 4096;
  std::ifstream file(path, std::ios::binary);
  std::string text(kMaximumBytes, '\0');
  file.read(text.data(), std::streamsize(text.size()));
  // Cuts the buffer to what was read; a file that did not open has read nothing and gives an empty
  // text.
  text.resize(std::size_t(file.gcount()));
  return text;
}

// A run of blanks and tabs separates once, so no word is empty. Line breaks do not separate;
// callers split into lines or trim first.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < line.size()) {
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > start) words.emplace_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

// Capability names by bit number.
constexpr std::array<const char*, 41> kCapabilityNames = {
    "cap_chown", "cap_dac_override", "cap_dac_read_search", "cap_fowner", "cap_fsetid", "cap_kill",
    "cap_setgid", "cap_setuid", "cap_setpcap", "cap_linux_immutable", "cap_net_bind_service",
    "cap_net_broadcast", "cap_net_admin", "cap_net_raw", "cap_ipc_lock", "cap_ipc_owner", "cap_sys_module",
    "cap_sys_rawio", "cap_sys_chroot", "cap_sys_ptrace", "cap_sys_pacct", "cap_sys_admin", "cap_sys_boot",
    "cap_sys_nice", "cap_sys_resource", "cap_sys_time", "cap_sys_tty_config", "cap_mknod", "cap_lease",
    "cap_audit_write", "cap_audit_control", "cap_setfcap", "cap_mac_override", "cap_mac_admin", "cap_syslog",
    "cap_wake_alarm", "cap_block_suspend", "cap_audit_read", "cap_perfmon", "cap_bpf", "cap_checkpoint_restore",
};

struct TLanguageName {
  const char* Code;
  const char* Name;
};
// Searched from the top with exact, case-sensitive codes; "nb", "nn" and "no" share one name.
constexpr TLanguageName kLanguageNames[] = {
    {"ar", "Arabic"},     {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},   {"et", "Estonian"},
    {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},     {"hr", "Croatian"},  {"hu", "Hungarian"},
    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"nb", "Norwegian"},  {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

}  // namespace

TMemoryFacts ParseMemInfo(std::string_view text) {
  TMemoryFacts facts;
  facts.TotalBytes = KilobytesOf(text, "MemTotal");
  facts.AvailableBytes = KilobytesOf(text, "MemAvailable");
  // MemFree leaves out memory the kernel could reclaim from its caches, so this figure tends to be
  // lower than MemAvailable would be.
  if (!facts.AvailableBytes) facts.AvailableBytes = KilobytesOf(text, "MemFree");
  return facts;
}

TProcessorFacts ParseCpuInfo(std::string_view text) {
  // Only the first processor's block: it ends at the first empty line.
  const std::size_t end = text.find("\n\n");
  // Without an empty line end is npos, and substr takes the whole text.
  const std::string_view first = text.substr(0, end);
  TProcessorFacts facts;
  facts.Name = ValueOfKey(first, "model name", ':');
  facts.Vendor = ValueOfKey(first, "vendor_id", ':');
  const std::string family = ValueOfKey(first, "cpu family", ':'), model = ValueOfKey(first, "model", ':'),
                    stepping = ValueOfKey(first, "stepping", ':');
  // The family decides whether there is an identifier at all, since processors of some
  // architectures list none. Family 6, model 158 and stepping 10 give "Family 6 Model 158 Stepping
  // 10".
  if (!family.empty()) facts.Identifier = "Family " + family + " Model " + model + " Stepping " + stepping;
  return facts;
}

std::string ParseOsReleaseName(std::string_view text) {
  std::string name = Unquoted(ValueOfKey(text, "PRETTY_NAME", '='));
  if (!name.empty()) return name;
  name = Unquoted(ValueOfKey(text, "NAME", '='));
  const std::string version = Unquoted(ValueOfKey(text, "VERSION", '='));
  // Trim removes the joining blank when either part is missing. With both missing the result is
  // empty, which lets GatherOperatingSystem fall back to the name from uname.
  return Trim(name + " " + version);
}

std::vector<std::string> ParseResolvConfServers(std::string_view text) {
  std::vector<std::string> servers;
  for (const std::string& line : SplitLines(text)) {
    const std::vector<std::string> words = Words(line);
    // The first word must be exactly "nameserver", which leaves out comments and other settings.
    // The address is taken as written, without a check of its form.
    if (words.size() >= 2 && words[0] == "nameserver") servers.push_back(words[1]);
  }
  return servers;
}

std::map<std::string, std::string> ParseDefaultGateways(std::string_view text) {
  std::map<std::string, std::string> gateways;
  for (const std::string& line : SplitLines(text)) {
    const std::vector<std::string> words = Words(line);
    // The columns are interface, destination and gateway; an all-zero destination marks a default
    // route. The heading line drops out here too, as its second word is no such number.
    if (words.size() < 3 || words[1] != "00000000") continue;
    const std::optional<uint64_t> gateway = HexNumber(words[2]);
    // A zero gateway means the route has none, and the upper bound lets the cast below keep the
    // full value.
    if (!gateway || *gateway == 0 || *gateway > UINT32_MAX) continue;
    // The kernel writes the address in network byte order as a host number.
    in_addr address{};
    address.s_addr = static_cast<in_addr_t>(*gateway);
    char dotted[INET_ADDRSTRLEN] = {};
    // emplace does not overwrite, so an interface with several default routes keeps the first one
    // listed.
    if (inet_ntop(AF_INET, &address, dotted, sizeof dotted) != nullptr) gateways.emplace(words[0], dotted);
  }
  return gateways;
}

std::vector<TPrivilegeFact> ParseCapabilities(std::string_view text) {
  const std::optional<uint64_t> permitted = HexNumber(ValueOfKey(text, "CapPrm", ':'));
  const std::optional<uint64_t> effective = HexNumber(ValueOfKey(text, "CapEff", ':'));
  std::vector<TPrivilegeFact> privileges;
  // Without the permitted set there is nothing to list; without the effective set alone, the
  // permitted ones are still listed, as switched off.
  if (!permitted) return privileges;
  for (unsigned bit = 0; bit < 64; ++bit) {
    // A permitted set of 21 hexadecimal has bits 0 and 5, giving cap_chown and cap_kill; with an
    // effective set of 1 only cap_chown is switched on.
    if ((*permitted & (uint64_t{1} << bit)) == 0) continue;
    // The table names bits 0 to 40; a newer kernel's bit 41 becomes "cap_41" instead of reading
    // past its end.
    const std::string name = bit < kCapabilityNames.size() ? kCapabilityNames[bit] : "cap_" + std::to_string(bit);
    privileges.push_back({name, effective && (*effective & (uint64_t{1} << bit)) != 0});
  }
  return privileges;
}

std::string LanguageNameOfLocale(std::string_view locale) {
  if (locale.empty()) return {};
  // Tested before the cut below, which would shorten "C.UTF-8" to "C", a code the table lacks.
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  const std::size_t end = locale.find_first_of("_.@");
  const std::string code(locale.substr(0, end));
  for (const TLanguageName& language : kLanguageNames)
    if (code == language.Code) return language.Name;
  return code;
}

double ParseUpTimeDays(std::string_view text) {
  const std::vector<std::string> words = Words(Trim(text));
  if (words.empty()) return 0;
  double seconds = 0;
  // A text that is no number gives 0, as an empty one does. Only the first word counts; the second
  // in /proc/uptime is idle time.
  if (!StrToFloatDot(words[0], seconds) || seconds < 0) return 0;
  return seconds / 86400.0;
}

std::string VideoCardText(const TVideoCardFacts& card) {
  const std::string name = Trim(card.Name);
  if (name.empty()) return {};
  std::string text = name + " (driver " + card.DriverVersion;
  // The shift divides by 1048576 and rounds down: 8589934592 bytes are shown as 8192 MB.
  if (card.MemoryBytes != 0) text += " - RAM " + std::to_string(card.MemoryBytes >> 20) + " MB";
  return text + ")";
}

std::string PciDeviceName(std::string_view pciIds, uint32_t vendor, uint32_t device) {
  char vendorKey[8], deviceKey[8];
  // The mask keeps each number to four digits, so key and terminator fit the buffer. The digits
  // are lower case, as in the list, because the comparisons below are case-sensitive.
  std::snprintf(vendorKey, sizeof vendorKey, "%04x", vendor & 0xFFFFu);
  std::snprintf(deviceKey, sizeof deviceKey, "%04x", device & 0xFFFFu);
  std::string vendorName;
  // Vendors start a line; their devices follow, indented by one tab.
  for (const std::string& line : SplitLines(pciIds)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      // The next unindented line ends the vendor's block: the device is not listed, and the
      // vendor's name alone is returned.
      if (!vendorName.empty()) break;
      if (line.starts_with(vendorKey) && line.size() > 4 && line[4] == ' ') vendorName = Trim(line.substr(4));
      continue;
    }
    // In a device line the tab is at 0, the number at 1 to 4 and the name from 5 on. Lines with
    // two tabs describe subsystems and are passed over.
    if (!vendorName.empty() && line.size() > 5 && line[1] != '\t' && line.compare(1, 4, deviceKey) == 0)
      return vendorName + " " + Trim(line.substr(5));
  }
  return vendorName;
}

TVideoCardFacts ProbeVideoCard(const std::string& root, std::string_view pciIds) {
  namespace fs = std::filesystem;
  // With an error code given, a missing class/drm folder yields an empty range instead of an
  // exception, and the card stays empty.
  std::error_code error;
  std::vector<fs::path> cards;
  for (const auto& entry : fs::directory_iterator(fs::path(root) / "class" / "drm", error)) {
    const std::string name = entry.path().filename().string();
    // The cards themselves, not their connectors ("card0-HDMI-A-1").
    if (name.starts_with("card") && name.find('-') == std::string::npos &&
        fs::exists(entry.path() / "device" / "vendor", error))
      cards.push_back(entry.path());
  }
  TVideoCardFacts card;
  if (cards.empty()) return card;
  // Directory order is not specified, so sorting makes the choice repeatable. It goes by text:
  // "card10" comes before "card2".
  std::sort(cards.begin(), cards.end());
  const fs::path device = cards.front() / "device";
  const auto number = [&](const char* file) {
    // A missing or malformed attribute counts as 0.
    return static_cast<uint32_t>(SysfsHexNumber(Trim(ReadProbeFile((device / file).string()))).value_or(0));
  };
  const uint32_t vendor = number("vendor");
  const uint32_t model = number("device");
  card.Name = PciDeviceName(pciIds, vendor, model);
  if (card.Name.empty()) {
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "PCI %04x:%04x", vendor, model);
    card.Name = numbers;
  }
  // The link's target ends in the driver's name; a link that cannot be read gives an empty path
  // and so no driver.
  const std::string driver = fs::read_symlink(device / "driver", error).filename().string();
  card.DriverVersion = driver;
  if (!driver.empty()) {
    const std::string version = Trim(ReadProbeFile((fs::path(root) / "module" / driver / "version").string()));
    // Many modules have no version file; the driver's name then stands alone.
    if (!version.empty()) card.DriverVersion += " " + version;
  }
  const std::string memory = Trim(ReadProbeFile((device / "mem_info_vram_total").string()));
  uint64_t bytes = 0;
  // When the file is missing or holds no number, MemoryBytes keeps its 0, and VideoCardText leaves
  // the memory out.
  if (std::from_chars(memory.data(), memory.data() + memory.size(), bytes).ec == std::errc()) card.MemoryBytes = bytes;
  return card;
}

std::string DefaultPrinterName(const char* lpdest, const char* printer, std::string_view userOptions,
                               std::string_view systemOptions) {
  for (const char* variable : {lpdest, printer})
    if (variable != nullptr && *variable != '\0') return variable;
  for (const std::string_view options : {userOptions, systemOptions})
    for (const std::string& line : SplitLines(options)) {
      const std::string trimmed = Trim(line);
      // The blank belongs to the test: a bare "Default" has lost it to Trim and names no printer.
      if (!trimmed.starts_with("Default ")) continue;
      // "Default name[/instance] option=value ..."
      const std::string rest = Trim(std::string_view(trimmed).substr(8));
      // "Default office/draft sides=one-sided" gives "office/draft". The instance stays in the
      // name; DefaultPrinterText cuts it off to find the PPD.
      return rest.substr(0, rest.find(' '));
    }
  return {};
}

std::string PrinterText(const std::string& name, std::string_view ppd) {
  // The keys carry the PPD's leading asterisk, since ValueOfKey compares everything before the
  // colon.
  const auto quoted = [&](std::string_view key) {
    const std::string value = ValueOfKey(ppd, key, ':');
    return Unquoted(value);
  };
  const std::string driver = quoted("*NickName").empty() ? quoted("*ModelName") : quoted("*NickName");
  // An empty PPD text ends here too, as neither key is found in it.
  if (driver.empty()) return name;
  std::string version = quoted("*FileVersion");
  std::erase(version, ' ');
  return driver + " (driver " + version + ")";
}

}  // namespace qm::crashreport
