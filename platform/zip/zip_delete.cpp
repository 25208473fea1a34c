// DeleteZipMember: every other member copied into a new archive that then
// replaces the old one.
#include "platform/zip/zip_delete.h"

#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"

namespace qm::platform {

namespace fs = std::filesystem;

// Copies the wanted files through memory from a reader on the old archive to a writer on a second
// path, then renames the result over the old one. Extraction checks each member's size and
// checksum, so one damaged file stops the deletion. Kept files are compressed anew and take the
// current time.
bool DeleteZipMember(const std::string& archive_path, std::size_t index) {
  TZipReader reader;
  if (!reader.Open(archive_path) || index >= reader.Members().size()) return false;
  const std::string rebuilt = archive_path + ".rebuilt";
  std::error_code ignored;
  // A file left at this path would otherwise be opened as an existing archive and its members kept
  // beside the copied ones.
  fs::remove(rebuilt, ignored);
  TZipWriter writer;
  if (!writer.OpenArchive(rebuilt) || (!reader.Comment().empty() && !writer.SetComment(reader.Comment()))) {
    writer.DiscardArchive();
    return false;
  }
  const std::time_t now = std::time(nullptr);
  for (std::size_t i = 0; i < reader.Members().size(); ++i) {
    if (i == index || reader.Members()[i].is_folder) continue;
    std::vector<uint8_t> data;
    if (!reader.ExtractToMemory(i, data) || !writer.AddFromMemory(reader.Members()[i].name, data, now)) {
      writer.DiscardArchive();
      fs::remove(rebuilt, ignored);
      return false;
    }
  }
  reader.Close();
  if (!writer.CloseArchive()) {
    fs::remove(rebuilt, ignored);
    return false;
  }
  std::error_code error;
  fs::rename(rebuilt, archive_path, error);
  if (error) fs::remove(rebuilt, ignored);
  return !error;
}

}  // namespace qm::platform
