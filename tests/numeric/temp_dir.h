// A private temporary folder for tests that write files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qm::numeric::testing {

// Gives each test a new folder under TMPDIR, or /tmp when that is unset or empty, and deletes it
// with its contents in TearDown. Names passed to the helpers are relative to that folder, and
// files are read and written as raw bytes.
class TempDirTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qm_numeric_XXXXXX";
    // mkdtemp replaces the X's in pattern itself, which afterwards holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fDir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(fDir); }

  std::string Path(const std::string& name) const { return (fDir / name).string(); }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

private:
  std::filesystem::path fDir;
};

}  // namespace qm::numeric::testing
