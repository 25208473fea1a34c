// The name of a folder of the running test's own under the system's
// temporary folder: a prefix, the process and the test's name. The "/" of
// a parameterised test's name ("Name/3") becomes "_": it would otherwise
// make a folder inside a folder, and removing the inner one left the outer
// one behind after every run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace qm::test_support {

inline std::filesystem::path TestTempFolder(const std::string& prefix) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '_');
  return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" + test);
}

}  // namespace qm::test_support
