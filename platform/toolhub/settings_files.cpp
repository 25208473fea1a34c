// Whole-file reads of the settings folder, and its writes through the
// runtime's safe save (see settings_files.h).
#include "platform/toolhub/settings_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/rt/files.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace fs = std::filesystem;

// Sits between the settings code and the runtime's user-file calls. ReadWholeFile returns the
// bytes as they are on disk, so a caller that wants text passes them through SettingsTextAsUtf8
// afterwards. Writing goes the other way: the parent folder is made sure of first, then the
// contents are handed to the safe save.
TFileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                              std::string& error) {
  switch (ReadUserFile(path, contents, error)) {
    case TUserFileRead::Read: return TFileReadResult::Read;
    case TUserFileRead::Missing: return TFileReadResult::Missing;
    case TUserFileRead::Refused: break;
  }
  return TFileReadResult::Failed;
}

std::string SettingsTextAsUtf8(std::string contents) {
  if (contents.starts_with("\xEF\xBB\xBF")) return contents.substr(3);
  const bool little_endian = contents.starts_with("\xFF\xFE");
  if (!little_endian && !contents.starts_with("\xFE\xFF")) return contents;
  std::u16string units;
  units.reserve(contents.size() / 2);
  // Starts after the two mark bytes and takes bytes in pairs, so an odd last byte is dropped. FF
  // FE 41 00 gives 0x0041, and so does FE FF 00 41.
  for (std::size_t i = 2; i + 1 < contents.size(); i += 2) {
    const auto first = static_cast<unsigned char>(contents[i]);
    const auto second = static_cast<unsigned char>(contents[i + 1]);
    units.push_back(static_cast<char16_t>(little_endian ? (second << 8 | first) : (first << 8 | second)));
  }
  return Utf16ToUtf8(units);
}

bool EnsureSettingsFolder(const std::string& folder, std::string& error) {
  if (DriveAndFolderExist(folder)) return true;
  if (!ForceDirectories(folder)) {
    error = "cannot create " + folder;
    return false;
  }
  // Only a folder made just now gets its mode set. The outcome in ec is not looked at, so the
  // folder still counts as made.
  std::error_code ec;
  fs::permissions(folder, fs::perms::owner_all, ec);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string& error) {
  const std::string folder = fs::path(path).parent_path().string();
  if (!folder.empty() && !EnsureSettingsFolder(folder, error)) return false;
  // Cleared so that the message below cannot quote a reason left by an earlier call.
  errno = 0;
  if (SaveFileAtomically(path, [contents](TStream& out) { return out.Write(contents.data(), contents.size()); }))
    return true;
  error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

}  // namespace qm::platform
