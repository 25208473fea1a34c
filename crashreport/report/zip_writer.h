// TZipWriter packs a report's attachment files into one zip archive,
// compressed at the highest level and, with a password, enciphered with the
// zip format's traditional encryption. The sending step zips its files with
// it and attaches the archive.
//
// A file that cannot be read is simply missing from the archive. An archive
// whose writing fails is removed when it is closed, so that no damaged
// archive is ever sent.
#pragma once

#include <string>

namespace qm::crashreport {

class TZipWriter {
 public:
  // Replaces any file of that name by a new, empty archive. Without a
  // handle (the file cannot be made) every add does nothing. An empty
  // password means no encryption.
  TZipWriter(const std::string& FileName, const std::string& Password);
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;
  // Closes the archive unless Close did.
  ~TZipWriter();

  bool IsOpen() const { return FZipHandle != nullptr; }

  // Adds the whole file under ArchiveFileName, stamped with its local
  // modification time. False, and nothing added, when the archive is not
  // open, the file cannot be read whole, or is 4 GB or larger.
  bool AddFile(const std::string& FileName, const std::string& ArchiveFileName);

  // Finishes the archive; false (and the archive removed) when anything of
  // it could not be written.
  bool Close();

 private:
  void* FZipHandle = nullptr;  // the minizip writer
  std::string FPassword;
  std::string fArchivePath;
  bool fDamaged = false;  // a write into the archive failed
};

}  // namespace qm::crashreport
