// A private folder per test, removed afterwards, and the settings kept in
// memory so no test touches the user's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/toolhub/toolhub.h"
#include "tests/test_temp_folder.h"

namespace qm::concordance::testing {

namespace fs = std::filesystem;

class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::UseSettingsInMemory();
    folder_ = test_support::TestTempFolder("qm_conc_");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path folder_;
};

}  // namespace qm::concordance::testing
