// Shared pieces of the chosen-texts tests: a private folder of text files
// that goes when the test ends, and records made by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "textinput/chosen_file_records.h"

namespace qm::textinput::testing {

namespace fs = std::filesystem;

class TChosenFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "chosen-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fRoot, ec);
  }

  // Writes bytes to root/relative (making folders) and gives the full name.
  std::string WriteFile(const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(fRoot) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Path(const std::string& relative) const { return (fs::path(fRoot) / relative).string(); }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::string fRoot;
};

// A record as the add operations expect it: folder not yet known.
inline TChosenFile_BaseRec MakeRecord(const std::string& short_name, int64_t size, int32_t words = -1) {
  TChosenFile_BaseRec rec;
  rec.folder_index = -1;
  rec.short_name = short_name;
  rec.size = size;
  rec.words = words;
  return rec;
}

}  // namespace qm::textinput::testing
