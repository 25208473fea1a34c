// Handing a call-stack row to the development environment that started the
// program, so that it can open the source at that line. The environment
// listens on a local datagram socket named "CrashLog" followed by its
// process id (0 when the program's parent is not an environment) in the
// user's runtime folder ($XDG_RUNTIME_DIR); each row goes as one 376-byte
// record. When nothing listens there, or the folder is not known, nothing
// is sent and nothing is said: the row simply has no further use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qm::crashreport {

inline constexpr const char* kIDEMailslotName = "CrashLog";
inline constexpr std::size_t kIDERecordSize = 376;
// Each text field holds at most this many bytes and its terminating zero.
inline constexpr std::size_t kIDERecordTextSize = 90;

using TIDERecord = std::array<uint8_t, kIDERecordSize>;

// The record, little-endian: an empty text, the unit, class and procedure
// names (each cut at a character boundary to fit), the line, the line's
// offset in its procedure (-1 when unknown) and the compilation date of the
// module (days since 1899-12-30; 0 when the module is not known).
TIDERecord CallStackRowRecord(int32_t line, std::string_view unit, std::string_view className,
                              double compilationDate, int32_t offset, std::string_view procedure);

// Where the listener of that name and process id waits; empty when the
// user's runtime folder is not known or the path is too long for a socket.
std::string IDEMailslotPath(std::string_view name, uint32_t processID);

// Sends the record to the listener of the program's development environment
// (or of process id 0 when none started the program); whether it was
// delivered. Never blocks: a listener that has stopped reading loses it.
bool SendToIDEMailslot(std::string_view name, std::span<const uint8_t> record);

// A row's line and offset texts as the call-stack page shows them ("120"
// and "3" of "120[3]"); nothing is sent when the line text is empty or is
// no number. An offset text that is no number counts as unknown.
void SendCallStackRowToIDE(std::string_view line, std::string_view unit, std::string_view className,
                           double compilationDate, std::string_view offset, std::string_view procedure);

}  // namespace qm::crashreport
