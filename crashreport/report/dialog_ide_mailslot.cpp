// The call-stack row's record and its delivery (see dialog_ide_mailslot.h).
#include "crashreport/report/dialog_ide_mailslot.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/facts_windows.h"

namespace qm::crashreport {
namespace {

// Three 90-byte texts follow an unused one at 0. After them come 4 bytes of line, 4 of offset and
// 8 of date: 368 + 8 = 376, the record's size.
constexpr std::size_t kUnitField = 90, kClassField = 180, kProcedureField = 270;
constexpr std::size_t kLineField = 360, kOffsetField = 364, kDateField = 368;

// The longest start of the text that fits before the terminating zero and
// does not end inside a UTF-8 sequence.
std::string_view FittingText(std::string_view text) {
  if (text.size() < kIDERecordTextSize) return text;
  // text[length] is the first byte left out. While it continues a character, the cut moves back:
  // with a two-byte character at 88 and 89, the length goes from 89 to 88 and the whole character
  // is dropped.
  std::size_t length = kIDERecordTextSize - 1;
  while (length > 0 && (uint8_t(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

// Writes no terminating zero: at most 89 bytes are copied, and the field's last byte is still zero
// from the cleared record.
void PutText(TIDERecord& record, std::size_t at, std::string_view text) {
  const std::string_view fitting = FittingText(text);
  std::memcpy(record.data() + at, fitting.data(), fitting.size());
}

// Shifting gives the same bytes on any machine: 120 in four bytes is 78 00 00 00 in hexadecimal.
void PutLittleEndian(TIDERecord& record, std::size_t at, uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) record[at + i] = uint8_t(value >> (8 * i));
}

std::optional<int32_t> DecimalNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  int32_t value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  // The whole trimmed text must be the number: "12a" stops early, and 2147483648 is out of range
  // for 32 bits.
  if (trimmed.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The development environment that started the program, which may then come
// to the front itself; 0 when the parent is no such environment.
uint32_t IDEProcessID() {
  const uint32_t parent = GetParentProcessID();
  return ProcessHasIDEWindow(parent) ? parent : 0;
}

}  // namespace

TIDERecord CallStackRowRecord(int32_t line, std::string_view unit, std::string_view className,
                              double compilationDate, int32_t offset, std::string_view procedure) {
  // The braces clear the record; the empty first text and the zeros after each name depend on it.
  TIDERecord record{};
  PutText(record, kUnitField, unit);
  PutText(record, kClassField, className);
  PutText(record, kProcedureField, procedure);
  PutLittleEndian(record, kLineField, uint32_t(line), 4);
  // An unknown offset of -1 becomes four bytes of FF.
  PutLittleEndian(record, kOffsetField, uint32_t(offset), 4);
  // The double's bits are sent unchanged, not rounded to a whole day.
  PutLittleEndian(record, kDateField, std::bit_cast<uint64_t>(compilationDate), 8);
  return record;
}

std::string IDEMailslotPath(std::string_view name, uint32_t processID) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  const std::string path = std::string(runtime) + "/" + std::string(name) + std::to_string(processID);
  // The path must be shorter than sun_path, so that a terminating zero fits behind it.
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

bool SendToIDEMailslot(std::string_view name, std::span<const uint8_t> record) {
  // Without an environment as parent the id is 0, and the path ends in "CrashLog0".
  const std::string path = IDEMailslotPath(name, IDEProcessID());
  if (path.empty()) return false;
  const int slot = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (slot < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  // A full queue or a missing listener makes this fail at once with -1, which the comparison below
  // turns into false. A datagram goes whole, so a listener never gets part of a record.
  const ssize_t sent = sendto(slot, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(slot);
  return sent == ssize_t(record.size());
}

void SendCallStackRowToIDE(std::string_view line, std::string_view unit, std::string_view className,
                           double compilationDate, std::string_view offset, std::string_view procedure) {
  const std::optional<int32_t> lineNumber = DecimalNumber(line);
  if (!lineNumber) return;
  const TIDERecord record = CallStackRowRecord(*lineNumber, unit, className, compilationDate,
                                               DecimalNumber(offset).value_or(-1), procedure);
  // The result is dropped on purpose: an undelivered row is not reported.
  SendToIDEMailslot(kIDEMailslotName, record);
}

}  // namespace qm::crashreport
