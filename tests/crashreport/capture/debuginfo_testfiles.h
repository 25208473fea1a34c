// A per-test temporary folder for the debug-data readers' fixture files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qm::crashreport::testing {

// Owns one folder on disk from construction to destruction. Copying is disabled because two owners
// would both delete the same folder.
class TTemporaryFolder {
public:
  TTemporaryFolder() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the real path
    // is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-debuginfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    fPath = pattern;
  }
  ~TTemporaryFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not escape a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

  std::string PathOf(const std::string& name) const { return (fPath / name).string(); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before a reader opens the path.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }

private:
  std::filesystem::path fPath;
};

}  // namespace qm::crashreport::testing
