// Helpers of the compound-file and record-stream tests: a folder of its own
// per test, and a check that a call raises ECFileError with a given code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "xlswriter/cfile_error.h"

namespace qm::xlswriter::testing {

inline void ExpectCFileError(const std::function<void()>& call, TCFileErrorCode expected) {
  try {
    call();
    ADD_FAILURE() << "no ECFileError was raised";
  } catch (const ECFileError& e) {
    EXPECT_EQ(e.ErrorCode(), expected);
    EXPECT_EQ(std::string(e.what()), std::string(CFileErrorText(expected)));
  }
}

class TCFileFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = platform::NewTempFileName("cfile-test-");
    ASSERT_FALSE(base.empty());
    std::filesystem::remove(base);
    fFolder = base + ".d";
    ASSERT_TRUE(platform::ForceDirectories(fFolder));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
  }
  std::u16string PathOf(const std::string& name) const { return platform::Utf8ToUtf16(fFolder + "/" + name); }

  std::string fFolder;
};

}  // namespace qm::xlswriter::testing
