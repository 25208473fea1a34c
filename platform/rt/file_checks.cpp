// File checks before reading and writing.
#include "platform/rt/file_checks.h"

#include <sys/statvfs.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Answers questions that come up before a file is read or written, from the file's first bytes,
// the free space of a folder or the presence of a target. The user is asked only when a check
// finds a reason to stop, and Confirmed puts that question for both checks that need one.
// AcceptableFilename works on the text alone and touches no file.
constexpr std::size_t kMostFilenameBytes = 200;

// Any answer other than mrYes counts as a refusal.
bool Confirmed(std::u16string text) {
  return AskUser({ResourceText("_QMWarning"), std::move(text), TMessageKind::Confirmation, TMessageButtons::YesNo,
                  mrNo}) == mrYes;
}

// Bytes from 0x80 up pass, so UTF-8 characters beyond ASCII stay whole.
bool ForbiddenInFilename(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool IsAZipFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 4> start{};
  // A file that cannot be opened or has fewer than four bytes ends here.
  if (!in.read(start.data(), start.size())) return false;
  return std::memcmp(start.data(), "PK\x03\x04", 4) == 0 || std::memcmp(start.data(), "PK\x05\x06", 4) == 0;
}

bool ProceedIfLittleDiskSpace(const std::string& folder, int64_t bytes_needed) {
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) != 0) return true;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const auto free_bytes = static_cast<int64_t>(space.f_bavail) * static_cast<int64_t>(space.f_frsize);
  if (free_bytes >= bytes_needed) return true;
  return Confirmed(FormatResource("_QMLittleDiskSpaceX", {Utf8ToUtf16(folder), IntToDecStr(free_bytes),
                                                          IntToDecStr(bytes_needed)}));
}

bool OKToOverwrite(const std::string& path) {
  return !DriveAndFileExist(path) || Confirmed(FormatResource("_QMOKToOverwriteX", {Utf8ToUtf16(path)}));
}

std::string AcceptableFilename(const std::string& text_utf8) {
  std::string name;
  for (const char c : text_utf8) name.push_back(ForbiddenInFilename(static_cast<unsigned char>(c)) ? '_' : c);
  const std::size_t first = name.find_first_not_of(" .");
  // "..a/b. " ends up as "a_b".
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" .") - first + 1);
  if (name.size() > kMostFilenameBytes) {
    // The byte at cut is the first one dropped. If a two-byte character fills bytes 199 and 200,
    // cut moves back to 199 and the whole character goes.
    std::size_t cut = kMostFilenameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    name.resize(cut);
  }
  return name.empty() ? "_" : name;
}

}  // namespace qm::platform
