// A fresh private folder per test, removed with everything in it at the end,
// and with the per-user folder of the library pointed inside it so that no
// test writes outside its own folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qm::crashreport::testing {

class TTestFolder : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm_crashcapture_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fFolder = pattern;
    setenv("XDG_CONFIG_HOME", (fFolder + "/config").c_str(), 1);
    std::filesystem::create_directory(fFolder + "/config");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }

  std::string Path(const std::string& name) const { return fFolder + "/" + name; }
  std::string UserFolder() const { return fFolder + "/config/CrashLog"; }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::string fFolder;
};

}  // namespace qm::crashreport::testing
