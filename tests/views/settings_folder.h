// A fresh folder per test for the settings files it writes, removed after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rt/files.h"

namespace qm::views::testing {

// Gives each test an empty folder of its own and the byte-level helpers to compare or plant files
// in it. SetUp builds the folder's name from the running test, PathOf names files inside it, and
// TearDown deletes it with its contents. A derived fixture that overrides SetUp has to call this
// one before using PathOf.
class SettingsFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fFolder = std::filesystem::path(platform::PrivateTempFolder()) /
              (std::string("settings_") + info->test_suite_name() + "_" + info->name() + "_" +
               std::to_string(getpid()));
    // A folder of the same name can remain from a run that ended early and had the same process
    // id, so it is emptied first.
    std::filesystem::remove_all(fFolder);
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }

  std::string PathOf(const std::string& name) const { return (fFolder / name).string(); }

  // A file that cannot be opened gives an empty vector, the same as an empty file.
  static std::vector<uint8_t> BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The bytes of text in UTF-16LE after a byte-order mark.
  static std::vector<uint8_t> Utf16WithMark(const std::u16string& text) {
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (char16_t c : text) {
      // Low byte first: U+4E2D becomes 2D 4E.
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
  }

  std::filesystem::path fFolder;
};

}  // namespace qm::views::testing
