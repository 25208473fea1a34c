// A fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace qm::platform::testing {

// Gives each test its own folder: the framework builds a new fixture object for every test and
// calls SetUp before it and TearDown after it, so PathOf is useful only in between.
class TTempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-rt-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has by now replaced the X's in pattern with the real name.
    fFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }

  std::string PathOf(const std::string& name) const { return (fFolder / name).string(); }

  std::filesystem::path fFolder;
};

}  // namespace qm::platform::testing
