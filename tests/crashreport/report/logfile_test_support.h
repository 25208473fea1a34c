// What the log, XML and zip tests share: a private folder per test, whole
// files read and written as bytes, and a small report in the stored layout.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qm::crashreport::logtesting {

class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "crlog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fFolder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(fFolder, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(fFolder, ignored);
  }
  std::string PathOf(const std::string& name) const { return fFolder + "/" + name; }

  std::string fFolder;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A stored report: the version stamp, two header sections (exception ID in
// item 2.7) and a one-row call-stack table.
inline std::string SampleReport(const std::string& exceptionID, const std::string& message) {
  return "CrashLog 6.1.03\r\n"
         "\r\n"
         "Application:\r\n"
         "------------------------\r\n"
         "  1.1 Start Date: Sat, 12\r\n"
         "  1.3 Version   : 9.0.1\r\n"
         "\r\n"
         "Exception:\r\n"
         "-------------------\r\n"
         "  2.2 Message: " + message + "\r\n"
         "  2.7 ID     : " + exceptionID + "\r\n"
         "\r\n"
         "Call Stack Information:\r\n"
         "----------------------\r\n"
         "|Address |Module    |\r\n"
         "----------------------\r\n"
         "|0045A1B3|keywords  |\r\n"
         "----------------------";
}

}  // namespace qm::crashreport::logtesting
