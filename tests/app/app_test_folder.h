// A fresh folder for each test of the program's files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/test_temp_folder.h"

namespace qm::app::testing {

class AppFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    fFolder = test_support::TestTempFolder("qm_app_");
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }

  std::string PathOf(const std::string& name) const { return (fFolder / name).string(); }

  std::filesystem::path fFolder;
};

}  // namespace qm::app::testing
